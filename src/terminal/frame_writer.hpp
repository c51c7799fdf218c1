// The terminal console's output step: from what the terminal shows and the next frame, the
// bytes that turn one into the other, in the terminal's own terminfo strings and as few of
// them as it can find. A pure function: it writes nothing itself, and the console sends the
// bytes. Where civis hides the cursor it is left wherever the last byte leaves it; where the
// cursor cannot be hidden, each frame ends by moving it to the last cell of the prompt's row.
// It decides what to paint and in which order; frame_painter.hpp writes it.
//
// For the console:
//   ShownTerminal shown;   // unknown: after enterText, a resume, a resize
//   std::string bytes = writeFrame(shown, screen, terminalSize, caps);
// writeFrame updates shown as if the terminal had taken every byte. Make shown unknown again
// (shown = ShownTerminal{}) whenever the terminal's picture may have changed behind the writer's
// back; the next frame is then cleared (or, on a type without clear, overwritten cell by cell)
// and painted whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/grid.hpp"
#include "console/position.hpp"
#include "console/screen_buffer.hpp"
#include "console/screen_size.hpp"
#include "terminal/frame_painter.hpp"
#include "terminal/terminal_capabilities.hpp"

namespace zarnovik {

struct ShownTerminal {
  // A character no frame holds: a cell whose look is not known (not even a blank on black).
  static constexpr char kUnknownCharacter = '\0';

  bool isKnown = false;     // false: the next frame clears and paints everything
  DeviceSize terminalSize;  // the terminal the cells were painted for
  // By screen row (on 24 rows, screen row 24 is never shown and row 25 is terminal row 24).
  Grid<Cell, kScreenRows, kScreenColumns> cells;
  std::optional<Position> cursor;  // in terminal rows; none where it is uncertain
  TerminalPen pen;
};

// The order the rows are painted in. After the terminal's picture was given up for one with a
// new meaning (the end prompt), the bottom row goes first: it is what the player waits for.
enum class FrameOrder : std::uint8_t { TopDown, BottomRowFirst };

// terminalSize: the terminal's rows and columns. With 25 rows or more, screen row r is terminal
// row r; with exactly 24, screen row 25 is shown on terminal row 24 and screen row 24 not at
// all. Rows and columns the terminal does not have are not written (the size notice is a
// frame for a terminal smaller than the screen).
std::string writeFrame(ShownTerminal& shown, const ScreenBuffer& next, DeviceSize terminalSize,
                       const TerminalCapabilities& caps, FrameOrder order = FrameOrder::TopDown);

}  // namespace zarnovik
