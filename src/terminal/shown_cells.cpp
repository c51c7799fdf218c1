/*
 * Walks the grids cell by cell, rows and columns from 1, and leaves what counts as different to
 * the header's blank-aware comparison.
 */
#include "terminal/shown_cells.hpp"

namespace zarnovik {

bool showsSameCells(const ScreenBuffer& left, const ScreenBuffer& right) {
  return countChangedCells(left, right) == 0;
}

int countChangedCells(const ScreenBuffer& left, const ScreenBuffer& right) {
  int changed = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // A blue blank against a red one adds nothing; a blank against 'A' adds one.
      if (!showsSame(left.cell(row, column), right.cell(row, column))) ++changed;
    }
  }
  return changed;
}

int countNonBlankCells(const ScreenBuffer& screen) {
  int nonBlank = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (!isBlank(screen.cell(row, column))) ++nonBlank;
    }
  }
  return nonBlank;
}

}  // namespace zarnovik
