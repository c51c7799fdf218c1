// What a terminal shows of the console's cells. A blank shows only the black background, so
// the colour the game wrote it in cannot be seen: the terminal console paints every blank
// alike and compares frames by what they show, and the terminal benchmark counts the cells
// a frame changes the same way.
#pragma once

#include "console/screen_buffer.hpp"

namespace zarnovik {

[[nodiscard]] constexpr bool isBlank(const Cell& cell) {
  return cell.character == ' ';
}

[[nodiscard]] constexpr bool showsSame(const Cell& left, const Cell& right) {
  return isBlank(left) ? isBlank(right) : left == right;
}

// Whether every cell of both grids shows the same.
[[nodiscard]] bool showsSameCells(const ScreenBuffer& left, const ScreenBuffer& right);

// The cells that show differently in the two grids.
[[nodiscard]] int countChangedCells(const ScreenBuffer& left, const ScreenBuffer& right);

// The cells that are not blank.
[[nodiscard]] int countNonBlankCells(const ScreenBuffer& screen);

}  // namespace zarnovik
