#include "terminal/key_decoder.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "console/extended_key.hpp"

namespace zarnovik {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kFirstNonAscii = 0x80;
// Longest parameter text kept of a control sequence; the rest is swallowed unread.
constexpr std::size_t kMaxParameters = 16;

std::string unknownKey() {
  return extendedKeyText(ExtendedKey::Unknown);
}

// Final bytes that name the same key after CSI and after SS3, as xterm and its kin send them.
std::optional<EditingKey> cursorKeyOf(std::uint8_t final) {
  switch (final) {
    case 'A':
      return EditingKey::Up;
    case 'B':
      return EditingKey::Down;
    case 'C':
      return EditingKey::Right;
    case 'D':
      return EditingKey::Left;
    case 'H':
      return EditingKey::Home;
    case 'F':
      return EditingKey::End;
    case 'E':
      return EditingKey::Center;
    default:
      return std::nullopt;
  }
}

// The application keypad's keys, as terminals send them once the keypad is in that mode (or
// tmux forwards them so): the characters on the keys, as the numeric keypad types them.
std::optional<char> keypadCharacterOf(std::uint8_t final) {
  if (final >= 'p' && final <= 'y') return static_cast<char>('0' + (final - 'p'));
  if (final >= 'j' && final <= 'o') return "*+,-./"[final - 'j'];
  if (final == 'X') return '=';
  if (final == 'M') return '\r';
  return std::nullopt;
}

std::string singleShiftKey(std::uint8_t final) {
  if (const auto key = cursorKeyOf(final)) return extendedKeyText(editingKeyCode(*key));
  if (final >= 'P' && final <= 'S')
    return extendedKeyText(functionKeyCode(static_cast<int>(final - 'P') + 1));
  if (const auto character = keypadCharacterOf(final)) return {*character};
  return unknownKey();
}

// "ESC [ n ~" keys, by n (VT220 numbering, which xterm, the Linux console and tmux share).
std::optional<EditingKey> tildeEditingKeyOf(int number) {
  switch (number) {
    case 1:
    case 7:
      return EditingKey::Home;
    case 2:
      return EditingKey::Insert;
    case 3:
      return EditingKey::Delete;
    case 4:
    case 8:
      return EditingKey::End;
    case 5:
      return EditingKey::PageUp;
    case 6:
      return EditingKey::PageDown;
    default:
      return std::nullopt;
  }
}

std::string tildeKey(int number, KeyModifiers modifiers) {
  if (const auto key = tildeEditingKeyOf(number)) return extendedKeyText(editingKeyCode(*key, modifiers));
  // F1-F5 are 11-15, F6-F10 are 17-21, F11 and F12 are 23 and 24.
  if (number >= 11 && number <= 15) return extendedKeyText(functionKeyCode(number - 10, modifiers));
  if (number >= 17 && number <= 21) return extendedKeyText(functionKeyCode(number - 11, modifiers));
  if (number >= 23 && number <= 24) return extendedKeyText(functionKeyCode(number - 12, modifiers));
  // The Linux console's Shift+F1-F8, which it sends as the VT220's F13-F20.
  static constexpr std::array<int, 8> kShiftedFunctionNumbers{25, 26, 28, 29, 31, 32, 33, 34};
  for (std::size_t key = 0; key < kShiftedFunctionNumbers.size(); ++key) {
    if (number != kShiftedFunctionNumbers[key]) continue;
    modifiers.shift = true;
    return extendedKeyText(functionKeyCode(static_cast<int>(key) + 1, modifiers));
  }
  return unknownKey();
}

// The parameters as numbers: "15;5" is 15 and 5. Kitty's event types (":1") and the rest of
// a parameter after ":" are left out. None for a number too large to be a key's.
std::optional<std::array<int, 2>> numbersOf(const std::string& parameters) {
  std::array<int, 2> numbers{};
  std::size_t index = 0;
  bool inSubparameter = false;
  for (const char c : parameters) {
    if (c == ';') {
      if (++index == numbers.size()) break;
      inSubparameter = false;
    } else if (c == ':') {
      inSubparameter = true;
    } else if (c >= '0' && c <= '9' && !inSubparameter) {
      numbers[index] = numbers[index] * 10 + (c - '0');
      if (numbers[index] > 1000) return std::nullopt;
    }
  }
  return numbers;
}

// xterm's modifier parameter: 1 + a bit each for Shift (1), Alt (2), Ctrl (4) and Meta (8),
// which is Alt to a PC keyboard. rxvt ends a Ctrl key with "^" instead.
KeyModifiers modifiersOf(int parameter, std::uint8_t final) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  KeyModifiers modifiers;
  modifiers.shift = (bits & 1) != 0;
  modifiers.alt = (bits & (2 | 8)) != 0;
  modifiers.ctrl = (bits & 4) != 0 || final == '^';
  return modifiers;
}

// A control sequence's key, with the modifiers its parameters carry and Alt where an Esc came
// before it.
std::string controlSequenceKey(const std::string& parameters, std::uint8_t final, bool withAlt) {
  if (!parameters.empty() && (parameters.front() < '0' || parameters.front() > ';')) return unknownKey();
  const auto numbers = numbersOf(parameters);
  if (!numbers) return unknownKey();
  KeyModifiers modifiers = modifiersOf((*numbers)[1], final);
  modifiers.alt = modifiers.alt || withAlt;
  if (final == '~' || final == '^') return tildeKey((*numbers)[0], modifiers);
  if (const auto key = cursorKeyOf(final)) return extendedKeyText(editingKeyCode(*key, modifiers));
  // Keypad 5 on the Linux console.
  if (final == 'G') return extendedKeyText(editingKeyCode(EditingKey::Center, modifiers));
  if (final == 'Z') return extendedKeyText(ExtendedKey::BackTab);
  if (final >= 'P' && final <= 'S')
    return extendedKeyText(functionKeyCode(static_cast<int>(final - 'P') + 1, modifiers));
  return unknownKey();
}

// After Esc, what opens a string: OSC, DCS, APC, PM and SOS.
bool isStringIntroducer(std::uint8_t c) {
  return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X';
}

// The same introducers as single C1 bytes.
constexpr std::uint8_t kEightBitCsi = 0x9B;
constexpr std::uint8_t kEightBitSs3 = 0x8F;
constexpr std::uint8_t kEightBitSt = 0x9C;
bool isEightBitStringIntroducer(std::uint8_t c) {
  return c == 0x90 || c == 0x9D || c == 0x9E || c == 0x9F || c == 0x98;
}

bool isEightBitIntroducer(std::uint8_t c) {
  return c == kEightBitCsi || c == kEightBitSs3 || isEightBitStringIntroducer(c);
}

constexpr std::uint8_t kBell = 0x07;
// An X10 mouse report: "ESC [ M" and a byte each for the button, the column and the row.
constexpr int kMousePayload = 3;

// A parameter text that begins with a private marker ("<", "=", ">", "?"): no key has one.
bool isPrivate(const std::string& parameters) {
  return !parameters.empty() && parameters.front() >= '<' && parameters.front() <= '?';
}

// Control sequences that report something rather than name a key: SGR mouse reports
// ("ESC [ < b ; x ; y M" or "m"), urxvt's ("ESC [ b ; x ; y M"), focus reports ("ESC [ I",
// "ESC [ O"), and the replies to a query, ours or one a shell sent before the game began:
// device attributes ("ESC [ ? 62 ; 22 c", "ESC [ > 41 ; 354 ; 0 c"), the cursor's position
// ("ESC [ 12 ; 40 R", which xterm also sends for Shift+F3: a function key only passes a
// turn, so nothing is lost), a mode's state ("ESC [ ? 2026 ; 2 $ y"), the device's status
// ("ESC [ 0 n"), the keyboard's flags ("ESC [ ? 0 u") and the window's ("ESC [ 8 ; 24 ; 80 t").
bool isReport(const std::string& parameters, std::uint8_t final) {
  switch (final) {
    case 'M':
      return !parameters.empty();
    case 'm':
      return !parameters.empty() && parameters.front() == '<';
    case 'I':
    case 'O':
      return parameters.empty();
    case 'c':
      return !parameters.empty() && (parameters.front() == '?' || parameters.front() == '>');
    case 'R':
      return !parameters.empty();
    case 'u':
      return !parameters.empty() && parameters.front() == '?';
    case 'y':  // after "$"; no key ends in "y"
    case 'n':
    case 't':
      return true;
    default:
      return false;
  }
}

}  // namespace

KeyDecoder::KeyDecoder(Clock::duration escapeWindow) : escapeWindow_(escapeWindow) {}

void KeyDecoder::feed(std::uint8_t byte, Clock::time_point at, std::vector<std::string>& keys) {
  // Past the window the tail's wait is over: whatever comes now is new input.
  if (isTail_ && at >= swallowUntil_) endSilently();
  switch (state_) {
    case State::Ground:
      feedGround(byte, keys);
      return;
    case State::Escape:
      feedEscape(byte, keys);
      return;
    case State::ControlSequence:
      feedControlSequence(byte, keys);
      return;
    case State::LinuxFunctionKey:
      if (byte >= 'A' && byte <= 'E') {
        endSequence(extendedKeyText(functionKeyCode(static_cast<int>(byte - 'A') + 1)), keys);
      } else if (byte >= 0x20 && byte <= 0x7E) {
        endSequence(unknownKey(), keys);
      } else {
        breakSequence(byte, keys);
      }
      return;
    case State::SingleShift:
      if (byte >= 0x20 && byte <= 0x7E) {
        endSequence(singleShiftKey(byte), keys);
      } else {
        breakSequence(byte, keys);
      }
      return;
    case State::MouseReport:
      // Any byte at all: the payload is the button and the position plus 32, which reach
      // 0x80 and beyond on wide terminals, and are digits or '*' as often as not.
      if (--payloadNeeded_ == 0) endSilently();
      return;
    case State::String:
    case State::StringEscape:
      feedString(byte, keys);
      return;
    case State::Character:
      feedCharacter(byte, keys);
      return;
  }
}

void KeyDecoder::finish(Clock::time_point at, std::vector<std::string>& keys) {
  if (isTail_) {
    if (at >= swallowUntil_) endSilently();
    return;
  }
  if (state_ == State::Ground) return;
  std::string key = keyOfCutSequence();
  if (!key.empty()) keys.push_back(std::move(key));
  // The state stays as it is, so that the rest, if it comes in time, completes the sequence
  // without a key of its own.
  isTail_ = true;
  isKept_ = false;
  swallowUntil_ = at + escapeWindow_;
}

bool KeyDecoder::isMidSequence() const {
  return state_ != State::Ground && !isTail_;
}

void KeyDecoder::keepCut() {
  if (isMidSequence()) isKept_ = true;
}

int KeyDecoder::takeAnswers() {
  const int answers = answers_;
  answers_ = 0;
  return answers;
}

void KeyDecoder::feedEscape(std::uint8_t byte, std::vector<std::string>& keys) {
  const bool opensSequence = byte == '[' || byte == 'O' || isStringIntroducer(byte);
  if (std::exchange(isKept_, false) && !opensSequence) {
    // An answer's Esc is followed at once by what opens its sequence; this Esc was a key.
    keys.push_back(keyOfCutSequence());
    endSilently();
    feedGround(byte, keys);
    return;
  }
  if (isTail_ && !opensSequence) {
    // After an Esc already given out only the start of a sequence continues it; any other
    // byte was typed after the Esc.
    endSilently();
    feedGround(byte, keys);
    return;
  }
  if (byte == kEsc) {
    if (escapeDoubled_) {
      keys.push_back(extendedKeyText(ExtendedKey::AltEsc));
      escapeDoubled_ = false;
    } else {
      escapeDoubled_ = true;
    }
  } else if (byte == '[') {
    state_ = State::ControlSequence;
    parameters_.clear();
  } else if (byte == 'O') {
    state_ = State::SingleShift;
  } else if (isStringIntroducer(byte)) {
    beginString(false);
  } else if (isEightBitIntroducer(byte)) {
    // A C1 control cancels the Esc before it, which names no key with it.
    endSequence(unknownKey(), keys);
    beginNonAscii(byte, keys);
  } else if (byte >= kFirstNonAscii) {
    beginCharacter(byte, true, keys);
  } else {
    endSequence(extendedKeyText(altKeyCode(static_cast<char>(byte))), keys);
  }
}

void KeyDecoder::feedControlSequence(std::uint8_t byte, std::vector<std::string>& keys) {
  if (byte >= 0x20 && byte <= 0x3F) {
    if (parameters_.size() < kMaxParameters) parameters_ += static_cast<char>(byte);
  } else if (byte == '[' && parameters_.empty()) {
    state_ = State::LinuxFunctionKey;
  } else if (byte == 'M' && parameters_.empty()) {
    state_ = State::MouseReport;
    payloadNeeded_ = kMousePayload;
  } else if (byte >= 0x40 && byte <= 0x7E) {
    if (isReport(parameters_, byte)) {
      if (byte == answerFinal_) ++answers_;
      endSilently();
    } else {
      endSequence(controlSequenceKey(parameters_, byte, escapeDoubled_), keys);
    }
  } else {
    breakSequence(byte, keys);
  }
}

// Nothing of a string is kept: only its end is looked for. BEL ends any of them, as xterm
// allows; the C1 ST ends only one begun in C1, since a UTF-8 title may hold the byte 0x9C.
void KeyDecoder::feedString(std::uint8_t byte, std::vector<std::string>& keys) {
  if (state_ == State::StringEscape) {
    if (byte == '\\') {
      endSilently();
      return;
    }
    // An Esc that is no ST ends the string and begins a sequence of its own.
    endSilently();
    state_ = State::Escape;
    feedEscape(byte, keys);
    return;
  }
  if (byte == kBell || (byte == kEightBitSt && eightBit_)) {
    endSilently();
  } else if (byte == kEsc) {
    state_ = State::StringEscape;
  }
}

void KeyDecoder::feedGround(std::uint8_t byte, std::vector<std::string>& keys) {
  if (byte == kEsc) {
    state_ = State::Escape;
    escapeDoubled_ = false;
  } else if (byte == 0) {
    keys.push_back(extendedKeyText(ExtendedKey::CtrlAt));
  } else if (byte < kFirstNonAscii) {
    keys.emplace_back(1, static_cast<char>(byte));
  } else {
    beginNonAscii(byte, keys);
  }
}

void KeyDecoder::beginNonAscii(std::uint8_t byte, std::vector<std::string>& keys) {
  if (byte == kEightBitCsi) {
    state_ = State::ControlSequence;
    parameters_.clear();
    eightBit_ = true;
  } else if (byte == kEightBitSs3) {
    state_ = State::SingleShift;
    eightBit_ = true;
  } else if (isEightBitStringIntroducer(byte)) {
    beginString(true);
  } else {
    beginCharacter(byte, false, keys);
  }
}

void KeyDecoder::beginString(bool eightBit) {
  state_ = State::String;
  eightBit_ = eightBit;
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

void KeyDecoder::feedCharacter(std::uint8_t byte, std::vector<std::string>& keys) {
  if (byte >= kFirstNonAscii && byte <= 0xBF && (byte < nextLowest_ || byte > nextHighest_)) {
    // A continuation byte that this lead cannot take (an overlong form, a surrogate, past
    // U+10FFFF): broken UTF-8, one piece each, never a C1 control.
    endSequence(unknownKey(), keys);
    beginCharacter(byte, false, keys);
    return;
  }
  if (byte < nextLowest_ || byte > nextHighest_) {
    breakSequence(byte, keys);
    return;
  }
  characterBytes_ += static_cast<char>(byte);
  nextLowest_ = 0x80;
  nextHighest_ = 0xBF;
  if (--bytesNeeded_ > 0) return;
  // Alt with a character beyond ASCII names no key of a PC keyboard.
  endSequence(characterWithAlt_ ? unknownKey() : std::move(characterBytes_), keys);
}

void KeyDecoder::endSequence(std::string key, std::vector<std::string>& keys) {
  if (!isTail_ && !key.empty()) keys.push_back(std::move(key));
  endSilently();
}

void KeyDecoder::endSilently() {
  state_ = State::Ground;
  isTail_ = false;
  isKept_ = false;
  escapeDoubled_ = false;
  parameters_.clear();
  payloadNeeded_ = 0;
  eightBit_ = false;
  characterBytes_.clear();
  bytesNeeded_ = 0;
  characterWithAlt_ = false;
}

void KeyDecoder::breakSequence(std::uint8_t byte, std::vector<std::string>& keys) {
  endSequence(keyOfCutSequence(), keys);
  feedGround(byte, keys);
}

// What a sequence cut short stands for: a lone Esc is Esc, "ESC O" is Alt+O; a report or a
// string is never a key, cut short or not, and neither is a control sequence that could still
// be one.
std::string KeyDecoder::keyOfCutSequence() const {
  switch (state_) {
    case State::Ground:
    case State::MouseReport:
    case State::String:
    case State::StringEscape:
      return {};
    case State::Escape:
      return escapeDoubled_ ? extendedKeyText(ExtendedKey::AltEsc) : std::string(1, '\x1b');
    case State::SingleShift:
      return eightBit_ ? unknownKey() : extendedKeyText(altKeyCode('O'));
    case State::ControlSequence:
      // Cut right after its introducer (an X10 mouse report's "ESC [" before its "M"), or
      // within a report's private parameters (an SGR mouse report, a reply): no key began.
      return parameters_.empty() || isPrivate(parameters_) ? std::string() : unknownKey();
    case State::LinuxFunctionKey:
    case State::Character:
      return unknownKey();
  }
  return unknownKey();
}

}  // namespace zarnovik
