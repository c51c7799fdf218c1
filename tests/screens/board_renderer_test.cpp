// The board as a frame paints it: chaser letters and colours by slot, the player over whatever
// caught it, wrecks, the colours of a caught level, blanks in the colour set last, and the
// status texts over the bottom wall.
#include "screens/board_renderer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "screen_fixture.hpp"

namespace zarnovik {
namespace {

using screen_test::ChaserAt;
using screen_test::expectRunAt;
using screen_test::expectTextAt;
using screen_test::fillScreen;
using screen_test::makeGameState;
using screen_test::placeChasers;

class BoardRendererTest : public ::testing::Test {
 protected:
  // Takes the row first, unlike the state, where columns and rows are separate tables. Both count
  // from 1.
  const Cell& cellAt(int row, int column) const { return console.screen().cell(row, column); }

  // Checks rows 1 and 23 over their full width, corners included, then the side walls on rows 2 to
  // 22. It expects "#" along the whole bottom row, so call it before drawStatusLine writes its
  // texts there.
  void expectBorder(int color) const {
    for (int column = 1; column <= 80; ++column) {
      for (const int row : {1, 23}) {
        SCOPED_TRACE(::testing::Message() << "border row " << row << ", column " << column);
        EXPECT_EQ(cellAt(row, column).character, '#');
        EXPECT_EQ(cellAt(row, column).foreground, color);
      }
    }
    for (int row = 2; row <= 22; ++row) {
      for (const int column : {1, 80}) {
        SCOPED_TRACE(::testing::Message() << "border row " << row << ", column " << column);
        EXPECT_EQ(cellAt(row, column).character, '#');
        EXPECT_EQ(cellAt(row, column).foreground, color);
      }
    }
  }

  GameState state = makeGameState();
  HeadlessConsole console;
};

TEST_F(BoardRendererTest, EachSlotDrawsItsLetterInItsColour) {
  std::vector<ChaserAt> chasers;
  // Thirteen chasers stand in row 5 at columns 4, 8, ... 52, clear of each other and of the player
  // in row 12, so each cell shows one slot.
  for (int slot = 1; slot <= 13; ++slot) chasers.push_back({5, 4 * slot, ChaserStatus::Active});
  placeChasers(state, chasers);
  drawBoard(state, console);

  struct Case {
    int slot;
    char glyph;
    int color;
  };
  // Letters and colours repeat every five slots: slot 6 looks like slot 1, slot 10 like slot 5,
  // and slot 13 like slot 3, since (13 - 1) % 5 = (3 - 1) % 5 = 2. Slots 3 and 4 share the letter
  // M and differ in colour alone, so both values have to be compared.
  const Case cases[] = {{1, 'K', 12}, {2, 'H', 5},  {3, 'M', 13}, {4, 'M', 14},
                        {5, 'S', 3},  {6, 'K', 12}, {10, 'S', 3}, {13, 'M', 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "slot " << c.slot);
    EXPECT_EQ(cellAt(5, 4 * c.slot).character, c.glyph);
    EXPECT_EQ(cellAt(5, 4 * c.slot).foreground, c.color);
  }
}

TEST_F(BoardRendererTest, ThePlayerHidesAChaserOrWreckOnItsCell) {
  struct Case {
    const char* name;
    ChaserStatus status;
    PlayState playState;
  };
  // The two caught cases also show that the player keeps colour 15 when the chasers and the wall
  // change to 4.
  const Case cases[] = {{"active chaser", ChaserStatus::Active, PlayState::Playing},
                        {"wreck", ChaserStatus::Wreck, PlayState::Playing},
                        {"caught by a chaser", ChaserStatus::Active, PlayState::Caught},
                        {"caught by a wreck", ChaserStatus::Wreck, PlayState::Caught}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    placeChasers(state, {{state.playerRow, state.playerColumn, c.status}});
    state.playState = c.playState;
    drawBoard(state, console);
    EXPECT_EQ(cellAt(state.playerRow, state.playerColumn).character, 'Q');
    EXPECT_EQ(cellAt(state.playerRow, state.playerColumn).foreground, 15);
  }
}

TEST_F(BoardRendererTest, TheHighestSlotOnACellDecides) {
  struct Case {
    const char* name;
    ChaserStatus lower, higher;
    char glyph;
    int color;
  };
  // The lower chaser is slot 1 and would show as K in 12, the higher is slot 2 and shows as H in
  // 5. With two active chasers the H therefore proves which one was left on top; the status gives
  // neither of them priority.
  const Case cases[] = {{"wreck over a chaser", ChaserStatus::Active, ChaserStatus::Wreck, '@', 6},
                        {"chaser over a wreck", ChaserStatus::Wreck, ChaserStatus::Active, 'H', 5},
                        {"two chasers", ChaserStatus::Active, ChaserStatus::Active, 'H', 5},
                        {"two wrecks", ChaserStatus::Wreck, ChaserStatus::Wreck, '@', 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    placeChasers(state, {{7, 7, c.lower}, {7, 7, c.higher}});
    drawBoard(state, console);
    EXPECT_EQ(cellAt(7, 7).character, c.glyph);
    EXPECT_EQ(cellAt(7, 7).foreground, c.color);
  }
}

TEST_F(BoardRendererTest, OnlyACaughtLevelTurnsTheWallAndTheChasersRed) {
  struct Case {
    const char* name;
    PlayState playState;
    int wallColor;
    int firstChaserColor;
    int thirdChaserColor;
  };
  const Case cases[] = {{"playing", PlayState::Playing, 15, 12, 13},
                        {"waiting", PlayState::Waiting, 15, 12, 13},
                        {"cleared", PlayState::Cleared, 15, 12, 13},
                        {"caught", PlayState::Caught, 4, 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The wrecks take slots 2 and 4, so the chaser at row 20 is slot 3 and must appear as M: a
    // wreck still counts when letters are handed out. The last wreck is in the interior corner,
    // right beside both walls.
    placeChasers(state, {{5, 10, ChaserStatus::Active},
                         {5, 20, ChaserStatus::Wreck},
                         {20, 70, ChaserStatus::Active},
                         {22, 79, ChaserStatus::Wreck}});
    state.playState = c.playState;
    drawBoard(state, console);
    // The border is checked before the status line goes over row 23; afterwards columns 3 to 14
    // and 43 to 62 hold text instead of wall.
    expectBorder(c.wallColor);
    EXPECT_EQ(cellAt(5, 10).character, 'K');
    EXPECT_EQ(cellAt(5, 10).foreground, c.firstChaserColor);
    EXPECT_EQ(cellAt(20, 70).character, 'M');
    EXPECT_EQ(cellAt(20, 70).foreground, c.thirdChaserColor);
    for (const auto& [row, column] : {std::pair{5, 20}, std::pair{22, 79}}) {
      EXPECT_EQ(cellAt(row, column).character, '@');
      EXPECT_EQ(cellAt(row, column).foreground, 6);
    }
    EXPECT_EQ(cellAt(12, 40).character, 'Q');
    EXPECT_EQ(cellAt(12, 40).foreground, 15);

    drawStatusLine(state, console);
    expectTextAt(console.screen(), 23, 3, " Energy = 0 ", 15);
    expectTextAt(console.screen(), 23, 43, " Safe Teleports = 0 ", 15);
    // The energy text is 12 characters long and covers columns 3 to 14, so the wall shows again
    // from 15 to 42. It keeps the wall's colour, 4 on a caught level, while the texts stay at 15.
    expectRunAt(console.screen(), 23, 15, 42, '#', c.wallColor);
  }
}

TEST_F(BoardRendererTest, BlanksTakeTheColourOfTheNearestCellDrawnToTheirLeft) {
  struct Case {
    const char* name;
    PlayState playState;
    int afterWall, afterChaser;
  };
  // A blank has a foreground too, though it can't be seen. On a caught level the wall and the
  // chaser both give 4, but the wreck still gives 6 and the player 15.
  const Case cases[] = {{"playing", PlayState::Playing, 15, 12}, {"caught", PlayState::Caught, 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    placeChasers(state, {{5, 10, ChaserStatus::Active}, {5, 20, ChaserStatus::Wreck}});
    state.playState = c.playState;
    drawBoard(state, console);
    const ScreenBuffer& screen = console.screen();
    // Row 5 has a wall at column 1, a chaser at 10 and a wreck at 20, so the expected blank colour
    // changes twice along the row.
    expectRunAt(screen, 5, 2, 9, ' ', c.afterWall);
    expectRunAt(screen, 5, 11, 19, ' ', c.afterChaser);
    expectRunAt(screen, 5, 21, 79, ' ', 6);
    expectRunAt(screen, 12, 2, 39, ' ', c.afterWall);
    expectRunAt(screen, 12, 41, 79, ' ', 15);
  }
}

TEST_F(BoardRendererTest, EveryBoardCellIsPaintedAndRowsBelowAreLeftAlone) {
  // The marks make a skipped cell visible: a blank that was never painted would still read as x.
  fillScreen(console, 'x', 9);
  placeChasers(state, {{2, 2, ChaserStatus::Active}, {22, 79, ChaserStatus::Wreck}});
  drawBoard(state, console);
  drawStatusLine(state, console);
  const ScreenBuffer& screen = console.screen();
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(screen.rowText(row).find('x'), std::string::npos) << row;
  EXPECT_EQ(screen.rowText(2), "#K" + std::string(77, ' ') + "#");
  EXPECT_EQ(screen.rowText(22), "#" + std::string(77, ' ') + "@#");
  EXPECT_EQ(screen.rowText(24), std::string(80, 'x'));
  EXPECT_EQ(screen.rowText(25), std::string(80, 'x'));
  // Printing the status line leaves the cursor at the start of the next row without touching rows
  // 24 and 25, which still hold their marks.
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(BoardRendererTest, StatusTextsCoverTheirColumnsAndLeaveTheWallAround) {
  struct Case {
    int energy;
    int safeTeleports;
    const char* energyText;
    int energyLastColumn;
    const char* safeText;
    int safeLastColumn;
  };
  // The last column is 3 or 43 plus the text length minus 1. " Energy = 1230 " has 15 characters
  // and ends at 3 + 15 - 1 = 17; " Safe Teleports = 10 " has 21 and ends at 63.
  const Case cases[] = {
      {0, 0, " Energy = 0 ", 14, " Safe Teleports = 0 ", 62},
      {1230, 10, " Energy = 1230 ", 17, " Safe Teleports = 10 ", 63},
      {32760, 0, " Energy = 32760 ", 18, " Safe Teleports = 0 ", 62},
      // Past the 16-bit range the total still shows, without a minus sign.
      {35100, 10, " Energy = 35100 ", 18, " Safe Teleports = 10 ", 63},
      {1638000, 7, " Energy = 1638000 ", 20, " Safe Teleports = 7 ", 62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "energy " << c.energy << ", safe teleports " << c.safeTeleports);
    state.energy = c.energy;
    state.safeTeleports = static_cast<std::int16_t>(c.safeTeleports);
    // The board is drawn again for each case to restore the bottom wall. Otherwise the blank that
    // " Safe Teleports = 10 " leaves in column 63 would remain when the next text ends at 62.
    drawBoard(state, console);
    drawStatusLine(state, console);
    const ScreenBuffer& screen = console.screen();
    expectRunAt(screen, 23, 1, 2, '#', 15);
    expectTextAt(screen, 23, 3, c.energyText, 15);
    expectRunAt(screen, 23, c.energyLastColumn + 1, 42, '#', 15);
    expectTextAt(screen, 23, 43, c.safeText, 15);
    expectRunAt(screen, 23, c.safeLastColumn + 1, 80, '#', 15);
  }
}

}  // namespace
}  // namespace zarnovik
