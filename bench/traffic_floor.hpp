// The floor of a frame's traffic: what a console would send that writes only the cells whose
// look changed, in the terminal type's own strings: a cursor move before each run of them
// except where the cursor already stands (the cheapest there is: cup, hpa, vpa, cuf, cr, ^H,
// cud1 rows down with the column kept, or rewriting the cells in between when fewer; never
// rep, which emulators draw wrongly), a foreground change at each switch of colour among the
// changed glyphs (on 8 colours, bold's end costs the reset, the black background and the pen
// again), each blank as one byte (or an erase where the type erases to black and that is
// shorter), and where the type cannot hide the cursor (no civis) the move that parks it in the
// last cell of the prompt's row. Counted from the emulator's screen before and after
// the frame, so that it holds the game's output to what a player could see change. A blank
// shows only the background, so blanks count as equal whatever colour they were written in.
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
};

ShownScreen captureScreen(const driver::TerminalSession& session);
// A frame as a terminal of the type would show it (80 x 25, the given cursor).
ShownScreen showScreen(const ScreenBuffer& frame, const TerminalCapabilities& caps,
                       std::optional<Position> cursor, bool isPenBold = false);

std::size_t measureFloor(const ShownScreen& before, const ShownScreen& after,
                         const TerminalCapabilities& caps);

}  // namespace zarnovik::bench
