// The game as a whole on the headless console: the level-end hold, the hand-over to the title
// or the next level, and a seeded game played from the title through clears and a catch.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "flow/flow_fixture.hpp"

namespace zarnovik::tests {
namespace {

// Two chasers that meet at (21, 12) in the next turn, far from the player: the last pile-up.
const std::vector<Chaser> kLastPair = {{20, 11}, {20, 13}};

bool screenShows(const HeadlessConsole& console, int row, const std::string& text) {
  return console.screen().rowText(row).find(text) != std::string::npos;
}

TEST_F(FlowTest, TheCalloutIsHeldForExactlySixtyFramesStartingWithTheTurnThatEndedTheLevel) {
  layOutLevel(60, 12, kLastPair);
  std::vector<std::int16_t> holdAtFrameStart;
  std::vector<bool> calloutAtFrameStart;
  console.onFrame([&](long frame) {
    holdAtFrameStart.push_back(state.holdFrames);
    calloutAtFrameStart.push_back(screenShows(console, 12, "< Yahoo!"));
    if (frame == 2) console.pressKey("5");
  });
  playLevel(state, console);
  EXPECT_EQ(state.playState, PlayState::Cleared);
  EXPECT_EQ(state.holdFrames, 60);
  // Frame 2 ran the turn; frames 2..61 each counted one; the loop ended after frame 61.
  ASSERT_EQ(holdAtFrameStart.size(), 61U);
  for (std::size_t frame = 1; frame <= 61; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(holdAtFrameStart[frame - 1], frame <= 2 ? 0 : static_cast<std::int16_t>(frame - 2));
    EXPECT_EQ(calloutAtFrameStart[frame - 1], frame >= 3);
  }
  EXPECT_TRUE(screenShows(console, 12, "< Yahoo!"));
}

TEST_F(FlowTest, KeysDuringTheHoldAreReadAndDropped) {
  layOutLevel(60, 12, kLastPair);
  console.pressKeyAtFrame(1, "5");
  for (int frame = 2; frame < 20; ++frame) console.pressKeyAtFrame(frame, "4");
  playLevel(state, console);
  EXPECT_EQ(state.playerColumn, 60);
  EXPECT_EQ(console.frames(), 60);
  EXPECT_EQ(console.inkey(), "") << "one key was taken per frame, so none is left";
}

// The first game has earned energy and safe teleports when it is caught: the next starts with none.
TEST_F(FlowTest, AfterACatchTheTitleReturnsAndTheNextGameStartsAfresh) {
  std::vector<std::int16_t> chaserCountAtLevelStart;
  std::vector<std::int32_t> energyAtLevelStart;
  std::vector<std::int16_t> safeTeleportsAtLevelStart;
  PlayState previous{};
  bool titleSeenAfterCatch = false;
  std::string titleRow6;
  console.onFrame([&](long frame) {
    if (frame == 1) titleRow6 = console.screen().rowText(6);
    if (state.playState == PlayState::Playing && previous != PlayState::Playing) {
      chaserCountAtLevelStart.push_back(state.chaserCount);
      energyAtLevelStart.push_back(state.energy);
      safeTeleportsAtLevelStart.push_back(state.safeTeleports);
      if (chaserCountAtLevelStart.size() == 1) {
        state.energy = 40;
        state.safeTeleports = 3;
        // Put a wreck on the player's cell: any key is then a catch.
        state.chaserStatus[1] = ChaserStatus::Wreck;
        state.chaserColumn[1] = state.playerColumn;
        state.chaserRow[1] = state.playerRow;
        console.pressKey("5");
      } else {
        console.pressKey(kEsc);
        console.pressKeyAtFrame(frame + 1, "x");
      }
    }
    if (state.holdFrames == 60 && state.playState == PlayState::Caught) {
      titleSeenAfterCatch = console.screen().rowText(6) == titleRow6;
      console.pressKey("g");
    }
    previous = state.playState;
  });
  console.pressKeyAtFrame(1, "s");
  EXPECT_EQ(runUntilEnd([&] { runGame(state, console); }), 0);
  EXPECT_TRUE(titleSeenAfterCatch);
  EXPECT_EQ(chaserCountAtLevelStart, (std::vector<std::int16_t>{10, 10}));
  EXPECT_EQ(energyAtLevelStart, (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(safeTeleportsAtLevelStart, (std::vector<std::int16_t>{0, 0}));
}

TEST_F(FlowTest, ACatchAndTheLastPileUpInOneTurnLeadToTheNextLevel) {
  startNewGame(state);
  startLevel(state, console);
  // Every chaser on the player's cell or next to it: one turn brings all of them onto it.
  const std::int16_t column = 40;
  const std::int16_t row = 12;
  std::vector<Chaser> chasers;
  for (int dc = -1; dc <= 1; ++dc) {
    for (int dr = -1; dr <= 1; ++dr) {
      chasers.push_back({static_cast<std::int16_t>(column + dc), static_cast<std::int16_t>(row + dr)});
    }
  }
  chasers.push_back({column, row});
  layOutLevel(column, row, chasers);
  state.safeTeleports = 3;
  console.pressKeyAtFrame(1, "5");
  playLevel(state, console);
  EXPECT_EQ(state.playState, PlayState::Cleared);
  EXPECT_EQ(state.energy, 100);
  startLevel(state, console);
  EXPECT_EQ(state.chaserCount, 20);
  EXPECT_EQ(state.energy, 100);
  EXPECT_EQ(state.safeTeleports, 3);
}

// The player's choice for one turn: the move whose outcome is safest one turn ahead.
std::string chooseKey(const GameState& state) {
  static const char* const kMoves[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  std::string best = "*";
  int bestScore = INT_MIN;
  for (const char* key : kMoves) {
    GameState trial = state;
    trial.lastKey = key;
    HeadlessConsole scratch;
    runTurn(trial, scratch);
    if (trial.playState == PlayState::Caught) continue;
    if (trial.playState == PlayState::Cleared) return key;
    int nearest = INT_MAX;
    int active = 0;
    for (int k = 1; k <= trial.chaserCount; ++k) {
      const auto uk = static_cast<std::size_t>(k);
      if (trial.chaserStatus[uk] != ChaserStatus::Active) continue;
      ++active;
      nearest = std::min(nearest, std::max(std::abs(trial.chaserColumn[uk] - trial.playerColumn),
                                           std::abs(trial.chaserRow[uk] - trial.playerRow)));
    }
    const int score = -100 * active + std::min(nearest, 3);
    if (score > bestScore) {
      bestScore = score;
      best = key;
    }
  }
  return best;
}

// The failures the running test has recorded so far.
int countFailures() {
  const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
  int failures = 0;
  for (int part = 0; part < result.total_part_count(); ++part)
    failures += result.GetTestPartResult(part).failed() ? 1 : 0;
  return failures;
}

void expectInvariants(const GameState& state, int level) {
  EXPECT_EQ(state.boardWidth, 80);
  EXPECT_EQ(state.boardHeight, 23);
  EXPECT_GE(state.playerColumn, 2);
  EXPECT_LE(state.playerColumn, 79);
  EXPECT_GE(state.playerRow, 2);
  EXPECT_LE(state.playerRow, 22);
  EXPECT_EQ(state.chaserCount, 10 * level);
  EXPECT_GE(state.safeTeleports, 0);
  EXPECT_LE(state.safeTeleports, 10);
  ASSERT_EQ(state.chaserStatus.size(), static_cast<std::size_t>(state.chaserCount) + 1);
  EXPECT_EQ(state.chaserColumn[0], 0);
  EXPECT_EQ(state.chaserRow[0], 0);
  EXPECT_EQ(state.chaserStatus[0], ChaserStatus::Absent);
  int wrecks = 0;
  for (int k = 1; k <= state.chaserCount; ++k) {
    const auto uk = static_cast<std::size_t>(k);
    EXPECT_GE(state.chaserColumn[uk], 2);
    EXPECT_LE(state.chaserColumn[uk], 79);
    EXPECT_GE(state.chaserRow[uk], 2);
    EXPECT_LE(state.chaserRow[uk], 22);
    EXPECT_NE(state.chaserStatus[uk], ChaserStatus::Absent);
    wrecks += state.chaserStatus[uk] == ChaserStatus::Wreck ? 1 : 0;
  }
  const bool holding = state.playState == PlayState::Caught || state.playState == PlayState::Cleared;
  if (!holding) {
    EXPECT_EQ(state.holdFrames, 0);
  }
  EXPECT_LE(state.holdFrames, 60);
  // Energy counts every wreck of the game: those of the cleared levels before this one too.
  const int earlierWrecks = 10 * (level - 1) * level / 2;
  EXPECT_EQ(state.energy, 10 * (earlierWrecks + wrecks));
}

TEST(SeededGameTest, PlaysFromTheTitleThroughClearedLevelsAndACatch) {
  for (const std::uint64_t seed : {1U, 2U, 3U}) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    HeadlessConsole console{seed};
    GameState state;
    int level = 0;
    int cleared = 0;
    int caught = 0;
    PlayState previous{};
    // Once a frame breaks an invariant, the later frames of the seed are played but not
    // checked: one broken rule would otherwise be reported at every frame that follows.
    long firstBrokenFrame = 0;
    console.setFrameLimit(200'000);
    console.onFrame([&](long frame) {
      if (frame == 1) {
        console.pressKey("s");
        return;
      }
      if (state.playState == PlayState::Playing && previous != PlayState::Playing) ++level;
      if (previous != state.playState) {
        cleared += state.playState == PlayState::Cleared ? 1 : 0;
        caught += state.playState == PlayState::Caught ? 1 : 0;
      }
      previous = state.playState;
      if (firstBrokenFrame == 0) {
        const int failuresBefore = countFailures();
        expectInvariants(state, level);
        if (countFailures() > failuresBefore) {
          firstBrokenFrame = frame;
          ADD_FAILURE() << "frame " << frame << " (level " << level
                        << ") is the seed's first to break an invariant; its later frames are not checked";
        }
      }
      if (caught > 0 && state.holdFrames == 60) {
        console.pressKey("\x1b");
        console.pressKeyAtFrame(frame + 1, "x");
      } else if (state.playState == PlayState::Playing) {
        console.pressKey(chooseKey(state));
      }
    });
    int status = -1;
    try {
      runGame(state, console);
    } catch (const ProgramEnd& end) {
      status = end.exitStatus();
    }
    EXPECT_EQ(status, 0);
    EXPECT_GE(cleared, 1);
    EXPECT_EQ(caught, 1);
  }
}

}  // namespace
}  // namespace zarnovik::tests
