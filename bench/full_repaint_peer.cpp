#include "full_repaint_peer.hpp"

#include <algorithm>

#include "core/board.hpp"
#include "terminal/terminal_colors.hpp"

namespace zarnovik::bench {

std::size_t measureFullRepaint(const ScreenBuffer& frame, const TerminalStrings& strings) {
  std::size_t bytes = 0;
  for (int row = 1; row <= kBoardRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const TerminalColor color = mapColor(frame.cell(row, column).foreground, findColorDepth(std::min(strings.colors(), 256), false));
      bytes += strings.cursorMove(row, column) + strings.colorChange(color.value, color.isBold) + 1;
    }
  }
  return bytes;
}

}  // namespace zarnovik::bench
