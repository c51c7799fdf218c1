// What the Windows console writes of a frame: the runs of cells, row by row, that differ from
// what it shows. Each run is one WriteConsoleOutputW, whose cost is mostly the call, so runs a
// few unchanged cells apart are written as one.
#pragma once

#include <vector>

#include "console/screen_buffer.hpp"

namespace zarnovik {

// Columns from 1, both ends included.
struct CellSpan {
  int row = 1;
  int firstColumn = 1;
  int lastColumn = 1;
  friend bool operator==(const CellSpan&, const CellSpan&) = default;
};

// Unchanged cells between two changed ones of a row that are written rather than split at.
inline constexpr int kJoinedGap = 8;

// In row order, left to right; none when the two show the same.
std::vector<CellSpan> findChangedSpans(const ScreenBuffer& shown, const ScreenBuffer& next);

}  // namespace zarnovik
