// What must hold of the game state at the start of every frame, whatever the keys and the
// random draws: the one statement of it that the game fuzz target, the soak and their unit test
// all use. The checks restate the rules independently of the code that keeps them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/game_state.hpp"

namespace zarnovik {

// Chasers in the given level of a game (from 1): ten more each level, until the interior's 1638
// cells could no longer hold them on distinct cells; from level 163 on it stays at 1630.
int expectedChaserCount(int level);

// The first broken invariant of the state during the given level of a game, or nothing. Level 0
// is the time before the first level of the run, when no chaser tables exist yet.
std::optional<std::string> findBrokenInvariant(const GameState& state, int level);

// Follows one run of the program frame by frame and knows which level of which game is on, by
// the signs the program flow gives: a level begins with its hold at 0 after a hold that had
// begun, and it is the next level of the same game after a cleared one, else the first of a
// new game.
class InvariantWatch {
 public:
  // firstLevel: the level that every game of this run begins with (1, unless the run starts
  // its games part-way, as the soak does near the chaser limit).
  explicit InvariantWatch(int firstLevel = 1) : firstLevel_(firstLevel) {}

  // Called at the start of every frame. The first broken invariant, with the level it broke in.
  std::optional<std::string> check(const GameState& state);

  [[nodiscard]] int level() const { return level_; }
  [[nodiscard]] int levelsBegun() const { return levelsBegun_; }

 private:
  void followLevel(const GameState& state);

  int firstLevel_;
  int level_ = 0;
  int levelsBegun_ = 0;
  std::int16_t lastHold_ = 0;
  PlayState lastPlayState_{};
};

}  // namespace zarnovik
