// The frame loop's gate and its exits: when a turn runs, and how Esc ends the program.
#include <gtest/gtest.h>

#include "flow/flow_fixture.hpp"

namespace zarnovik::testing {
namespace {

// A chaser far from the player, so a turn is visible as its one step.
const std::vector<Chaser> kOneFarChaser = {{10, 5}};

TEST_F(FlowTest, EscOnTheTitleEndsTheProgramWithoutAGame) {
  console.pressKeyAtFrame(1, kEsc);
  console.pressKeyAtFrame(3, "x");
  EXPECT_EQ(runUntilEnd([&] { runGame(state, console); }), 0);
  EXPECT_EQ(state.chaserCount, 0);
  EXPECT_EQ(console.screen().rowText(25).substr(0, 25), "Press any key to continue");
}

TEST_F(FlowTest, EscInAFrameEndsItBeforeAnyTurnOrDrawing) {
  for (const PlayState playState : {PlayState::Playing, PlayState::Waiting, PlayState::Caught}) {
    SCOPED_TRACE(static_cast<int>(playState));
    HeadlessConsole fresh{7};
    startUp(state, fresh);
    layOutLevel(40, 12, kOneFarChaser, playState);
    if (playState == PlayState::Caught) state.holdFrames = 5;
    fresh.pressKeyAtFrame(1, kEsc);
    fresh.pressKeyAtFrame(1, "8");  // would move the player if a turn ran
    fresh.pressKeyAtFrame(2, "y");
    int status = -1;
    try {
      playLevel(state, fresh);
    } catch (const ProgramEnd& end) {
      status = end.exitStatus();
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(state.playerRow, 12);
    EXPECT_EQ(state.chaserColumn[1], 10);
    EXPECT_EQ(state.holdFrames, playState == PlayState::Caught ? 5 : 0);
    EXPECT_EQ(fresh.screen().rowText(1), std::string(80, ' ')) << "nothing drawn";
  }
}

TEST_F(FlowTest, TheTitlesKeyIsNotSeenByTheLevel) {
  std::int16_t startColumn = 0;
  std::int16_t startRow = 0;
  std::vector<std::int16_t> startChasers;
  console.pressKeyAtFrame(1, "6");
  console.onFrame([&](long frame) {
    if (frame == 2) {  // the level's first frame: the state is as setUpLevel left it
      startColumn = state.playerColumn;
      startRow = state.playerRow;
      startChasers = state.chaserColumn;
    }
    if (frame == 4) {
      console.pressKey(kEsc);
      console.pressKeyAtFrame(5, "x");
    }
  });
  EXPECT_EQ(runUntilEnd([&] { runGame(state, console); }), 0);
  EXPECT_EQ(state.playerColumn, startColumn);
  EXPECT_EQ(state.playerRow, startRow);
  EXPECT_EQ(state.chaserColumn, startChasers);
}

TEST_F(FlowTest, WhilePlayingOnlyAFrameThatReadAKeyRunsATurn) {
  layOutLevel(40, 12, kOneFarChaser);
  std::vector<std::int16_t> chaserColumnAtFrame;
  console.onFrame([&](long frame) {
    chaserColumnAtFrame.push_back(state.chaserColumn[1]);
    if (frame == 3) console.pressKey("5");
    if (frame == 6) {
      console.pressKey(kEsc);
      console.pressKeyAtFrame(7, "x");
    }
  });
  EXPECT_EQ(runUntilEnd([&] { playLevel(state, console); }), 0);
  // Frames 1-3 see the start; the key read in frame 3 moves the chaser once.
  const std::vector<std::int16_t> expected = {10, 10, 10, 11, 11, 11};
  EXPECT_EQ(std::vector<std::int16_t>(chaserColumnAtFrame.begin(), chaserColumnAtFrame.begin() + 6),
            expected);
}

TEST_F(FlowTest, WhileWaitingEveryFrameRunsATurnAndKeysAreIgnored) {
  layOutLevel(40, 12, kOneFarChaser, PlayState::Waiting);
  std::vector<std::int16_t> chaserColumnAtFrame;
  console.onFrame([&](long frame) {
    chaserColumnAtFrame.push_back(state.chaserColumn[1]);
    if (frame == 2) console.pressKey("4");
    if (frame == 5) {
      console.pressKey(kEsc);
      console.pressKeyAtFrame(6, "x");
    }
  });
  EXPECT_EQ(runUntilEnd([&] { playLevel(state, console); }), 0);
  const std::vector<std::int16_t> expected = {10, 11, 12, 13, 14};
  EXPECT_EQ(std::vector<std::int16_t>(chaserColumnAtFrame.begin(), chaserColumnAtFrame.begin() + 5),
            expected);
  EXPECT_EQ(state.playerColumn, 40);
}

TEST(IsEscTest, OnlyTheOneCharacterTextOfCode27) {
  EXPECT_TRUE(isEsc("\x1b"));
  EXPECT_FALSE(isEsc(""));
  EXPECT_FALSE(isEsc(std::string{'\0', '\x1b'}));
  EXPECT_FALSE(isEsc("\x1b["));
  EXPECT_FALSE(isEsc("e"));
}

}  // namespace
}  // namespace zarnovik::testing
