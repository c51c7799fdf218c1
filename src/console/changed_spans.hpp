// The runs of cells, row by row, in which the next frame differs from what a device shows, for
// a backend whose every write of a run of cells costs mostly the call: runs a few unchanged
// cells apart are written as one. One pass finds them and brings the
// backend's copy of the shown cells up to date, so that a frame is neither compared first nor
// copied afterwards.
#pragma once

#include <vector>

#include "console/grid.hpp"
#include "console/screen_buffer.hpp"

namespace zarnovik {

// Columns from 1, both ends included.
struct CellSpan {
  int row = 1;
  int firstColumn = 1;
  int lastColumn = 1;
  friend bool operator==(const CellSpan&, const CellSpan&) = default;
};

// What a backend shows, cell by cell.
using ShownCells = Grid<Cell, kScreenRows, kScreenColumns>;

// Unchanged cells between two changed ones of a row that are written rather than split at.
inline constexpr int kJoinedGap = 8;

// Replaces spans with the runs in which next differs from shown, in row order, left to right
// (none when the two show the same), and gives shown next's cells.
void takeChangedSpans(ShownCells& shown, const ScreenBuffer& next, std::vector<CellSpan>& spans);

}  // namespace zarnovik
