// Energy over a long game: it carries over from level to level and passes the 16-bit limit
// that a plain score would wrap at during level 26.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "headless/headless_console.hpp"
#include "rules/collisions.hpp"
#include "rules/level_setup.hpp"
#include "rules_fixture.hpp"

namespace zarnovik {
namespace {

TEST(EnergyTest, ClearingLevelsOneToTwentySixGivesThirtyFiveThousandOneHundred) {
  HeadlessConsole console(26);
  GameState state = tests::makeBoard();
  for (int level = 1; level <= 26; ++level) {
    SCOPED_TRACE(level);
    setUpLevel(state, console);
    state.playState = PlayState::Playing;
    // Every chaser of the level ends on one cell, so one scan wrecks them all.
    for (std::size_t slot = 1; slot <= static_cast<std::size_t>(state.chaserCount); ++slot) {
      state.chaserColumn[slot] = 2;
      state.chaserRow[slot] = 2;
    }
    resolveCollisions(state);
    ASSERT_EQ(state.playState, PlayState::Cleared);
    EXPECT_EQ(state.energy, 50 * level * (level + 1));
  }
  EXPECT_EQ(state.energy, 35'100);
  EXPECT_EQ(state.chaserCount, 260);
}

}  // namespace
}  // namespace zarnovik
