#include "terminal/curses_keys.hpp"

#include <curses.h>

namespace zarnovik {

std::optional<TerminalInput> inputOfKey(int key) {
  switch (key) {
    case KEY_RESIZE:
    case KEY_MOUSE:
      return std::nullopt;
    case KEY_BACKSPACE:
      return TerminalInput::byte('\b');
    case KEY_UP:
    case KEY_SR:
      return TerminalInput::key(ExtendedKey::Up);
    case KEY_DOWN:
    case KEY_SF:
      return TerminalInput::key(ExtendedKey::Down);
    case KEY_LEFT:
    case KEY_SLEFT:
      return TerminalInput::key(ExtendedKey::Left);
    case KEY_RIGHT:
    case KEY_SRIGHT:
      return TerminalInput::key(ExtendedKey::Right);
    // The keypad's corners without NumLock are the keys printed on them.
    case KEY_HOME:
    case KEY_SHOME:
    case KEY_A1:
      return TerminalInput::key(ExtendedKey::Home);
    case KEY_END:
    case KEY_SEND:
    case KEY_C1:
      return TerminalInput::key(ExtendedKey::End);
    case KEY_PPAGE:
    case KEY_SPREVIOUS:
    case KEY_A3:
      return TerminalInput::key(ExtendedKey::PageUp);
    case KEY_NPAGE:
    case KEY_SNEXT:
    case KEY_C3:
      return TerminalInput::key(ExtendedKey::PageDown);
    case KEY_IC:
    case KEY_SIC:
      return TerminalInput::key(ExtendedKey::Insert);
    case KEY_DC:
    case KEY_SDC:
      return TerminalInput::key(ExtendedKey::Delete);
    case KEY_B2:
      return TerminalInput::key(ExtendedKey::Center);
    case KEY_BTAB:
      return TerminalInput::key(ExtendedKey::BackTab);
    case KEY_ENTER:
      return TerminalInput::key(ExtendedKey::KeypadEnter);
    default:
      break;
  }
  if (key > KEY_F0 && key <= KEY_F(60)) return TerminalInput::key(functionKeyCode(key - KEY_F0));
  return TerminalInput::key(ExtendedKey::Unknown);
}

}  // namespace zarnovik
