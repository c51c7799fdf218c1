// The chasers' step toward the player and the safe landing that follows it.
#include "rules/chaser_advance.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/headless_console.hpp"
#include "rules/collisions.hpp"
#include "rules/player_commands.hpp"
#include "rules_fixture.hpp"

namespace zarnovik {
namespace {

using tests::Chaser;
using tests::kSentinel;
using tests::makeBoard;
using tests::placeChasers;
using tests::rndForColumn;
using tests::rndForRow;

TEST(ChaserAdvanceTest, EachCoordinateMovesOneTowardThePlayer) {
  struct Case {
    const char* what;
    std::int16_t column, row;
    std::int16_t playerColumn, playerRow;
    int endColumn, endRow;
  };
  const Case cases[] = {
      {"diagonal down right", 10, 5, 12, 9, 11, 6},
      {"diagonal up left", 50, 20, 40, 10, 49, 19},
      {"diagonal up right", 30, 20, 40, 10, 31, 19},
      {"diagonal down left", 50, 3, 40, 10, 49, 4},
      {"same row, from the left", 5, 10, 40, 10, 6, 10},
      {"same row, from the right", 79, 10, 40, 10, 78, 10},
      {"same column, from above", 40, 2, 40, 10, 40, 3},
      {"same column, from below", 40, 22, 40, 10, 40, 21},
      {"on the player's cell", 40, 10, 40, 10, 40, 10},
      {"next to the player, straight", 41, 10, 40, 10, 40, 10},
      {"next to the player, diagonal", 39, 11, 40, 10, 40, 10},
      {"next to the player, above", 40, 9, 40, 10, 40, 10},
  };
  // Chasers are stepped four at a time and the rest one by one: the chaser under test takes each
  // of the first four slots and the fifth, beside wrecks, which stay.
  constexpr std::size_t kSlots = 5;
  const Chaser wreck{3, 3, ChaserStatus::Wreck};
  for (const Case& c : cases) {
    for (std::size_t slot = 1; slot <= kSlots; ++slot) {
      SCOPED_TRACE(std::string(c.what) + ", slot " + std::to_string(slot));
      GameState state = makeBoard(c.playerColumn, c.playerRow);
      std::vector<Chaser> chasers(kSlots, wreck);
      chasers[slot - 1] = {c.column, c.row};
      placeChasers(state, chasers);
      advanceChasers(state);
      for (std::size_t other = 1; other <= kSlots; ++other) {
        EXPECT_EQ(state.chaserColumn[other], other == slot ? c.endColumn : wreck.column);
        EXPECT_EQ(state.chaserRow[other], other == slot ? c.endRow : wreck.row);
      }
    }
  }
}

// The step only moves chasers. Two may end on the player's cell and one on a wreck, and sorting
// that out is left to resolveCollisions.
TEST(ChaserAdvanceTest, ChasersOnBothSidesMeetOnThePlayersCellAndWrecksStay) {
  GameState state = makeBoard(10, 10);
  placeChasers(state,
               {{9, 10}, {11, 10}, {20, 20, ChaserStatus::Wreck}, {12, 12}, {11, 11, ChaserStatus::Wreck}});
  advanceChasers(state);
  // Cells after the step, in slot order. The fourth chaser goes from (12, 12) to (11, 11), where
  // the fifth, a wreck, already lies. Only the coordinates are compared below, so the statuses
  // defaulted here do not matter.
  const std::vector<Chaser> expected = {{10, 10}, {10, 10}, {20, 20}, {11, 11}, {11, 11}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(state.chaserColumn[i + 1], expected[i].column);
    EXPECT_EQ(state.chaserRow[i + 1], expected[i].row);
  }
  // Slot 0 belongs to no chaser. A loop that started there would pull its zeros towards the
  // player.
  EXPECT_EQ(state.chaserColumn[0], 0);
  EXPECT_EQ(state.chaserRow[0], 0);
}

TEST(SafeLandingTest, NothingHappensWithoutARequest) {
  HeadlessConsole console;
  // The sentinel is the first value in the script, so reading it back at the end shows that the
  // landing drew nothing.
  console.scriptRandom({kSentinel});
  GameState state = makeBoard(40, 12);
  placeChasers(state, {{5, 5}});
  landSafeTeleport(state, console);
  EXPECT_EQ(state.playerColumn, 40);
  EXPECT_EQ(state.playerRow, 12);
  EXPECT_EQ(console.rnd(), kSentinel);
}

TEST(SafeLandingTest, RedrawsPastChasersAndWrecksAndIsNeverCaught) {
  HeadlessConsole console;
  // Values are used in pairs, column then row, so the landing tries (10, 5), then (20, 6), then
  // (10, 6). The last one shares its column with the active chaser and its row with the wrecks,
  // which shows that both coordinates must match for a cell to count as held.
  console.scriptRandom({
      rndForColumn(10),
      rndForRow(5),  // an active chaser
      rndForColumn(20),
      rndForRow(6),  // a wreck
      rndForColumn(10),
      rndForRow(6),  // free: shares only a column with one, a row with the other
      kSentinel,
  });
  GameState state = makeBoard(40, 12);
  // Two wrecked slots share (20, 6), as a pile-up leaves them.
  placeChasers(state, {{10, 5}, {20, 6, ChaserStatus::Wreck}, {20, 6, ChaserStatus::Wreck}});
  state.safeTeleportRequested = 1;
  landSafeTeleport(state, console);
  EXPECT_EQ(state.playerColumn, 10);
  EXPECT_EQ(state.playerRow, 6);
  EXPECT_EQ(state.safeTeleportRequested, 1) << "the next turn's command clears the request";
  // Exactly three pairs were drawn: a fourth would have used up the sentinel.
  EXPECT_EQ(console.rnd(), kSentinel);
}

// The whole turn of "+": the chasers go for the cell the player leaves, and the first landing
// draw hits that very cell, now held by a chaser.
TEST(SafeLandingTest, TurnOfPlusLandsAfterTheStepAndTheCaughtTestStaysSilent) {
  HeadlessConsole console;
  // The first pair is the player's old cell (40, 12), which must be rejected; the second is (41,
  // 12), right beside the chaser but free.
  console.scriptRandom({rndForColumn(40), rndForRow(12), rndForColumn(41), rndForRow(12), kSentinel});
  GameState state = makeBoard(40, 12);
  state.safeTeleports = 1;
  // The first chaser steps from (41, 13) to (40, 12). The other two move to (59, 19) and (61, 19)
  // without meeting, so the level is not cleared and the state can stay Playing.
  placeChasers(state, {{41, 13}, {60, 20}, {62, 20}});
  state.lastKey = "+";

  applyPlayerCommand(state, console);
  advanceChasers(state);
  ASSERT_EQ(state.chaserColumn[1], 40);
  ASSERT_EQ(state.chaserRow[1], 12);
  // Must follow advanceChasers: before the step no chaser held (40, 12), and the first draw would
  // have been accepted.
  landSafeTeleport(state, console);
  resolveCollisions(state);

  EXPECT_EQ(state.playerColumn, 41);
  EXPECT_EQ(state.playerRow, 12);
  // Neither caught, as the player is on (41, 12) and the nearest chaser on (40, 12), nor cleared,
  // as all three chasers are still active.
  EXPECT_EQ(state.playState, PlayState::Playing);
  EXPECT_EQ(state.safeTeleports, 0);
  EXPECT_EQ(console.rnd(), kSentinel);
}

}  // namespace
}  // namespace zarnovik
