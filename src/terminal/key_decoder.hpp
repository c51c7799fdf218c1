// Turns what the terminal library reads (characters, and the keys it recognised from
// terminfo) into the console's key texts: one character for a character key, "\0" and a
// code for every other key. The codes follow a PC keyboard's scan codes. Escape sequences the
// library did not recognise are swallowed whole as one key, so that no part of one is ever
// taken for Esc, and Alt+key (Esc as a prefix) is one key too. Knows nothing of curses, so it
// is tested without a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarnovik {

// Codes of the keys that are not characters; the key text is "\0" followed by the code.
enum class ExtendedKey : std::uint8_t {
  AltEsc = 1,
  CtrlAt = 3,  // Ctrl+Space or Ctrl+@, which a terminal sends as character 0
  AltBackspace = 14,
  BackTab = 15,
  AltEnter = 28,
  Home = 71,
  Up = 72,
  PageUp = 73,
  Left = 75,
  Center = 76,  // keypad 5 without NumLock
  Right = 77,
  End = 79,
  Down = 80,
  PageDown = 81,
  Insert = 82,
  Delete = 83,
  AltTab = 165,
  KeypadEnter = 166,
  Unknown = 255,  // any other key, and any escape sequence nobody knows
};

// The code of function key n as terminfo numbers them: 1-12 plain, 13-24 with Shift, 25-36
// with Ctrl, 37-48 with Ctrl+Shift, 49-60 with Alt. Unknown for any other n.
std::uint8_t functionKeyCode(int number);

// The key text of an extended key.
std::string extendedKeyText(std::uint8_t code);
inline std::string extendedKeyText(ExtendedKey key) {
  return extendedKeyText(static_cast<std::uint8_t>(key));
}

// One unit that the terminal library hands over: a character, or a key it recognised.
struct TerminalInput {
  enum class Kind : std::uint8_t { Character, Key };
  Kind kind = Kind::Character;
  char32_t value = 0;  // the character, or the extended key's code

  static TerminalInput character(char32_t c) { return {Kind::Character, c}; }
  static TerminalInput key(std::uint8_t code) { return {Kind::Key, code}; }
  static TerminalInput key(ExtendedKey key) { return {Kind::Key, static_cast<std::uint8_t>(key)}; }
};

class KeyDecoder {
 public:
  // The next input, in the order read. Key texts it completes are appended to keys.
  void feed(TerminalInput input, std::vector<std::string>& keys);
  // Called when nothing more is waiting: a lone Esc is a key now, and a sequence cut short
  // ends here as one key.
  void finish(std::vector<std::string>& keys);

 private:
  enum class State : std::uint8_t { Ground, Escape, ControlSequence, LinuxFunctionKey, SingleShift };

  void feedGround(TerminalInput input, std::vector<std::string>& keys);
  void endSequence(std::string key, std::vector<std::string>& keys);

  State state_ = State::Ground;
  bool escapeDoubled_ = false;  // Esc Esc: the second one begins an Alt+key
  std::string parameters_;      // of the control sequence being read
};

}  // namespace zarnovik
