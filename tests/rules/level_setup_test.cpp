// Level setup: the player's cell, the growing chaser count, fresh tables and distinct chaser
// cells drawn in a fixed order.
#include "rules/level_setup.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "headless/headless_console.hpp"
#include "rules_fixture.hpp"

namespace zarnovik {
namespace {

using tests::isInterior;
using tests::kSentinel;
using tests::makeBoard;
using tests::rndForColumn;
using tests::rndForRow;

// Every slot 1..chaserCount active, interior and on a cell of its own; slot 0 untouched.
void expectFreshTables(const GameState& state, int chaserCount) {
  ASSERT_EQ(state.chaserCount, chaserCount);
  const auto slots = static_cast<std::size_t>(chaserCount) + 1;
  ASSERT_EQ(state.chaserColumn.size(), slots);
  ASSERT_EQ(state.chaserRow.size(), slots);
  ASSERT_EQ(state.chaserStatus.size(), slots);
  EXPECT_EQ(state.chaserColumn[0], 0);
  EXPECT_EQ(state.chaserRow[0], 0);
  EXPECT_EQ(state.chaserStatus[0], ChaserStatus::Absent);
  for (std::size_t slot = 1; slot < slots; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(state.chaserStatus[slot], ChaserStatus::Active);
    EXPECT_TRUE(isInterior(state.chaserColumn[slot], state.chaserRow[slot]));
  }
  EXPECT_EQ(tests::chaserCells(state).size(), slots - 1) << "two chasers share a cell";
  EXPECT_TRUE(isInterior(state.playerColumn, state.playerRow));
}

TEST(LevelSetupTest, FirstLevelHasTenActiveChasersOnDistinctInteriorCells) {
  HeadlessConsole console(7);
  GameState state = makeBoard(0, 0);
  setUpLevel(state, console);
  expectFreshTables(state, 10);
}

TEST(LevelSetupTest, NextLevelReplacesTheWrecksAndKeepsEverythingElse) {
  HeadlessConsole console(11);
  GameState state = makeBoard();
  setUpLevel(state, console);
  // Level 1 cleared: every chaser wrecked on one cell.
  for (std::size_t slot = 1; slot <= 10; ++slot) {
    state.chaserColumn[slot] = 5;
    state.chaserRow[slot] = 5;
    state.chaserStatus[slot] = ChaserStatus::Wreck;
  }
  state.energy = 100;
  state.safeTeleports = 3;
  state.playState = PlayState::Cleared;
  state.holdFrames = 60;
  state.lastKey = "6";
  state.safeTeleportRequested = 1;

  setUpLevel(state, console);

  expectFreshTables(state, 20);
  EXPECT_EQ(state.energy, 100);
  EXPECT_EQ(state.safeTeleports, 3);
  EXPECT_EQ(state.playState, PlayState::Cleared);
  EXPECT_EQ(state.holdFrames, 60);
  EXPECT_EQ(state.lastKey, "6");
  EXPECT_EQ(state.safeTeleportRequested, 1);
}

TEST(LevelSetupTest, DrawsPlayerThenEachChaserColumnFirstAndRedrawsBothOnATakenCell) {
  struct Draw {
    int column;
    int row;
  };
  // Player, then chasers 1..10 attempt by attempt.
  const std::vector<Draw> draws = {
      {30, 12},  // player
      {10, 5},   // chaser 1
      {10, 5},   // chaser 2, taken by chaser 1: both values drawn again
      {10, 6},   // chaser 2, same column only: accepted
      {30, 12},  // chaser 3, on the player's cell: accepted
      {10, 6},   // chaser 4, taken by chaser 2
      {10, 5},   // chaser 4, taken by chaser 1
      {5, 10},   // chaser 4, the swap of an earlier cell: accepted
      {79, 22}, {2, 2}, {2, 22}, {79, 2}, {40, 12}, {41, 12},  // chasers 5..10
  };
  std::vector<double> values;
  for (const Draw& draw : draws) {
    values.push_back(rndForColumn(draw.column));
    values.push_back(rndForRow(draw.row));
  }
  values.push_back(kSentinel);
  HeadlessConsole console;
  console.scriptRandom(values);
  GameState state = makeBoard(0, 0);

  setUpLevel(state, console);

  EXPECT_EQ(state.playerColumn, 30);
  EXPECT_EQ(state.playerRow, 12);
  const std::vector<Draw> expected = {{10, 5}, {10, 6}, {30, 12}, {5, 10},  {79, 22},
                                      {2, 2},  {2, 22}, {79, 2},  {40, 12}, {41, 12}};
  ASSERT_EQ(state.chaserCount, 10);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(state.chaserColumn[i + 1], expected[i].column);
    EXPECT_EQ(state.chaserRow[i + 1], expected[i].row);
    EXPECT_EQ(state.chaserStatus[i + 1], ChaserStatus::Active);
  }
  EXPECT_EQ(console.rnd(), kSentinel) << "setup took a different number of values";
}

TEST(LevelSetupTest, ChaserMayStartOnThePlayersCell) {
  HeadlessConsole console;
  console.scriptRandom({rndForColumn(20), rndForRow(8), rndForColumn(20), rndForRow(8)});
  GameState state = makeBoard(0, 0);
  setUpLevel(state, console);
  EXPECT_EQ(state.chaserColumn[1], state.playerColumn);
  EXPECT_EQ(state.chaserRow[1], state.playerRow);
  EXPECT_EQ(state.chaserStatus[1], ChaserStatus::Active);
}

// Level 163 fills all but 8 interior cells; the count then stays there so that setup still ends.
TEST(LevelSetupTest, CountStopsAtSixteenThirtyAndLaterLevelsStillEnd) {
  HeadlessConsole console(163);
  GameState state = makeBoard();
  state.chaserCount = 1620;  // level 162 just cleared
  for (int level = 163; level <= 165; ++level) {
    SCOPED_TRACE(level);
    setUpLevel(state, console);
    expectFreshTables(state, 1630);
  }
}

}  // namespace
}  // namespace zarnovik
