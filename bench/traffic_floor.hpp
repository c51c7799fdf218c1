// The floor of a frame's traffic: the fewest bytes any console could send to turn the
// emulator's screen before the frame into the one after it, in the terminal type's own strings,
// whatever order it paints in. Every run of cells whose look changed costs, at the least:
// - its reach: the cheapest way to stand on its first cell, from where the cursor stood before
//   the frame, from the end of any other run or the start of any erase (cup, hpa, vpa, cuf, cr,
//   ^H, cud1 rows down, or rewriting the cells in between, a byte each at the least); nothing
//   where the cursor already stands there;
// - its cells: each glyph its bytes, each blank one byte, or an erase (ech, or el where all the
//   row beyond is blank or changed) where the type erases to black; blank runs with only
//   blanks between them may share one erase and one reach;
// and the frame costs, once each, a setaf for every colour its changed glyphs need that the pen
// does not hold already (the cheapest of them is spared where the pen is not known), bold once
// where the pen is not bold and a bright colour is needed on 8 colours, the reset where it is
// bold and a plain colour is needed, and where the type cannot hide the cursor (no civis) the
// move that parks it in the last cell of the prompt's row. No writer can go below it, so the
// bench counts a turn under it as a fault of the floor. A blank shows only the background, so
// blanks count as equal whatever colour they were written in.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "console/position.hpp"
#include "console/screen_buffer.hpp"
#include "driver/terminal_session.hpp"
#include "terminal/terminal_capabilities.hpp"

namespace zarnovik::bench {

// The emulator's screen at one moment, row by row, and where its cursor stood.
struct ShownScreen {
  int rows = 0;
  int columns = 0;
  std::vector<driver::ScreenCell> cells;
  std::optional<Position> cursor;
  // Whether the terminal writes in bold at the frame's start: on 8 colours a plain glyph then
  // costs the reset first.
  bool isPenBold = false;
  // The setaf value the pen holds (TerminalColor::value); none where it is not known.
  std::optional<int> penColor;
};

ShownScreen captureScreen(const driver::TerminalSession& session);
// A frame as a terminal of the type would show it (80 x 25, the given cursor).
ShownScreen showScreen(const ScreenBuffer& frame, const TerminalCapabilities& caps,
                       std::optional<Position> cursor, bool isPenBold = false,
                       std::optional<int> penColor = std::nullopt);

std::size_t measureFloor(const ShownScreen& before, const ShownScreen& after,
                         const TerminalCapabilities& caps);

}  // namespace zarnovik::bench
