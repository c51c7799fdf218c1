/*
 * Compares two frames cell by cell and gathers each row's differences into spans that never cross
 * rows.
 */
#include "windows/changed_spans.hpp"

namespace zarnovik {

std::vector<CellSpan> findChangedSpans(const ScreenBuffer& shown, const ScreenBuffer& next) {
  std::vector<CellSpan> spans;
  for (int row = 1; row <= kScreenRows; ++row) {
    bool open = false;
    CellSpan span{row, 0, 0};
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (shown.cell(row, column) == next.cell(row, column)) continue;
      // Changes at columns 3 and 12 have 8 unchanged cells between them and join; 3 and 13 have 9
      // and split.
      if (open && column - span.lastColumn - 1 <= kJoinedGap) {
        span.lastColumn = column;
        continue;
      }
      if (open) spans.push_back(span);
      span = CellSpan{row, column, column};
      open = true;
    }
    if (open) spans.push_back(span);
  }
  return spans;
}

}  // namespace zarnovik
