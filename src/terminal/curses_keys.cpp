/*
 * Folds the shifted and keypad variants of a key into one key text by a switch, then computes
 * function keys from their range. Whatever is left becomes Unknown, so an empty result is kept for
 * events that are no key.
 */
#include "terminal/curses_keys.hpp"

#include <curses.h>

namespace zarnovik {

std::optional<std::string> inputOfKey(int key) {
  switch (key) {
    case KEY_RESIZE:
    case KEY_MOUSE:
      return std::nullopt;
    case KEY_BACKSPACE:
      // Backspace alone goes out as a plain control character, not as an extended key.
      return std::string("\b");
    case KEY_UP:
    // Curses reports shifted Up and Down as its scroll keys, KEY_SR and KEY_SF.
    case KEY_SR:
      return extendedKeyText(ExtendedKey::Up);
    case KEY_DOWN:
    case KEY_SF:
      return extendedKeyText(ExtendedKey::Down);
    case KEY_LEFT:
    case KEY_SLEFT:
      return extendedKeyText(ExtendedKey::Left);
    case KEY_RIGHT:
    case KEY_SRIGHT:
      return extendedKeyText(ExtendedKey::Right);
    // The keypad's corners without NumLock are the keys printed on them.
    case KEY_HOME:
    case KEY_SHOME:
    case KEY_A1:
      return extendedKeyText(ExtendedKey::Home);
    case KEY_END:
    case KEY_SEND:
    case KEY_C1:
      return extendedKeyText(ExtendedKey::End);
    case KEY_PPAGE:
    case KEY_SPREVIOUS:
    case KEY_A3:
      return extendedKeyText(ExtendedKey::PageUp);
    case KEY_NPAGE:
    case KEY_SNEXT:
    case KEY_C3:
      return extendedKeyText(ExtendedKey::PageDown);
    case KEY_IC:
    case KEY_SIC:
      return extendedKeyText(ExtendedKey::Insert);
    case KEY_DC:
    case KEY_SDC:
      return extendedKeyText(ExtendedKey::Delete);
    case KEY_B2:
      return extendedKeyText(ExtendedKey::Center);
    case KEY_BTAB:
      return extendedKeyText(ExtendedKey::BackTab);
    case KEY_ENTER:
      return extendedKeyText(ExtendedKey::KeypadEnter);
    default:
      break;
  }
  // KEY_F(12) is KEY_F0 + 12 and passes 12; F0 and numbers above 60 end as Unknown.
  if (key > KEY_F0 && key <= KEY_F(60)) return extendedKeyText(functionKeyCode(key - KEY_F0));
  return extendedKeyText(ExtendedKey::Unknown);
}

}  // namespace zarnovik
