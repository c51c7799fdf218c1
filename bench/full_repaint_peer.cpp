#include "full_repaint_peer.hpp"

#include "core/board.hpp"
#include "terminal/color_map.hpp"

namespace zarnovik::bench {

std::size_t measureFullRepaint(const ScreenBuffer& frame, const TerminalStrings& strings) {
  std::size_t bytes = 0;
  for (int row = 1; row <= kBoardRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const TerminalColor color = mapColor(frame.cell(row, column).foreground, strings.colors());
      bytes += strings.cursorMove(row, column) + strings.colorChange(color.cursesColor, color.bold) + 1;
    }
  }
  return bytes;
}

}  // namespace zarnovik::bench
