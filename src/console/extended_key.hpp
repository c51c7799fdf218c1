// The key texts every backend speaks: Esc, which ends the game wherever it is pressed, and the
// keys that are not characters, "\0" followed by a code. The codes follow a PC
// keyboard's scan codes, so that a key means the same on the terminal, in the browser and on
// Windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarnovik {

inline constexpr std::string_view kEscKey = "\x1b";

// Exactly one character, code 27. A two-character key text is never Esc.
[[nodiscard]] constexpr bool isEsc(std::string_view key) {
  return key == kEscKey;
}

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
  // Alt with the digit row, from 1 on: Alt+1 is 120, Alt+0 129, then Alt+- and Alt+=.
  Alt1 = 120,
  Alt2 = 121,
  Alt3 = 122,
  Alt4 = 123,
  Alt5 = 124,
  Alt6 = 125,
  Alt7 = 126,
  Alt8 = 127,
  Alt9 = 128,
  Alt0 = 129,
  AltMinus = 130,
  AltEquals = 131,
  AltTab = 165,
  KeypadEnter = 166,
  Unknown = 255,  // any other key, and any escape sequence nobody knows
};

// The code of function key n as terminfo numbers them: 1-12 plain, 13-24 with Shift, 25-36
// with Ctrl, 37-48 with Ctrl+Shift, 49-60 with Alt. Unknown for any other n.
std::uint8_t functionKeyCode(int number);

// The code of Alt with the digit row's key ('1'-'9', '0', '-', '='); Unknown for any other.
std::uint8_t altDigitRowCode(char key);

// The key text of an extended key.
std::string extendedKeyText(std::uint8_t code);
inline std::string extendedKeyText(ExtendedKey key) {
  return extendedKeyText(static_cast<std::uint8_t>(key));
}

}  // namespace zarnovik
