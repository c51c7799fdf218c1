// The floor of a frame's traffic: what a console would send that writes only the cells whose
// look changed, with one cursor move and one colour change per run of them, in the terminal
// type's own strings. Counted from the emulator's screen before and after the frame, so that
// it holds the game's output to what a player could see change. A blank shows only the
// background, so blanks count as equal whatever colour they were written in.
#pragma once

#include <cstddef>
#include <vector>

#include "driver/terminal_session.hpp"
#include "terminal_strings.hpp"

namespace zarnovik::bench {

// The emulator's screen at one moment, row by row.
struct ShownScreen {
  int rows = 0;
  int columns = 0;
  std::vector<driver::ScreenCell> cells;
};

ShownScreen captureScreen(const driver::TerminalSession& session);

std::size_t measureFloor(const ShownScreen& before, const ShownScreen& after, const TerminalStrings& strings);

}  // namespace zarnovik::bench
