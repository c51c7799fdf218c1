// The title picture's table and the title screen drawn from it: the mirror about column 40,
// the code-3 colours by screen column, the texts, and a title drawn over a caught board.
#include "screens/title_screen.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>

#include "screen_fixture.hpp"
#include "screens/board_renderer.hpp"
#include "screens/level_end_callout.hpp"

namespace zarnovik {
namespace {

using screen_test::expectRunAt;
using screen_test::expectTextAt;
using screen_test::fillScreen;
using screen_test::makeGameState;
using screen_test::placeChasers;

std::size_t at(int index) {
  return static_cast<std::size_t>(index);
}

// The texts written over the picture; those cells are not picture cells.
bool isTitleTextCell(int row, int column) {
  return (row == 6 && column >= 36 && column <= 43) || (row == 8 && column >= 35 && column <= 45);
}

class TitleScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { loadTitlePicture(state); }

  GameState state = makeGameState();
  HeadlessConsole console;
};

TEST_F(TitleScreenTest, PictureHoldsTheCodeCountsWithRowAndColumnZeroEmpty) {
  std::array<int, 4> counts{};
  for (int row = 1; row <= 22; ++row) {
    for (int column = 1; column <= 40; ++column) {
      const int code = state.titlePicture[at(row)][at(column)];
      ASSERT_GE(code, 0);
      ASSERT_LE(code, 3);
      ++counts[at(code)];
    }
  }
  EXPECT_EQ(counts[0], 753);
  EXPECT_EQ(counts[1], 16);
  EXPECT_EQ(counts[2], 107);
  EXPECT_EQ(counts[3], 4);
  for (int column = 0; column <= 40; ++column) EXPECT_EQ(state.titlePicture[0][at(column)], 0);
  for (int row = 0; row <= 22; ++row) EXPECT_EQ(state.titlePicture[at(row)][0], 0);
}

TEST_F(TitleScreenTest, PictureRowsStartAtTheTopAndColumnsAtTheLeft) {
  // A transposed or shifted load keeps the counts but moves these cells.
  struct Case {
    int row, column, code;
  };
  const Case cases[] = {{1, 5, 2},   {1, 4, 0},  {1, 6, 0},   {14, 21, 1}, {14, 22, 3},
                        {14, 26, 3}, {16, 1, 2}, {22, 40, 2}, {22, 10, 2}, {18, 40, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << ", column " << c.column);
    EXPECT_EQ(state.titlePicture[at(c.row)][at(c.column)], c.code);
  }
}

TEST_F(TitleScreenTest, RowThreeShowsOneUnbrokenRunOfThirtyThreeWhiteCells) {
  drawTitleScreen(state, console);
  const ScreenBuffer& screen = console.screen();
  expectRunAt(screen, 3, 24, 56, '#', 15);
  EXPECT_EQ(screen.cell(3, 23).character, ' ');
  EXPECT_EQ(screen.cell(3, 57).character, ' ');
}

TEST_F(TitleScreenTest, CodeThreeTakesItsColourFromTheScreenColumn) {
  drawTitleScreen(state, console);
  struct Case {
    int column, color;
  };
  // 21, 24, 28 and their mirrors 59, 56, 52 are code 1; the rest are code 3.
  const Case cases[] = {{21, 12}, {22, 12}, {23, 12}, {24, 12}, {26, 15}, {27, 15}, {28, 12},
                        {52, 12}, {53, 12}, {54, 12}, {56, 12}, {57, 15}, {58, 15}, {59, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row 14, column " << c.column);
    EXPECT_EQ(console.screen().cell(14, c.column).character, '#');
    EXPECT_EQ(console.screen().cell(14, c.column).foreground, c.color);
  }
}

TEST_F(TitleScreenTest, RightHalfMirrorsTheLeftAboutColumnForty) {
  drawTitleScreen(state, console);
  const ScreenBuffer& screen = console.screen();
  for (int row = 1; row <= 22; ++row) {
    SCOPED_TRACE(::testing::Message() << "row " << row);
    EXPECT_EQ(screen.cell(row, 80).character, ' ');
    for (int column = 1; column <= 40; ++column) {
      if (isTitleTextCell(row, column)) continue;
      const bool drawn = state.titlePicture[at(row)][at(column)] > 0;
      EXPECT_EQ(screen.cell(row, column).character, drawn ? '#' : ' ') << "column " << column;
    }
    // Column 40 has no twin: column 41 pairs with 39, column 79 with 1.
    for (int column = 41; column <= 79; ++column) {
      if (isTitleTextCell(row, column) || isTitleTextCell(row, 80 - column)) continue;
      EXPECT_EQ(screen.cell(row, column).character, screen.cell(row, 80 - column).character)
          << "column " << column;
    }
  }
}

TEST_F(TitleScreenTest, BlankCellsKeepTheColourOfTheCellBefore) {
  drawTitleScreen(state, console);
  const ScreenBuffer& screen = console.screen();
  // Row 14: code 1 in light red at column 28, then blanks up to the code 1 at 52.
  expectRunAt(screen, 14, 29, 51, ' ', 12);
  // Row 3: the white run ends at column 56, and the blanks after it up to the next "#" are white.
  expectRunAt(screen, 3, 57, 63, ' ', 15);
}

TEST_F(TitleScreenTest, TitleAndPromptAreWhiteAndTheCursorEndsOnRowNine) {
  drawTitleScreen(state, console);
  const ScreenBuffer& screen = console.screen();
  expectTextAt(screen, 6, 36, "Zarnovik", 15);
  expectTextAt(screen, 8, 35, "Hit Any Key", 15);
  EXPECT_EQ(screen.cell(6, 35).character, ' ');
  EXPECT_EQ(screen.cell(6, 44).character, ' ');
  EXPECT_EQ(screen.cell(8, 34).character, ' ');
  EXPECT_EQ(screen.cell(8, 46).character, ' ');
  EXPECT_EQ(screen.cursorRow(), 9);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.color(), 15);
}

TEST_F(TitleScreenTest, PaintsEveryCellOfRowsOneToTwentyTwoAndNothingBelow) {
  fillScreen(console, 'x', 9);
  drawTitleScreen(state, console);
  const ScreenBuffer& screen = console.screen();
  for (int row = 1; row <= 22; ++row) EXPECT_EQ(screen.rowText(row).find('x'), std::string::npos) << row;
  for (int row = 23; row <= 25; ++row) EXPECT_EQ(screen.rowText(row), std::string(80, 'x')) << row;
}

TEST_F(TitleScreenTest, OverACaughtBoardMatchesAFreshTitleAndKeepsTheBottomRow) {
  HeadlessConsole fresh;
  drawTitleScreen(state, fresh);

  GameState caught = state;
  placeChasers(
      caught, {{12, 40, ChaserStatus::Active}, {3, 30, ChaserStatus::Wreck}, {14, 60, ChaserStatus::Active}});
  caught.playState = PlayState::Caught;
  caught.energy = 1230;
  caught.safeTeleports = 3;
  drawBoard(caught, console);
  drawStatusLine(caught, console);
  drawLevelEndCallout(caught, console);
  const std::string bottomRow = console.screen().rowText(23);

  drawTitleScreen(caught, console);
  drawTitleScreen(caught, console);  // a second title in the same run draws the same picture
  const ScreenBuffer& screen = console.screen();
  const ScreenBuffer& expected = fresh.screen();
  // Row 1 opens with blanks drawn before any colour call, in whatever colour was current:
  // light grey on a fresh console, white after a board. Blanks show no colour.
  bool colorSet = false;
  for (int row = 1; row <= 22; ++row) {
    for (int column = 1; column <= 80; ++column) {
      SCOPED_TRACE(::testing::Message() << "row " << row << ", column " << column);
      colorSet = colorSet || expected.cell(row, column).character != ' ';
      EXPECT_EQ(screen.cell(row, column).character, expected.cell(row, column).character);
      if (colorSet) {
        EXPECT_EQ(screen.cell(row, column).foreground, expected.cell(row, column).foreground);
      }
    }
  }
  EXPECT_EQ(screen.rowText(23), bottomRow);
  expectRunAt(screen, 23, 1, 2, '#', 4);
  expectTextAt(screen, 23, 3, " Energy = 1230 ", 15);
  expectTextAt(screen, 23, 43, " Safe Teleports = 3 ", 15);
  expectRunAt(screen, 23, 63, 80, '#', 4);
}

}  // namespace
}  // namespace zarnovik
