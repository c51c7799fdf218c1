/*
 * Adds up what each board cell would cost in cursor move, colour, bold where needed and one
 * character, without building the output.
 */
#include "full_repaint_peer.hpp"

#include "core/board.hpp"

namespace zarnovik::bench {

std::size_t measureFullRepaint(const ScreenBuffer& frame, const TerminalCapabilities& caps) {
  std::size_t bytes = 0;
  for (int row = 1; row <= kBoardRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // The mask keeps the table index within 0..15, so 17 becomes 1.
      const int color = frame.cell(row, column).foreground & 15;
      const bool bold = mapColor(color, caps.colorDepth).isBold;
      bytes += caps.moveTo(row, column).size() + caps.foregrounds[static_cast<std::size_t>(color)].size() +
               (bold ? caps.startBold.size() : 0) + 1;
    }
  }
  return bytes;
}

}  // namespace zarnovik::bench
