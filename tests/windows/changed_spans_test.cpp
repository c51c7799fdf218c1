// The runs of cells the Windows console writes for a frame.
#include "windows/changed_spans.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zarnovik {
namespace {

ScreenBuffer withText(int row, int column, const std::string& text, int color = kStartColor) {
  ScreenBuffer screen;
  screen.setColor(color);
  screen.locate(row, column);
  screen.printLine(text);
  return screen;
}

TEST(ChangedSpansTest, SameScreensHaveNone) {
  EXPECT_TRUE(findChangedSpans(ScreenBuffer{}, ScreenBuffer{}).empty());
  EXPECT_TRUE(findChangedSpans(withText(3, 4, "Q"), withText(3, 4, "Q")).empty());
}

TEST(ChangedSpansTest, JoinsCellsAFewApartAndSplitsFarOnes) {
  const ScreenBuffer blank;
  // "x" at columns 10 and 19: 8 unchanged cells between, one write.
  EXPECT_EQ(findChangedSpans(blank, withText(2, 10, "x        x")), (std::vector<CellSpan>{{2, 10, 19}}));
  // 9 between: two writes.
  EXPECT_EQ(findChangedSpans(blank, withText(2, 10, "x         x")),
            (std::vector<CellSpan>{{2, 10, 10}, {2, 20, 20}}));
  // The last column, and a colour change alone.
  EXPECT_EQ(findChangedSpans(blank, withText(25, 80, "z")), (std::vector<CellSpan>{{25, 80, 80}}));
  EXPECT_EQ(findChangedSpans(withText(5, 1, "ab", 7), withText(5, 1, "ab", 12)),
            (std::vector<CellSpan>{{5, 1, 2}}));
}

// For random pairs of frames, writing the spans of the next frame over the shown one gives
// the next frame: no change is missed.
TEST(ChangedSpansTest, WritingTheSpansGivesTheNextFrame) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  for (int round = 0; round < 200; ++round) {
    ScreenBuffer shown;
    ScreenBuffer next;
    for (int change = 0; change < 40; ++change) {
      ScreenBuffer& target = (random() % 2 == 0) ? shown : next;
      target.setColor(static_cast<int>(random() % 16));
      target.locate(static_cast<int>(random() % 25) + 1, static_cast<int>(random() % 80) + 1);
      target.printLine(std::string(random() % 6 + 1, static_cast<char>('A' + random() % 26)));
    }
    ScreenBuffer written = shown;
    for (const CellSpan& span : findChangedSpans(shown, next)) {
      ASSERT_LE(span.firstColumn, span.lastColumn);
      for (int column = span.firstColumn; column <= span.lastColumn; ++column) {
        const Cell& cell = next.cell(span.row, column);
        written.setColor(cell.foreground);
        written.locate(span.row, column);
        written.printLine(std::string(1, cell.character));
      }
    }
    ASSERT_TRUE(written.hasSameCells(next)) << "round " << round;
  }
}

}  // namespace
}  // namespace zarnovik
