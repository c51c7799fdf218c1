// The runs of cells a backend that writes runs (the Windows console) writes for a frame, and
// its copy of the shown cells brought up to date in the same pass.
#include "console/changed_spans.hpp"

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

ShownCells cellsOf(const ScreenBuffer& screen) {
  ShownCells cells;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) cells[{row, column}] = screen.cell(row, column);
  }
  return cells;
}

std::vector<CellSpan> spansBetween(const ScreenBuffer& shown, const ScreenBuffer& next) {
  ShownCells cells = cellsOf(shown);
  std::vector<CellSpan> spans{{9, 9, 9}};
  takeChangedSpans(cells, next, spans);
  return spans;
}

TEST(ChangedSpansTest, SameScreensHaveNone) {
  EXPECT_TRUE(spansBetween(ScreenBuffer{}, ScreenBuffer{}).empty());
  EXPECT_TRUE(spansBetween(withText(3, 4, "Q"), withText(3, 4, "Q")).empty());
}

TEST(ChangedSpansTest, JoinsCellsAFewApartAndSplitsFarOnes) {
  struct Case {
    const char* name;
    ScreenBuffer shown;
    ScreenBuffer next;
    std::vector<CellSpan> expected;
  };
  const Case cases[] = {
      {"8 unchanged cells between: one write", {}, withText(2, 10, "x        x"), {{2, 10, 19}}},
      {"9 between: two writes", {}, withText(2, 10, "x         x"), {{2, 10, 10}, {2, 20, 20}}},
      {"the last column", {}, withText(25, 80, "z"), {{25, 80, 80}}},
      {"a colour change alone", withText(5, 1, "ab", 7), withText(5, 1, "ab", 12), {{5, 1, 2}}},
      {"rows apart", withText(1, 1, "a"), withText(3, 1, "a"), {{1, 1, 1}, {3, 1, 1}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(spansBetween(test.shown, test.next), test.expected);
  }
}

// For random pairs of frames, writing the spans of the next frame over the shown one gives the
// next frame, so no change is missed; the shown cells are the next frame's afterwards, so the
// frame after it is compared with what the device shows.
TEST(ChangedSpansTest, WritingTheSpansGivesTheNextFrame) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::vector<CellSpan> spans;
  for (int round = 0; round < 200; ++round) {
    ScreenBuffer shown;
    ScreenBuffer next;
    for (int change = 0; change < 40; ++change) {
      ScreenBuffer& target = (random() % 2 == 0) ? shown : next;
      target.setColor(static_cast<int>(random() % 16));
      target.locate(static_cast<int>(random() % 25) + 1, static_cast<int>(random() % 80) + 1);
      target.printLine(std::string(random() % 6 + 1, static_cast<char>('A' + random() % 26)));
    }
    ShownCells cells = cellsOf(shown);
    takeChangedSpans(cells, next, spans);
    ScreenBuffer written = shown;
    for (const CellSpan& span : spans) {
      ASSERT_LE(span.firstColumn, span.lastColumn);
      for (int column = span.firstColumn; column <= span.lastColumn; ++column) {
        const Cell& cell = next.cell(span.row, column);
        written.setColor(cell.foreground);
        written.locate(span.row, column);
        written.printLine(std::string(1, cell.character));
      }
    }
    ASSERT_TRUE(written.hasSameCells(next)) << "round " << round;
    ASSERT_TRUE(cells == cellsOf(next)) << "round " << round;
    takeChangedSpans(cells, next, spans);
    ASSERT_TRUE(spans.empty()) << "round " << round;
  }
}

}  // namespace
}  // namespace zarnovik
