#include "terminal/key_decoder.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace zarnovik {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kDelete = 0x7F;
constexpr std::uint8_t kFirstNonAscii = 0x80;
// Longest parameter text kept of a control sequence; the rest is swallowed unread.
constexpr std::size_t kMaxParameters = 16;

std::uint8_t code(ExtendedKey key) {
  return static_cast<std::uint8_t>(key);
}

std::string unknownKey() {
  return extendedKeyText(ExtendedKey::Unknown);
}

// Alt with a character key, as a PC keyboard reports it: letters by their key's scan code.
std::uint8_t altKeyCode(std::uint8_t c) {
  static constexpr std::array<std::string_view, 3> kLetterRows{"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr std::array<std::uint8_t, 3> kRowStarts{16, 30, 44};
  if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c - 'A' + 'a');
  if (c >= 'a' && c <= 'z') {
    for (std::size_t row = 0; row < kLetterRows.size(); ++row) {
      const std::size_t at = kLetterRows[row].find(static_cast<char>(c));
      if (at != std::string_view::npos) return static_cast<std::uint8_t>(kRowStarts[row] + at);
    }
  }
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + (c - '1'));
  switch (c) {
    case '0':
      return 129;
    case '-':
      return 130;
    case '=':
      return 131;
    case '\t':
      return code(ExtendedKey::AltTab);
    case '\b':
    case kDelete:
      return code(ExtendedKey::AltBackspace);
    case '\r':
    case '\n':
      return code(ExtendedKey::AltEnter);
    default:
      return code(ExtendedKey::Unknown);
  }
}

// Final bytes that name the same key after CSI and after SS3, as xterm and its kin send them.
std::optional<ExtendedKey> cursorKeyOf(std::uint8_t final) {
  switch (final) {
    case 'A':
      return ExtendedKey::Up;
    case 'B':
      return ExtendedKey::Down;
    case 'C':
      return ExtendedKey::Right;
    case 'D':
      return ExtendedKey::Left;
    case 'H':
      return ExtendedKey::Home;
    case 'F':
      return ExtendedKey::End;
    case 'E':
      return ExtendedKey::Center;
    default:
      return std::nullopt;
  }
}

std::string singleShiftKey(std::uint8_t final) {
  if (const auto key = cursorKeyOf(final)) return extendedKeyText(*key);
  if (final >= 'P' && final <= 'S')
    return extendedKeyText(functionKeyCode(static_cast<int>(final - 'P') + 1));
  if (final == 'M') return extendedKeyText(ExtendedKey::KeypadEnter);
  return unknownKey();
}

// "ESC [ n ~" keys, by n (VT220 numbering, which xterm, the Linux console and tmux share).
std::string tildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return extendedKeyText(ExtendedKey::Home);
    case 2:
      return extendedKeyText(ExtendedKey::Insert);
    case 3:
      return extendedKeyText(ExtendedKey::Delete);
    case 4:
    case 8:
      return extendedKeyText(ExtendedKey::End);
    case 5:
      return extendedKeyText(ExtendedKey::PageUp);
    case 6:
      return extendedKeyText(ExtendedKey::PageDown);
    default:
      break;
  }
  // F1-F5 are 11-15, F6-F10 are 17-21, F11 and F12 are 23 and 24.
  if (number >= 11 && number <= 15) return extendedKeyText(functionKeyCode(number - 10));
  if (number >= 17 && number <= 21) return extendedKeyText(functionKeyCode(number - 11));
  if (number >= 23 && number <= 24) return extendedKeyText(functionKeyCode(number - 12));
  return unknownKey();
}

// A control sequence's key; modifiers (the parameters after the first) are ignored.
std::string controlSequenceKey(const std::string& parameters, std::uint8_t final) {
  if (!parameters.empty() && (parameters.front() < '0' || parameters.front() > ';')) return unknownKey();
  int first = 0;
  for (const char c : parameters) {
    if (c < '0' || c > '9') break;
    first = first * 10 + (c - '0');
    if (first > 1000) return unknownKey();
  }
  if (final == '~') return tildeKey(first);
  if (const auto key = cursorKeyOf(final)) return extendedKeyText(*key);
  if (final == 'G') return extendedKeyText(ExtendedKey::Center);  // keypad 5 on the Linux console
  if (final == 'Z') return extendedKeyText(ExtendedKey::BackTab);
  if (final >= 'P' && final <= 'S')
    return extendedKeyText(functionKeyCode(static_cast<int>(final - 'P') + 1));
  return unknownKey();
}

bool isByte(TerminalInput input) {
  return input.kind == TerminalInput::Kind::Byte;
}

}  // namespace

void KeyDecoder::feed(TerminalInput input, std::vector<std::string>& keys) {
  const std::uint8_t c = input.value;
  switch (state_) {
    case State::Ground:
      feedGround(input, keys);
      return;

    case State::Escape:
      if (!isByte(input)) {
        // Alt with a key that terminfo knows, sent with an Esc in front.
        endSequence(extendedKeyText(static_cast<std::uint8_t>(c)), keys);
      } else if (c == kEsc) {
        if (escapeDoubled_) {
          keys.push_back(extendedKeyText(ExtendedKey::AltEsc));
          escapeDoubled_ = false;
        } else {
          escapeDoubled_ = true;
        }
      } else if (c == '[') {
        state_ = State::ControlSequence;
        parameters_.clear();
      } else if (c == 'O') {
        state_ = State::SingleShift;
      } else if (c >= kFirstNonAscii) {
        beginCharacter(c, true, keys);
      } else {
        endSequence(extendedKeyText(altKeyCode(c)), keys);
      }
      return;

    case State::ControlSequence:
      if (isByte(input) && c >= 0x20 && c <= 0x3F) {
        if (parameters_.size() < kMaxParameters) parameters_ += static_cast<char>(c);
      } else if (isByte(input) && c == '[' && parameters_.empty()) {
        state_ = State::LinuxFunctionKey;
      } else if (isByte(input) && c >= 0x40 && c <= 0x7E) {
        endSequence(controlSequenceKey(parameters_, c), keys);
      } else {
        // Not part of any sequence: the sequence so far is one key, and this input stands alone.
        endSequence(unknownKey(), keys);
        feedGround(input, keys);
      }
      return;

    case State::LinuxFunctionKey:
      if (isByte(input) && c >= 'A' && c <= 'E') {
        endSequence(extendedKeyText(functionKeyCode(static_cast<int>(c - 'A') + 1)), keys);
      } else if (isByte(input) && c >= 0x20 && c <= 0x7E) {
        endSequence(unknownKey(), keys);
      } else {
        endSequence(unknownKey(), keys);
        feedGround(input, keys);
      }
      return;

    case State::SingleShift:
      if (isByte(input) && c >= 0x20 && c <= 0x7E) {
        endSequence(singleShiftKey(c), keys);
      } else {
        endSequence(extendedKeyText(altKeyCode('O')), keys);
        feedGround(input, keys);
      }
      return;

    case State::Character:
      feedCharacter(input, keys);
      return;
  }
}

void KeyDecoder::finish(std::vector<std::string>& keys) {
  switch (state_) {
    case State::Ground:
      return;
    case State::Escape:
      endSequence(escapeDoubled_ ? extendedKeyText(ExtendedKey::AltEsc) : std::string(1, '\x1b'), keys);
      return;
    case State::ControlSequence:
    case State::LinuxFunctionKey:
      endSequence(unknownKey(), keys);
      return;
    case State::SingleShift:
      endSequence(extendedKeyText(altKeyCode('O')), keys);
      return;
    case State::Character:
      endSequence(unknownKey(), keys);
      return;
  }
}

void KeyDecoder::feedGround(TerminalInput input, std::vector<std::string>& keys) {
  if (!isByte(input)) {
    keys.push_back(extendedKeyText(input.value));
  } else if (input.value == kEsc) {
    state_ = State::Escape;
    escapeDoubled_ = false;
  } else if (input.value == 0) {
    keys.push_back(extendedKeyText(ExtendedKey::CtrlAt));
  } else if (input.value < kFirstNonAscii) {
    keys.emplace_back(1, static_cast<char>(input.value));
  } else {
    beginCharacter(input.value, false, keys);
  }
}

void KeyDecoder::beginCharacter(std::uint8_t lead, bool withAlt, std::vector<std::string>& keys) {
  nextLowest_ = 0x80;
  nextHighest_ = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    bytesNeeded_ = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    bytesNeeded_ = 2;
    if (lead == 0xE0) nextLowest_ = 0xA0;   // shorter forms are overlong
    if (lead == 0xED) nextHighest_ = 0x9F;  // beyond are the surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    bytesNeeded_ = 3;
    if (lead == 0xF0) nextLowest_ = 0x90;
    if (lead == 0xF4) nextHighest_ = 0x8F;  // beyond is past U+10FFFF
  } else {
    // A continuation byte on its own, or a byte that UTF-8 never uses (Latin-1 text).
    endSequence(unknownKey(), keys);
    return;
  }
  state_ = State::Character;
  characterWithAlt_ = withAlt;
  characterBytes_.assign(1, static_cast<char>(lead));
}

void KeyDecoder::feedCharacter(TerminalInput input, std::vector<std::string>& keys) {
  if (!isByte(input) || input.value < nextLowest_ || input.value > nextHighest_) {
    // Cut short: what came so far is one key, and this input begins afresh.
    endSequence(unknownKey(), keys);
    feedGround(input, keys);
    return;
  }
  characterBytes_ += static_cast<char>(input.value);
  nextLowest_ = 0x80;
  nextHighest_ = 0xBF;
  if (--bytesNeeded_ > 0) return;
  // Alt with a character beyond ASCII names no key of a PC keyboard.
  endSequence(characterWithAlt_ ? unknownKey() : std::move(characterBytes_), keys);
}

void KeyDecoder::endSequence(std::string key, std::vector<std::string>& keys) {
  keys.push_back(std::move(key));
  state_ = State::Ground;
  escapeDoubled_ = false;
  parameters_.clear();
  characterBytes_.clear();
  bytesNeeded_ = 0;
  characterWithAlt_ = false;
}

}  // namespace zarnovik
