// The callout beside the player at the end of a level: which side, which columns, what it
// covers, and the hold count it keeps.
#include "screens/level_end_callout.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screen_fixture.hpp"
#include "screens/board_renderer.hpp"

namespace zarnovik {
namespace {

using screen_test::expectTextAt;
using screen_test::makeGameState;
using screen_test::placeChasers;

class LevelEndCalloutTest : public ::testing::Test {
 protected:
  GameState state = makeGameState();
  HeadlessConsole console;
};

TEST_F(LevelEndCalloutTest, TextStandsBesideThePlayerAtItsColumns) {
  struct Case {
    PlayState playState;
    int playerColumn;
    const char* text;
    int firstColumn;
  };
  // The side changes between columns 65 and 66 for the 13-character text, and between 69 and 70
  // for the 9-character one. In both, the last text on the right ends at column 78, one short of
  // the interior edge. Columns 2 and 79 cover a player against either wall.
  const Case cases[] = {
      {PlayState::Caught, 65, " < AIEEEEEE!?", 66},  // the last column on the right: 66..78
      {PlayState::Caught, 66, "AIEEEEEE!? > ", 53},  // the first on the left: 53..65
      {PlayState::Caught, 2, " < AIEEEEEE!?", 3},   {PlayState::Caught, 79, "AIEEEEEE!? > ", 66},
      {PlayState::Cleared, 69, " < Yahoo!", 70},  // 70..78
      {PlayState::Cleared, 70, "Yahoo! > ", 61},  // 61..69
      {PlayState::Cleared, 2, " < Yahoo!", 3},      {PlayState::Cleared, 79, "Yahoo! > ", 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.text << " for a player in column " << c.playerColumn);
    state.playerRow = 9;
    state.playerColumn = static_cast<std::int16_t>(c.playerColumn);
    // A wreck beside the player on either side, where a callout covers it.
    std::vector<screen_test::ChaserAt> wrecks = {{9, c.playerColumn - 1, ChaserStatus::Wreck},
                                                 {9, c.playerColumn + 1, ChaserStatus::Wreck}};
    // Beside column 2 or 79 lies the wall, so the wreck that would fall on column 1 or 80 is
    // dropped.
    if (c.playerColumn == 2) wrecks.erase(wrecks.begin());
    if (c.playerColumn == 79) wrecks.pop_back();
    placeChasers(state, wrecks);
    state.playState = c.playState;
    drawBoard(state, console);
    // The row is copied before the callout is drawn, to serve as the reference for the cells the
    // callout must leave alone.
    const std::string boardRow = console.screen().rowText(9);

    drawLevelEndCallout(state, console);
    const ScreenBuffer& screen = console.screen();
    expectTextAt(screen, 9, c.firstColumn, c.text, 15);
    // For the player in column 65 this is 66 + 13 - 1 = 78, so columns 66 to 78 are left out of
    // the comparison. The wreck on the other side, at column 64, is still compared and must
    // survive.
    const int lastColumn = c.firstColumn + static_cast<int>(std::string(c.text).size()) - 1;
    const std::string rowNow = screen.rowText(9);
    for (int column = 1; column <= 80; ++column) {
      if (column >= c.firstColumn && column <= lastColumn) continue;
      EXPECT_EQ(rowNow[static_cast<std::size_t>(column - 1)], boardRow[static_cast<std::size_t>(column - 1)])
          << "column " << column << " outside the callout";
    }
    EXPECT_EQ(screen.cell(9, c.playerColumn).character, 'Q');
  }
}

TEST_F(LevelEndCalloutTest, EachFrameOfAnEndedLevelAddsOneToTheHold) {
  for (const PlayState playState : {PlayState::Caught, PlayState::Cleared}) {
    SCOPED_TRACE(::testing::Message() << "play state " << static_cast<int>(playState));
    state.playState = playState;
    // The count starts again for the second play state; otherwise its first frame would read 61.
    state.holdFrames = 0;
    for (int frame = 1; frame <= 60; ++frame) {
      drawLevelEndCallout(state, console);
      // An assertion inside the loop stops at the first wrong frame, and it also catches a count
      // that jumps but happens to end at 60.
      ASSERT_EQ(state.holdFrames, frame);
    }
  }
}

TEST_F(LevelEndCalloutTest, APlayingOrWaitingLevelDrawsNothingAndHoldsNoFrames) {
  // Neighbours on both sides of the player mean a callout on either side would overwrite
  // something.
  placeChasers(state, {{12, 41, ChaserStatus::Wreck}, {12, 39, ChaserStatus::Active}});
  for (const PlayState playState : {PlayState::Playing, PlayState::Waiting}) {
    SCOPED_TRACE(::testing::Message() << "play state " << static_cast<int>(playState));
    state.playState = playState;
    drawBoard(state, console);
    // This has to be a copy. A reference would follow the console's own buffer, and the
    // comparisons below would then compare it with itself.
    const ScreenBuffer before = console.screen();

    drawLevelEndCallout(state, console);
    EXPECT_EQ(state.holdFrames, 0);
    const ScreenBuffer& after = console.screen();
    EXPECT_EQ(after.revision(), before.revision());
    // Colour and cursor are compared as well, because a call that merely sets one of them could
    // affect what is printed next without changing a cell.
    EXPECT_EQ(after.color(), before.color());
    EXPECT_EQ(after.cursorRow(), before.cursorRow());
    EXPECT_EQ(after.cursorColumn(), before.cursorColumn());
  }
}

}  // namespace
}  // namespace zarnovik
