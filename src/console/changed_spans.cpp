/*
 * Walks each row once, growing one open run and storing it when a wider gap or the row's end
 * closes it.
 */
#include "console/changed_spans.hpp"

namespace zarnovik {

void takeChangedSpans(ShownCells& shown, const ScreenBuffer& next, std::vector<CellSpan>& spans) {
  spans.clear();
  for (int row = 1; row <= kScreenRows; ++row) {
    bool open = false;
    CellSpan span{row, 0, 0};
    for (int column = 1; column <= kScreenColumns; ++column) {
      Cell& shownCell = shown[{row, column}];
      const Cell& nextCell = next.cell(row, column);
      if (shownCell == nextCell) continue;
      shownCell = nextCell;
      // Changes at columns 5 and 14 have 8 unchanged cells between them (14 - 5 - 1) and join; 5
      // and 15 give two runs.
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
}

}  // namespace zarnovik
