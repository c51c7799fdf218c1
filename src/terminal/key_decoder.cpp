#include "terminal/key_decoder.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "console/utf8.hpp"

namespace zarnovik {

namespace {

constexpr char32_t kEsc = 0x1B;
constexpr char32_t kDelete = 0x7F;
// Longest parameter text kept of a control sequence; the rest is swallowed unread.
constexpr std::size_t kMaxParameters = 16;

std::uint8_t code(ExtendedKey key) {
  return static_cast<std::uint8_t>(key);
}

std::string unknownKey() {
  return extendedKeyText(ExtendedKey::Unknown);
}

// UTF-8 of one character, so that a non-ASCII key is one key text; nothing for a value that
// is no character.
std::optional<std::string> encodeUtf8(char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  std::string out;
  appendUtf8(out, c);
  return out;
}

// Alt with a character key, as a PC keyboard reports it: letters by their key's scan code.
std::uint8_t altKeyCode(char32_t c) {
  static constexpr std::array<std::string_view, 3> kLetterRows{"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr std::array<std::uint8_t, 3> kRowStarts{16, 30, 44};
  if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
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
std::optional<ExtendedKey> cursorKeyOf(char32_t final) {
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

std::string singleShiftKey(char32_t final) {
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
std::string controlSequenceKey(const std::string& parameters, char32_t final) {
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

bool isCharacter(TerminalInput input) {
  return input.kind == TerminalInput::Kind::Character;
}

}  // namespace

std::uint8_t functionKeyCode(int number) {
  if (number < 1 || number > 60) return code(ExtendedKey::Unknown);
  const int group = (number - 1) / 12;  // plain, Shift, Ctrl, Ctrl+Shift, Alt
  const int key = (number - 1) % 12;    // F1 = 0
  static constexpr std::array<int, 5> kFirstTen{59, 84, 94, 94, 104};
  static constexpr std::array<int, 5> kElevenTwelve{133, 135, 137, 137, 139};
  const auto index = static_cast<std::size_t>(group);
  return static_cast<std::uint8_t>(key < 10 ? kFirstTen[index] + key : kElevenTwelve[index] + key - 10);
}

std::string extendedKeyText(std::uint8_t keyCode) {
  return std::string{'\0', static_cast<char>(keyCode)};
}

void KeyDecoder::feed(TerminalInput input, std::vector<std::string>& keys) {
  const char32_t c = input.value;
  switch (state_) {
    case State::Ground:
      feedGround(input, keys);
      return;

    case State::Escape:
      if (!isCharacter(input)) {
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
      } else {
        endSequence(extendedKeyText(altKeyCode(c)), keys);
      }
      return;

    case State::ControlSequence:
      if (isCharacter(input) && c >= 0x20 && c <= 0x3F) {
        if (parameters_.size() < kMaxParameters) parameters_ += static_cast<char>(c);
      } else if (isCharacter(input) && c == '[' && parameters_.empty()) {
        state_ = State::LinuxFunctionKey;
      } else if (isCharacter(input) && c >= 0x40 && c <= 0x7E) {
        endSequence(controlSequenceKey(parameters_, c), keys);
      } else {
        // Not part of any sequence: the sequence so far is one key, and this input stands alone.
        endSequence(unknownKey(), keys);
        feedGround(input, keys);
      }
      return;

    case State::LinuxFunctionKey:
      if (isCharacter(input) && c >= 'A' && c <= 'E') {
        endSequence(extendedKeyText(functionKeyCode(static_cast<int>(c - 'A') + 1)), keys);
      } else if (isCharacter(input) && c >= 0x20 && c <= 0x7E) {
        endSequence(unknownKey(), keys);
      } else {
        endSequence(unknownKey(), keys);
        feedGround(input, keys);
      }
      return;

    case State::SingleShift:
      if (isCharacter(input) && c >= 0x20 && c <= 0x7E) {
        endSequence(singleShiftKey(c), keys);
      } else {
        endSequence(extendedKeyText(altKeyCode('O')), keys);
        feedGround(input, keys);
      }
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
  }
}

void KeyDecoder::feedGround(TerminalInput input, std::vector<std::string>& keys) {
  if (!isCharacter(input)) {
    keys.push_back(extendedKeyText(static_cast<std::uint8_t>(input.value)));
  } else if (input.value == kEsc) {
    state_ = State::Escape;
    escapeDoubled_ = false;
  } else if (input.value == 0) {
    keys.push_back(extendedKeyText(ExtendedKey::CtrlAt));
  } else if (auto text = encodeUtf8(input.value)) {
    keys.push_back(std::move(*text));
  } else {
    keys.push_back(unknownKey());
  }
}

void KeyDecoder::endSequence(std::string key, std::vector<std::string>& keys) {
  keys.push_back(std::move(key));
  state_ = State::Ground;
  escapeDoubled_ = false;
  parameters_.clear();
}

}  // namespace zarnovik
