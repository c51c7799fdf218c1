#include "windows/console_keys.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "console/extended_key.hpp"
#include "console/key_queue.hpp"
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

KeyModifiers modifiersOf(DWORD state) {
  return KeyModifiers{(state & SHIFT_PRESSED) != 0, (state & kCtrlPressed) != 0, (state & kAltPressed) != 0};
}

// The keys the keypad has without NumLock have the same virtual keys as the keys printed with
// their names (those come with ENHANCED_KEY), and mean the same.
std::optional<EditingKey> editingKeyOf(WORD virtualKey) {
  switch (virtualKey) {
    case VK_HOME:
      return EditingKey::Home;
    case VK_UP:
      return EditingKey::Up;
    case VK_PRIOR:
      return EditingKey::PageUp;
    case VK_LEFT:
      return EditingKey::Left;
    case VK_CLEAR:
      return EditingKey::Center;
    case VK_RIGHT:
      return EditingKey::Right;
    case VK_END:
      return EditingKey::End;
    case VK_DOWN:
      return EditingKey::Down;
    case VK_NEXT:
      return EditingKey::PageDown;
    case VK_INSERT:
      return EditingKey::Insert;
    case VK_DELETE:
      return EditingKey::Delete;
    default:
      return std::nullopt;
  }
}

// The keypad's digit keys in either form: with NumLock off they have the navigation keys'
// virtual keys, and tell themselves from those keys (which have ENHANCED_KEY) by its absence.
bool isKeypadDigitKey(const KEY_EVENT_RECORD& key) {
  const WORD virtualKey = key.wVirtualKeyCode;
  if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) return true;
  if ((key.dwControlKeyState & ENHANCED_KEY) != 0) return false;
  switch (virtualKey) {
    case VK_INSERT:
    case VK_END:
    case VK_DOWN:
    case VK_NEXT:
    case VK_LEFT:
    case VK_CLEAR:
    case VK_RIGHT:
    case VK_HOME:
    case VK_UP:
    case VK_PRIOR:
      return true;
    default:
      return false;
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

// The character a key other than a letter stands for to altKeyCode, by its virtual key; '\0'
// for one it has no code for.
char altCharacterOf(WORD virtualKey) {
  if (virtualKey >= '0' && virtualKey <= '9') return static_cast<char>(virtualKey);
  switch (virtualKey) {
    case VK_OEM_MINUS:
      return '-';
    case VK_OEM_PLUS:
      return '=';
    case VK_ESCAPE:
      return '\x1b';
    case VK_TAB:
      return '\t';
    case VK_BACK:
      return '\b';
    case VK_RETURN:
      return '\r';
    default:
      return '\0';
  }
}

// Alt with a character key, as a PC keyboard reports it: the letters by their key's scan code
// (Alt+Q is 16) whatever the layout, the other keys by what they are.
std::string altKeyTextOf(const KEY_EVENT_RECORD& key) {
  const WORD scanCode = key.wVirtualScanCode;
  if (isLetterScanCode(scanCode)) return extendedKeyText(static_cast<std::uint8_t>(scanCode));
  return extendedKeyText(altKeyCode(altCharacterOf(key.wVirtualKeyCode)));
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
  const DWORD state = key.dwControlKeyState;
  const wchar_t character = key.uChar.UnicodeChar;
  // Alt+0252 types a character by its code; its digits must not each pass a turn.
  if ((state & kAltPressed) != 0 && (state & kCtrlPressed) == 0 && isKeypadDigitKey(key)) return std::nullopt;
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
    return extendedKeyText(functionKeyCode(virtualKey - VK_F1 + 1, modifiersOf(state)));
  }
  if (const auto editing = editingKeyOf(virtualKey))
    return extendedKeyText(editingKeyCode(*editing, modifiersOf(state)));
  // AltGr is Ctrl+Alt, and makes characters of its own.
  const bool alt = (state & kAltPressed) != 0 && (character == 0 || (state & kCtrlPressed) == 0);
  if (alt) return altKeyTextOf(key);
  if (const auto keypad = keypadCharacterOf(virtualKey)) return std::string(1, *keypad);
  // Some consoles (wine's among them) give Esc no character.
  if (virtualKey == VK_ESCAPE) return std::string(1, '\x1b');
  if (virtualKey == VK_TAB && (state & SHIFT_PRESSED) != 0) return extendedKeyText(ExtendedKey::BackTab);
  if (virtualKey == VK_RETURN && (state & ENHANCED_KEY) != 0)
    return extendedKeyText(ExtendedKey::KeypadEnter);
  if (character != 0) return characterTextOf(character);
  // Ctrl+Space and Ctrl+@ are character 0 on a terminal.
  if ((virtualKey == VK_SPACE || virtualKey == '2') && (state & kCtrlPressed) != 0)
    return extendedKeyText(ExtendedKey::CtrlAt);
  return extendedKeyText(ExtendedKey::Unknown);
}

std::optional<std::string> keyTextOf(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT) return std::nullopt;
  return keyTextOf(record.Event.KeyEvent);
}

void KeyRecordReader::read(const INPUT_RECORD& record, std::vector<std::string>& keys) {
  if (record.EventType != KEY_EVENT) return;
  const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  // Releases come between the halves too, and end nothing.
  if (key.bKeyDown == FALSE) return;
  const wchar_t character = key.uChar.UnicodeChar;
  const bool isLowHalf = IS_LOW_SURROGATE(character);
  std::optional<std::string> text;
  if (highSurrogate_ != 0 && isLowHalf) {
    std::string joined;
    appendUtf8(joined, 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10U) +
                           (static_cast<char32_t>(character) - 0xDC00));
    text = std::move(joined);
    highSurrogate_ = 0;
  } else {
    if (highSurrogate_ != 0) keys.push_back(extendedKeyText(ExtendedKey::Unknown));
    highSurrogate_ = 0;
    if (IS_HIGH_SURROGATE(character)) {
      highSurrogate_ = character;
      return;
    }
    text = keyTextOf(key);
  }
  if (!text) return;
  const std::size_t repeats = std::clamp<std::size_t>(key.wRepeatCount, 1, KeyQueue::kCapacity);
  keys.insert(keys.end(), repeats, *text);
}

}  // namespace zarnovik
