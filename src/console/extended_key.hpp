// The key texts every backend speaks: Esc, which ends the game wherever it is pressed, and the
// keys that are not characters, "\0" followed by a code. The codes follow a PC keyboard's scan
// codes, modifiers included (Ctrl+Left, Shift+F5, Alt+Q), so that a key means the same on the
// terminal, in the browser and on Windows; each backend only reads its device's modifiers and
// asks here for the code.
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

// The modifiers held with a key, as each backend reads them from its device.
struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The keys of the editing and cursor block, and the keypad's 5 without NumLock (Center): the
// keys that keep their modifiers in their codes, as the function keys do.
enum class EditingKey : std::uint8_t {
  Home,
  Up,
  PageUp,
  Left,
  Center,
  Right,
  End,
  Down,
  PageDown,
  Insert,
  Delete
};

// The codes of a modified key, as a PC keyboard numbers them: Shift changes a function key's
// code and leaves an editing key's as it is; Ctrl, with Shift or without, gives the Ctrl
// code; Alt alone the Alt code; Alt with Ctrl or Shift names no key (Unknown), and so does a
// combination the keyboard has no code for (Alt with Center).
// key: 1-12 for F1-F12; Unknown for any other.
std::uint8_t functionKeyCode(int key, KeyModifiers modifiers = {});
std::uint8_t editingKeyCode(EditingKey key, KeyModifiers modifiers = {});

// The code of Alt with a character key: a letter by its key's scan code (Alt+Q is 16, Alt+A
// 30, Alt+Z 44; upper or lower case), the digit row ('1'-'9', '0', '-', '=') from 120, Esc,
// Tab, Backspace ('\b' or DEL) and Enter ('\r' or '\n'); Unknown for any other.
std::uint8_t altKeyCode(char key);
// Whether a key's scan code is a letter's, which altKeyCode gives for Alt with it.
bool isLetterScanCode(std::uint16_t scanCode);

// The key text of an extended key.
std::string extendedKeyText(std::uint8_t code);
inline std::string extendedKeyText(ExtendedKey key) {
  return extendedKeyText(static_cast<std::uint8_t>(key));
}

}  // namespace zarnovik
