// The frame loop's gate and its exits: when a turn runs, and how Esc ends the program.
#include <gtest/gtest.h>

#include "flow/flow_fixture.hpp"

namespace zarnovik::tests {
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

// When a turn runs: while Playing only in a frame that read a key, while Waiting in every
// frame, whatever key arrives. The chaser's column, seen at the top of each frame, counts them.
struct TurnGateCase {
  const char* name;
  PlayState playState;
  long keyFrame;  // a key arrives during this frame
  std::string key;
  std::vector<std::int16_t> chaserColumnAtFrame;  // frames 1, 2, ...
  std::int16_t playerColumnAfter;
};

TEST_F(FlowTest, ATurnRunsOnlyWhenThePlayStateLetsIt) {
  const TurnGateCase cases[] = {
      // The key read in frame 3 moves the chaser once, seen from frame 4 on.
      {"playing", PlayState::Playing, 3, "5", {10, 10, 10, 11, 11, 11}, 40},
      // A move key while Waiting neither stops the turns nor moves the player.
      {"waiting", PlayState::Waiting, 2, "4", {10, 11, 12, 13, 14, 15}, 40},
  };
  for (const TurnGateCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessConsole fresh{7};
    startUp(state, fresh);
    layOutLevel(40, 12, kOneFarChaser, c.playState);
    const long frames = static_cast<long>(c.chaserColumnAtFrame.size());
    std::vector<std::int16_t> seen;
    fresh.onFrame([&](long frame) {
      if (frame <= frames) seen.push_back(state.chaserColumn[1]);
      if (frame == c.keyFrame) fresh.pressKey(c.key);
      if (frame == frames) {
        fresh.pressKey(kEsc);
        fresh.pressKeyAtFrame(frames + 1, "x");
      }
    });
    EXPECT_EQ(runUntilEnd([&] { playLevel(state, fresh); }), 0);
    EXPECT_EQ(seen, c.chaserColumnAtFrame);
    EXPECT_EQ(state.playerColumn, c.playerColumnAfter);
  }
}

}  // namespace
}  // namespace zarnovik::tests
