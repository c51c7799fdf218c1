// The full-repaint peer, from terminfo's strings. Kept apart: term.h defines macros such as
// "lines" and "columns" that no other file should see.
#include "full_repaint_peer.hpp"

#include <curses.h>
#include <term.h>

#include <cstring>
#include <stdexcept>

#include "terminal/color_map.hpp"

namespace zarnovik::bench {

std::size_t measureFullRepaint(const ScreenBuffer& frame, const char* terminalType) {
  int status = 0;
  if (setupterm(terminalType, -1, &status) != OK) throw std::runtime_error("terminfo has no such type");
  char* cursorMove = tigetstr("cup");
  char* foreground = tigetstr("setaf");
  if (cursorMove == nullptr || cursorMove == reinterpret_cast<char*>(-1) || foreground == nullptr ||
      foreground == reinterpret_cast<char*>(-1)) {
    throw std::runtime_error("terminfo lacks cup or setaf");
  }
  const int colors = tigetnum("colors");
  std::size_t bytes = 0;
  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      bytes += std::strlen(tiparm(cursorMove, row - 1, column - 1));
      const TerminalColor color = mapColor(frame.cell(row, column).foreground, colors);
      bytes += std::strlen(tiparm(foreground, static_cast<int>(color.cursesColor)));
      bytes += 1;
    }
  }
  return bytes;
}

}  // namespace zarnovik::bench
