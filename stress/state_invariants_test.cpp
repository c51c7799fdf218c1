// The invariants catch each way a state can go wrong, and the watch knows the level from the
// frames alone: through cleared levels, a catch and a new game, and past the chaser limit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/program_flow.hpp"
#include "stress/state_invariants.hpp"

namespace zarnovik::testing {
namespace {

// A sound state of the given level: the player in the middle, chasers along the rows from the
// top left corner of the interior, the last one a wreck.
GameState stateOfLevel(int level) {
  GameState state;
  state.boardHeight = 23;
  state.boardWidth = 80;
  state.energy = 40;
  state.safeTeleports = 10;
  state.playerRow = 12;
  state.playerColumn = 40;
  state.chaserCount = static_cast<std::int16_t>(expectedChaserCount(level));
  // One slot more than there are chasers, as slot 0 stays (0, 0, Absent).
  const auto slots = static_cast<std::size_t>(state.chaserCount) + 1;
  state.chaserColumn.assign(slots, 0);
  state.chaserRow.assign(slots, 0);
  state.chaserStatus.assign(slots, ChaserStatus::Absent);
  for (std::size_t chaser = 1; chaser < slots; ++chaser) {
    // The interior is 78 columns wide, so chaser 78 stands at (2, 79) and chaser 79 at (3, 2).
    // Chaser 1630 lands at (22, 71), still inside the last interior row. From 819 chasers on, one
    // stands on the player's cell (12, 40), which the invariants do not compare.
    state.chaserRow[chaser] = static_cast<std::int16_t>(2 + (chaser - 1) / 78);
    state.chaserColumn[chaser] = static_cast<std::int16_t>(2 + (chaser - 1) % 78);
    state.chaserStatus[chaser] = ChaserStatus::Active;
  }
  // Needs a level of at least 1; with no chasers this would overwrite slot 0.
  state.chaserStatus[slots - 1] = ChaserStatus::Wreck;
  state.playState = PlayState::Playing;
  return state;
}

TEST(StateInvariants, TheChaserCountGrowsByTenAndStopsAt1630) {
  // Level 162 is the last below the limit, 163 reaches it exactly, and 164 is the first that is
  // cut, from 1640.
  const std::vector<std::pair<int, int>> cases = {{1, 10},     {2, 20},     {162, 1620},
                                                  {163, 1630}, {164, 1630}, {400, 1630}};
  for (const auto& [level, count] : cases) {
    SCOPED_TRACE(level);
    EXPECT_EQ(expectedChaserCount(level), count);
  }
}

TEST(StateInvariants, SoundStatesPassAtTheStartThePartWayAndPastTheLimit) {
  for (const int level : {1, 2, 163, 170}) {
    SCOPED_TRACE(level);
    EXPECT_EQ(findBrokenInvariant(stateOfLevel(level), level), std::nullopt);
  }
  // The chaser tables stay empty and the player is never placed, which level 0 allows.
  GameState beforeFirstLevel;
  beforeFirstLevel.boardHeight = 23;
  beforeFirstLevel.boardWidth = 80;
  EXPECT_EQ(findBrokenInvariant(beforeFirstLevel, 0), std::nullopt);
}

TEST(StateInvariants, EachBrokenInvariantIsNamed) {
  struct Case {
    std::string name;
    std::function<void(GameState&)> breakIt;
    std::string reported;
  };
  // Each case breaks one thing in a sound level 1 state, since only the first broken invariant is
  // reported. Chaser 10 is the wreck there. Chasers 1 and 2 are both on row 2, so an equal column
  // puts them on one cell. A count of 20 would suit level 2. The shortened table leaves the count
  // at 10, so the check gets as far as the sizes.
  const std::vector<Case> cases = {
      {"player on the top wall", [](GameState& s) { s.playerRow = 1; }, "player"},
      {"player on the right wall", [](GameState& s) { s.playerColumn = 80; }, "player"},
      {"chaser on the bottom wall", [](GameState& s) { s.chaserRow[3] = 23; }, "chaser 3"},
      {"wreck on the left wall", [](GameState& s) { s.chaserColumn[10] = 1; }, "chaser 10"},
      {"two active chasers on one cell", [](GameState& s) { s.chaserColumn[2] = s.chaserColumn[1]; },
       "shares"},
      {"an absent chaser", [](GameState& s) { s.chaserStatus[4] = ChaserStatus::Absent; }, "chaser 4"},
      {"slot 0 moved", [](GameState& s) { s.chaserRow[0] = 5; }, "slot 0"},
      {"slot 0 active", [](GameState& s) { s.chaserStatus[0] = ChaserStatus::Active; }, "slot 0"},
      {"negative energy", [](GameState& s) { s.energy = -1; }, "energy"},
      {"eleven safe teleports", [](GameState& s) { s.safeTeleports = 11; }, "safeTeleports"},
      {"negative safe teleports", [](GameState& s) { s.safeTeleports = -1; }, "safeTeleports"},
      {"count of the wrong level", [](GameState& s) { s.chaserCount = 20; }, "chaserCount"},
      {"a table one slot short", [](GameState& s) { s.chaserRow.pop_back(); }, "tables"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState state = stateOfLevel(1);
    c.breakIt(state);
    const auto broken = findBrokenInvariant(state, 1);
    // Fatal, because the next line dereferences the result.
    ASSERT_TRUE(broken.has_value());
    EXPECT_NE(broken->find(c.reported), std::string::npos) << *broken;
  }
}

TEST(StateInvariants, AWreckMayShareACellWithAnActiveChaser) {
  GameState state = stateOfLevel(1);
  // Chaser 10 is the wreck of level 1; it moves onto active chaser 1 at (2, 2).
  state.chaserColumn[10] = state.chaserColumn[1];
  state.chaserRow[10] = state.chaserRow[1];
  EXPECT_EQ(findBrokenInvariant(state, 1), std::nullopt);
}

// Frames as the program flow shows them: a level's frames, then its hold up to the last frame
// of the level; after a catch the title's frames show the hold at full length.
class WatchTest : public ::testing::Test {
 protected:
  // Feeds the watch one frame of play with the hold at 0, then the hold in the given end state.
  // The next call starts again from 0, and that drop is what the watch takes for a new level.
  void playLevelFrames(int level, PlayState end) {
    GameState state = stateOfLevel(level);
    check(state);
    state.playState = end;
    // Two values stand for the whole hold, since the watch compares only whether it fell.
    for (const int hold : {1, kHoldFrames - 1}) {
      state.holdFrames = static_cast<std::int16_t>(hold);
      check(state);
    }
    state.holdFrames = kHoldFrames;
    if (end == PlayState::Caught) check(state);
  }

  void check(const GameState& state) {
    const auto broken = watch.check(state);
    // The message is evaluated only when the expectation fails, and then broken holds a value to
    // dereference.
    EXPECT_EQ(broken, std::nullopt) << *broken;
  }

  InvariantWatch watch;
};

TEST_F(WatchTest, FollowsClearedLevelsThenANewGameAfterACatch) {
  GameState title;
  title.boardHeight = 23;
  title.boardWidth = 80;
  check(title);
  EXPECT_EQ(watch.level(), 0);
  playLevelFrames(1, PlayState::Cleared);
  playLevelFrames(2, PlayState::Caught);
  EXPECT_EQ(watch.level(), 2);
  // The hold drops after a catch, so the watch returns to level 1. Had it counted on to level 3 it
  // would expect 30 chasers, and the 10 in these frames would fail the check.
  playLevelFrames(1, PlayState::Cleared);
  EXPECT_EQ(watch.level(), 1);
  EXPECT_EQ(watch.levelsBegun(), 3);
}

TEST_F(WatchTest, ALevelWithTheCountOfAnotherIsCaught) {
  playLevelFrames(1, PlayState::Cleared);
  // The drop of the hold after a cleared level makes this level 2, which needs 20 chasers, but the
  // state has 30. The watch is called directly because the fixture's check expects no broken
  // invariant.
  const auto broken = watch.check(stateOfLevel(3));
  ASSERT_TRUE(broken.has_value());
  EXPECT_NE(broken->find("level 2"), std::string::npos) << *broken;
}

TEST(StateInvariantsWatch, GamesStartedPartWayCountOnPastTheLimit) {
  // A watch of its own, as the fixture's begins its games at level 1.
  InvariantWatch watch(163);
  for (const int level : {163, 164, 165}) {
    SCOPED_TRACE(level);
    GameState state = stateOfLevel(level);
    EXPECT_EQ(watch.check(state), std::nullopt);
    // These three levels have 1630 chasers each, so the count could not reveal a wrong level; the
    // number itself has to be compared.
    EXPECT_EQ(watch.level(), level);
    // A cleared state with the hold under way lets the next round, whose hold is 0 again, count as
    // the next level and not as a new game at 163.
    state.playState = PlayState::Cleared;
    state.holdFrames = kHoldFrames - 1;
    EXPECT_EQ(watch.check(state), std::nullopt);
  }
}

}  // namespace
}  // namespace zarnovik::testing
