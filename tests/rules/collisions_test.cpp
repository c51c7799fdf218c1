// The collision step: the caught test, pile-ups and what they pay, and the level's outcome.
#include "rules/collisions.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "headless/headless_console.hpp"
#include "rules/chaser_advance.hpp"
#include "rules/player_commands.hpp"
#include "rules_fixture.hpp"

namespace zarnovik {
namespace {

using tests::Chaser;
using tests::makeBoard;
using tests::placeChasers;

constexpr auto A = ChaserStatus::Active;
constexpr auto W = ChaserStatus::Wreck;

// Runs the collision step alone on hand-placed chasers, with no movement before it, so the cells
// in the table are the cells compared.
TEST(CollisionsTest, PileUpsPayOncePerChaserAndDecideTheOutcome) {
  struct Case {
    const char* what;
    PlayState before;
    std::int16_t safeTeleportsBefore;
    std::vector<Chaser> chasers;  // the player stands on (40, 12)
    // One entry per chaser in the order placed; entry 0 is checked against slot 1.
    std::vector<ChaserStatus> statusesAfter;
    // Gain over the starting energy of 1000, at 10 for each active chaser that becomes a wreck.
    std::int32_t energyGained;
    std::int16_t safeTeleportsAfter;
    PlayState after;
  };
  // Most cases keep a chaser apart from the pile-up, because a board of nothing but wrecks counts
  // as cleared and would hide the state under test. Safe teleports are paid only while Waiting,
  // one per new wreck up to 10: a stock of 9 and a pair would make 11 and stops at 10. Being
  // caught ends the Waiting state before anything is paid, so that turn earns energy alone. Where
  // a case is both caught and cleared, Cleared wins.
  const Case cases[] = {
      {"a pair while playing pays no safe teleport",
       PlayState::Playing,
       3,
       {{10, 5}, {10, 5}, {30, 7}},
       {W, W, A},
       20,
       3,
       PlayState::Playing},
      {"a pair while waiting fills the stock to 10",
       PlayState::Waiting,
       9,
       {{10, 5}, {10, 5}, {30, 7}},
       {W, W, A},
       20,
       10,
       PlayState::Waiting},
      {"a pair while waiting with a full stock",
       PlayState::Waiting,
       10,
       {{10, 5}, {10, 5}, {30, 7}},
       {W, W, A},
       20,
       10,
       PlayState::Waiting},
      {"a pair while waiting with room in the stock",
       PlayState::Waiting,
       4,
       {{30, 7}, {10, 5}, {10, 5}},
       {A, W, W},
       20,
       6,
       PlayState::Waiting},
      {"three on one cell pay 30",
       PlayState::Playing,
       0,
       {{10, 5}, {30, 7}, {10, 5}, {10, 5}},
       {W, A, W, W},
       30,
       0,
       PlayState::Playing},
      {"three on one cell while waiting",
       PlayState::Waiting,
       8,
       {{10, 5}, {10, 5}, {10, 5}, {30, 7}},
       {W, W, W, A},
       30,
       10,
       PlayState::Waiting},
      {"an active chaser on an old wreck pays only for itself",
       PlayState::Playing,
       0,
       {{10, 5, W}, {30, 7}, {10, 5}},
       {W, A, W},
       10,
       0,
       PlayState::Playing},
      {"wrecks that already share a cell pay nothing",
       PlayState::Waiting,
       2,
       {{10, 5, W}, {10, 5, W}, {30, 7}},
       {W, W, A},
       0,
       2,
       PlayState::Waiting},
      {"chasers sharing only a row or a column stay active",
       PlayState::Playing,
       0,
       {{10, 5}, {10, 6}, {11, 5}},
       {A, A, A},
       0,
       0,
       PlayState::Playing},
      {"an active chaser on the player catches",
       PlayState::Playing,
       0,
       {{40, 12}, {30, 7}},
       {A, A},
       0,
       0,
       PlayState::Caught},
      {"a wreck on the player catches",
       PlayState::Waiting,
       0,
       {{30, 7}, {40, 12, W}, {31, 7}},
       {A, W, A},
       0,
       0,
       PlayState::Caught},
      {"a caught waiting turn pays energy but no safe teleport",
       PlayState::Waiting,
       5,
       {{40, 12}, {10, 5}, {10, 5}},
       {A, W, W},
       20,
       5,
       PlayState::Caught},
      {"two piling up on the player with others left",
       PlayState::Playing,
       0,
       {{40, 12}, {30, 7}, {40, 12}},
       {W, A, W},
       20,
       0,
       PlayState::Caught},
      {"the last two piling up on the player clear the level",
       PlayState::Playing,
       0,
       {{10, 5, W}, {40, 12}, {40, 12}},
       {W, W, W},
       20,
       0,
       PlayState::Cleared},
      {"the last two piling up while waiting, not caught",
       PlayState::Waiting,
       1,
       {{10, 5, W}, {30, 7}, {30, 7}},
       {W, W, W},
       20,
       3,
       PlayState::Cleared},
      {"a table of wrecks is cleared without a pile-up",
       PlayState::Playing,
       0,
       {{10, 5, W}, {30, 7, W}},
       {W, W},
       0,
       0,
       PlayState::Cleared},
      {"an empty table is cleared", PlayState::Playing, 0, {}, {}, 0, 0, PlayState::Cleared},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState state = makeBoard(40, 12);
    state.playState = c.before;
    state.safeTeleports = c.safeTeleportsBefore;
    // Starting away from zero shows that pay is added to the energy already there and does not
    // replace it.
    state.energy = 1000;
    placeChasers(state, c.chasers);
    resolveCollisions(state);
    for (std::size_t i = 0; i < c.statusesAfter.size(); ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(state.chaserStatus[i + 1], c.statusesAfter[i]);
    }
    // Slot 0 must stay Absent, as it is no chaser and takes no part in pile-ups.
    EXPECT_EQ(state.chaserStatus[0], ChaserStatus::Absent);
    EXPECT_EQ(state.energy, 1000 + c.energyGained);
    EXPECT_EQ(state.safeTeleports, c.safeTeleportsAfter);
    EXPECT_EQ(state.playState, c.after);
  }
}

// "0" switches to Waiting before the chasers' step, so the pile-up of that very turn pays.
TEST(CollisionsTest, TurnOfZeroAlreadyPaysSafeTeleports) {
  HeadlessConsole console;
  GameState state = makeBoard(40, 12);
  state.safeTeleports = 6;
  // All three step right to column 21, while rows 11 and 13 close in on row 12. The fourth only
  // reaches (59, 19) and stays active, which keeps the level from being cleared.
  placeChasers(state, {{20, 11}, {20, 12}, {20, 13}, {60, 20}});  // the first three meet on (21, 12)
  state.lastKey = "0";

  applyPlayerCommand(state, console);
  advanceChasers(state);
  landSafeTeleport(state, console);
  resolveCollisions(state);

  EXPECT_EQ(state.playState, PlayState::Waiting);
  // Three new wrecks at 10 each.
  EXPECT_EQ(state.energy, 30);
  // The stock of 6 gains one for each of the three wrecks and stays below the cap of 10, so no
  // part of the pay is lost.
  EXPECT_EQ(state.safeTeleports, 9);
  EXPECT_EQ(state.chaserStatus[4], ChaserStatus::Active);
}

TEST(CollisionsTest, EnergyStopsAtTheTopOfItsRangeInsteadOfWrapping) {
  GameState state = makeBoard(40, 12);
  // With 15 left to the maximum, the first wreck's 10 fits and leaves 5. The second wreck's 10
  // does not, so the energy must stop at the maximum and not turn negative.
  state.energy = std::numeric_limits<std::int32_t>::max() - 15;
  placeChasers(state, {{10, 5}, {10, 5}});
  resolveCollisions(state);
  EXPECT_EQ(state.energy, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace zarnovik
