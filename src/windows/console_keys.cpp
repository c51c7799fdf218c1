#include "windows/console_keys.hpp"

#include <cstdint>

#include "console/extended_key.hpp"
#include "console/utf8.hpp"

namespace zarnovik {

namespace {

constexpr DWORD kAltPressed = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
constexpr DWORD kCtrlPressed = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;

bool isModifierAlone(WORD virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

// The keys the keypad has without NumLock have the same virtual keys as the keys printed with
// their names (those come with ENHANCED_KEY), and mean the same.
std::optional<ExtendedKey> navigationKeyOf(WORD virtualKey) {
  switch (virtualKey) {
    case VK_HOME:
      return ExtendedKey::Home;
    case VK_UP:
      return ExtendedKey::Up;
    case VK_PRIOR:
      return ExtendedKey::PageUp;
    case VK_LEFT:
      return ExtendedKey::Left;
    case VK_CLEAR:
      return ExtendedKey::Center;
    case VK_RIGHT:
      return ExtendedKey::Right;
    case VK_END:
      return ExtendedKey::End;
    case VK_DOWN:
      return ExtendedKey::Down;
    case VK_NEXT:
      return ExtendedKey::PageDown;
    case VK_INSERT:
      return ExtendedKey::Insert;
    case VK_DELETE:
      return ExtendedKey::Delete;
    default:
      return std::nullopt;
  }
}

// The keypad's own characters, whatever the keyboard layout makes of the main keys.
std::optional<char> keypadCharacterOf(WORD virtualKey) {
  if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
    return static_cast<char>('0' + (virtualKey - VK_NUMPAD0));
  if (virtualKey == VK_MULTIPLY) return '*';
  if (virtualKey == VK_ADD) return '+';
  return std::nullopt;
}

// F1-F12 numbered as terminfo numbers them with their modifiers (see functionKeyCode).
int functionKeyNumber(WORD virtualKey, DWORD modifiers) {
  const int plain = virtualKey - VK_F1 + 1;
  const bool shift = (modifiers & SHIFT_PRESSED) != 0;
  const bool ctrl = (modifiers & kCtrlPressed) != 0;
  if ((modifiers & kAltPressed) != 0) return shift || ctrl ? 0 : plain + 48;
  if (ctrl) return plain + (shift ? 36 : 24);
  return plain + (shift ? 12 : 0);
}

// Alt with a character key, as a PC keyboard reports it: the letters by their key's scan code
// (Alt+Q is 16), the digit row as ExtendedKey numbers it.
std::string altKeyTextOf(const KEY_EVENT_RECORD& key) {
  const WORD scanCode = key.wVirtualScanCode;
  const bool isLetterKey = (scanCode >= 16 && scanCode <= 25) || (scanCode >= 30 && scanCode <= 38) ||
                           (scanCode >= 44 && scanCode <= 50);
  if (isLetterKey) return extendedKeyText(static_cast<std::uint8_t>(scanCode));
  const WORD virtualKey = key.wVirtualKeyCode;
  if (virtualKey >= '0' && virtualKey <= '9')
    return extendedKeyText(altDigitRowCode(static_cast<char>(virtualKey)));
  switch (virtualKey) {
    case VK_OEM_MINUS:
      return extendedKeyText(ExtendedKey::AltMinus);
    case VK_OEM_PLUS:
      return extendedKeyText(ExtendedKey::AltEquals);
    case VK_ESCAPE:
      return extendedKeyText(ExtendedKey::AltEsc);
    case VK_TAB:
      return extendedKeyText(ExtendedKey::AltTab);
    case VK_BACK:
      return extendedKeyText(ExtendedKey::AltBackspace);
    case VK_RETURN:
      return extendedKeyText(ExtendedKey::AltEnter);
    default:
      return extendedKeyText(ExtendedKey::Unknown);
  }
}

std::string characterTextOf(wchar_t character) {
  // Half of a character beyond the first plane: no key of a PC keyboard gives one.
  if (character >= 0xD800 && character <= 0xDFFF) return extendedKeyText(ExtendedKey::Unknown);
  std::string text;
  appendUtf8(text, static_cast<char32_t>(character));
  return text;
}

}  // namespace

std::optional<std::string> keyTextOf(const KEY_EVENT_RECORD& key) {
  if (key.bKeyDown == FALSE) return std::nullopt;
  const WORD virtualKey = key.wVirtualKeyCode;
  if (isModifierAlone(virtualKey)) return std::nullopt;
  const DWORD modifiers = key.dwControlKeyState;
  const wchar_t character = key.uChar.UnicodeChar;
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
    return extendedKeyText(functionKeyCode(functionKeyNumber(virtualKey, modifiers)));
  }
  if (const auto navigation = navigationKeyOf(virtualKey)) return extendedKeyText(*navigation);
  // AltGr is Ctrl+Alt, and makes characters of its own.
  const bool alt = (modifiers & kAltPressed) != 0 && (character == 0 || (modifiers & kCtrlPressed) == 0);
  if (alt) return altKeyTextOf(key);
  if (const auto keypad = keypadCharacterOf(virtualKey)) return std::string(1, *keypad);
  // Some consoles (wine's among them) give Esc no character.
  if (virtualKey == VK_ESCAPE) return std::string(1, '\x1b');
  if (virtualKey == VK_TAB && (modifiers & SHIFT_PRESSED) != 0) return extendedKeyText(ExtendedKey::BackTab);
  if (virtualKey == VK_RETURN && (modifiers & ENHANCED_KEY) != 0)
    return extendedKeyText(ExtendedKey::KeypadEnter);
  if (character != 0) return characterTextOf(character);
  // Ctrl+Space and Ctrl+@ are character 0 on a terminal.
  if ((virtualKey == VK_SPACE || virtualKey == '2') && (modifiers & kCtrlPressed) != 0)
    return extendedKeyText(ExtendedKey::CtrlAt);
  return extendedKeyText(ExtendedKey::Unknown);
}

std::optional<std::string> keyTextOf(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT) return std::nullopt;
  return keyTextOf(record.Event.KeyEvent);
}

}  // namespace zarnovik
