// How the game's 16 colour indices (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey, 8-15 their bright forms) reach a curses terminal. Curses numbers its
// colours in another order (red and blue, cyan and yellow trade places), and a terminal with
// only 8 colours shows the bright ones as bold over the base colour.
#pragma once

namespace zarnovik {

struct TerminalColor {
  short cursesColor;  // -1 where the terminal has no colour at all
  bool bold;
  friend bool operator==(const TerminalColor&, const TerminalColor&) = default;
};

// terminalColors is what the terminal offers: 0 (none), 8, 16 or more.
TerminalColor mapColor(int index, int terminalColors);

}  // namespace zarnovik
