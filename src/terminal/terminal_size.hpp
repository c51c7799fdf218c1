// The terminal's size as the kernel reports it, and the size curses is given: the report
// bounded, since curses keeps sizes in a short and its screens take memory and time in
// proportion to their cells, whatever a terminal says. The game needs 80 x 25 of any
// terminal; the bound lies far beyond any real window, so curses' picture of the screen
// matches the terminal in every real case. Used by the curses screen at start-up and by the
// terminal console on every new size.
#pragma once

#include <optional>

namespace zarnovik {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

// 1000 x 1000 cells: the game then takes about 90 MB at the most, where a terminal that
// said 5000 x 5000 made it take 2 GB, and one that said 32768 or more crashed curses.
inline constexpr TerminalSize kLargestCursesSize{1000, 1000};

// The size of the terminal on standard output; nothing when it does not say.
std::optional<TerminalSize> readTerminalSize();

// The size curses is given for a terminal of this size.
TerminalSize boundForCurses(TerminalSize reported);

}  // namespace zarnovik
