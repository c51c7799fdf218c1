// The cell grid's cursor rules: what printLine writes, where the cursor goes, what is clipped.
#include "console/screen_buffer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zarnovik {
namespace {

TEST(ScreenBufferTest, StartsBlankInLightGreyWithTheCursorHome) {
  const ScreenBuffer screen;
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.color(), 7);
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(screen.rowText(row), std::string(80, ' '));
}

TEST(ScreenBufferTest, PrintLineWritesInTheCurrentColourThenMovesToTheNextRow) {
  struct Case {
    const char* name;
    int row, column;
    std::string text;
    int lastColumnWritten;
    int cursorRowAfter;
  };
  // Ten characters from column 71 end in column 80, and the cursor then goes to row 24, not 25. On
  // row 25 there is no row below, so the cursor returns to column 1 of the same row.
  const Case cases[] = {
      {"mid screen", 5, 10, "abc", 12, 6},
      {"ending in column 80 moves one row, not two", 23, 71, "0123456789", 80, 24},
      {"row 23 column 80 alone", 23, 80, "#", 80, 24},
      {"the last row never scrolls", 25, 1, "Press", 5, 25},
      {"empty text still ends the line", 3, 40, "", 39, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenBuffer screen;
    screen.setColor(12);
    screen.locate(c.row, c.column);
    screen.printLine(c.text);
    for (std::size_t i = 0; i < c.text.size(); ++i) {
      const Cell& cell = screen.cell(c.row, c.column + static_cast<int>(i));
      EXPECT_EQ(cell.character, c.text[i]);
      EXPECT_EQ(cell.foreground, 12);
    }
    // This checks the table, not the screen: the last column follows from start and length, and
    // empty text at column 40 gives 39, one before the start.
    EXPECT_EQ(c.column + static_cast<int>(c.text.size()) - 1, c.lastColumnWritten);
    EXPECT_EQ(screen.cursorRow(), c.cursorRowAfter);
    EXPECT_EQ(screen.cursorColumn(), 1);
  }
}

TEST(ScreenBufferTest, TextPastColumn80IsDroppedAndNeverWraps) {
  ScreenBuffer screen;
  screen.locate(10, 78);
  screen.printLine("ABCDEF");
  // rowText is indexed from 0, so 77 is column 78. Only columns 78 to 80 are left for the six
  // characters, and DEF is dropped.
  EXPECT_EQ(screen.rowText(10).substr(77), "ABC");
  EXPECT_EQ(screen.rowText(11), std::string(80, ' '));
  EXPECT_EQ(screen.cursorRow(), 11);
}

// printCells is the board's fast path: it must leave exactly what a locate, setColor and
// printLine per cell leave, cells, revision count, cursor and colour, clipped at column 80 and
// on the last row alike.
TEST(ScreenBufferTest, PrintCellsWritesWhatACallPerCellWould) {
  struct Case {
    const char* name;
    int row, column, length;
  };
  const Case cases[] = {
      {"WholeRow", 4, 1, 80}, {"MidRow", 9, 30, 12}, {"PastColumn80", 12, 75, 10},
      {"LastRow", 25, 1, 80}, {"Empty", 6, 5, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<Cell> cells;
    for (int index = 0; index < test.length; ++index) {
      // The glyphs include a blank, which must overwrite like any other. Since 7 and 16 share no
      // factor, the colours run through all 16 values before repeating: 0, 7, 14, 5 and so on.
      cells.push_back(Cell{"#@ Q"[index % 4], static_cast<std::uint8_t>((index * 7) % 16)});
    }
    ScreenBuffer perCell;
    ScreenBuffer perRow;
    // Both screens get the same filled row and colour first, so their revision counts start equal
    // and any later difference comes from the way the cells were written.
    for (ScreenBuffer* screen : {&perCell, &perRow}) {
      screen->locate(test.row, 1);
      screen->printLine(std::string(80, '+'));  // something to overwrite, and to leave
      screen->setColor(3);
    }
    // Past column 80 the cells are dropped, as printLine drops text.
    for (int index = 0; index < test.length; ++index) {
      // The colour is set even for a cell that is then dropped, because printCells must leave the
      // last cell's colour current. In PastColumn80, indexes 6 to 9 fall outside, yet the final
      // colour is that of index 9, 63 % 16 = 15.
      perCell.setColor(cells[static_cast<std::size_t>(index)].foreground);
      if (test.column + index > kScreenColumns) continue;
      perCell.locate(test.row, test.column + index);
      perCell.printLine(std::string(1, cells[static_cast<std::size_t>(index)].character));
    }
    // After a run the cursor stands at the start of the next row, or of row 25 again when the run
    // was on the last row.
    if (test.length > 0) perCell.locate(std::min(test.row + 1, kScreenRows), 1);
    perRow.printCells(test.row, test.column, cells);
    EXPECT_TRUE(perRow.hasSameCells(perCell));
    EXPECT_EQ(perRow.revision(), perCell.revision());
    EXPECT_EQ(perRow.cursorRow(),
              test.length > 0 ? perCell.cursorRow() : std::min(test.row + 1, kScreenRows));
    EXPECT_EQ(perRow.cursorColumn(), 1);
    EXPECT_EQ(perRow.color(), perCell.color());
  }
}

// Each argument is clipped on its own, so a bad row leaves a good column alone: (-100, 40) becomes
// (1, 40). The print afterwards shows that the write lands in the clipped cell, even in the corner
// at row 25, column 80.
TEST(ScreenBufferTest, OutOfRangeArgumentsAreClipped) {
  struct Case {
    int row, column, color;
    int expectedRow, expectedColumn, expectedColor;
  };
  const Case cases[] = {
      {0, 0, -1, 1, 1, 0}, {26, 81, 16, 25, 80, 15}, {-100, 40, 99, 1, 40, 15}, {12, -5, 3, 12, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "locate(" << c.row << ", " << c.column << ") colour " << c.color);
    ScreenBuffer screen;
    screen.locate(c.row, c.column);
    screen.setColor(c.color);
    EXPECT_EQ(screen.cursorRow(), c.expectedRow);
    EXPECT_EQ(screen.cursorColumn(), c.expectedColumn);
    EXPECT_EQ(screen.color(), c.expectedColor);
    screen.printLine("x");
    EXPECT_EQ(screen.cell(c.expectedRow, c.expectedColumn).character, 'x');
  }
}

// A write counts only if the character or the colour of a cell differs from what is there. The
// test asks for growth, not an exact number, so it does not fix how much one write adds.
TEST(ScreenBufferTest, RevisionCountsOnlyWritesThatChangeACell) {
  ScreenBuffer screen;
  screen.locate(1, 1);
  screen.printLine(" ");  // already a grey blank
  EXPECT_EQ(screen.revision(), 0U);
  screen.locate(1, 1);
  screen.printLine("#");
  const auto afterHash = screen.revision();
  EXPECT_GT(afterHash, 0U);
  screen.locate(1, 1);
  screen.printLine("#");
  EXPECT_EQ(screen.revision(), afterHash);
  screen.setColor(15);
  screen.locate(1, 1);
  screen.printLine("#");  // same character, new colour
  EXPECT_GT(screen.revision(), afterHash);
}

// Here next has written more often than shown and its cursor is elsewhere, so neither the revision
// nor the cursor can decide equality. The blank and E at columns 3 and 4 are covered again by "##"
// in the same colour, which makes every cell match.
TEST(ScreenBufferTest, SameCellsIgnoresCursorAndWritesThatPutACellBack) {
  ScreenBuffer shown;
  ScreenBuffer next;
  next.locate(23, 1);
  next.printLine("####");
  next.locate(23, 3);
  next.printLine(" E");
  next.locate(23, 3);
  next.printLine("##");  // back as it was before the text
  shown.locate(23, 1);
  shown.printLine("####");
  shown.locate(5, 5);
  EXPECT_TRUE(next.hasSameCells(shown));
  next.setColor(4);
  next.locate(23, 4);
  next.printLine("#");
  EXPECT_FALSE(next.hasSameCells(shown)) << "a colour alone makes a difference";
}

}  // namespace
}  // namespace zarnovik
