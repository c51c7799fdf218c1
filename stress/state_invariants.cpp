/*
 * Tests a game state against the rules that must hold at a frame's start, and works out from
 * successive states which level to test it for. The watch first updates its level from the hold
 * and play state, then passes that level on, since the expected number of chasers depends on it.
 * The tests run from the plain counters through the chaser tables to the positions, and the first
 * one that fails supplies the message. The table sizes have to be settled before any chaser is
 * looked up by index. The state is only read; what carries over between frames lives in the watch.
 */
#include "stress/state_invariants.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "flow/program_flow.hpp"

namespace zarnovik {

namespace {

constexpr int kChasersAddedPerLevel = 10;
constexpr int kMostChasers = 1630;
constexpr int kMostSafeTeleports = 10;

std::string cellText(int row, int column) {
  return "(" + std::to_string(row) + ", " + std::to_string(column) + ")";
}

// Rows and columns count from 1 and the outermost ones are wall: on a board of 23 by 80 the
// interior is rows 2 to 22 and columns 2 to 79.
bool isInterior(const GameState& state, int row, int column) {
  return row >= 2 && row <= state.boardHeight - 1 && column >= 2 && column <= state.boardWidth - 1;
}

// Level 1 needs a count of 10 and three tables of 11 slots, as slot 0 stands for no chaser. Level
// 0 needs a count of 0 and empty tables.
std::optional<std::string> findBrokenTables(const GameState& state, int level) {
  const int count = level == 0 ? 0 : expectedChaserCount(level);
  const std::size_t slots = level == 0 ? 0 : static_cast<std::size_t>(count) + 1;
  if (state.chaserCount != count) {
    return "chaserCount is " + std::to_string(state.chaserCount) + ", not " + std::to_string(count);
  }
  if (state.chaserColumn.size() != slots || state.chaserRow.size() != slots ||
      state.chaserStatus.size() != slots) {
    return "chaser tables have " + std::to_string(state.chaserColumn.size()) + ", " +
           std::to_string(state.chaserRow.size()) + " and " + std::to_string(state.chaserStatus.size()) +
           " slots, not chaserCount + 1 = " + std::to_string(slots);
  }
  // The test of slots keeps the empty tables of level 0 from being indexed.
  if (slots > 0 && (state.chaserColumn[0] != 0 || state.chaserRow[0] != 0 ||
                    state.chaserStatus[0] != ChaserStatus::Absent)) {
    return "slot 0 is no longer (0, 0, Absent)";
  }
  return std::nullopt;
}

// Wrecks too: they stand where an active chaser stood. Only active chasers must not share a cell,
// since a pile-up turns every chaser on its cell into a wreck.
std::optional<std::string> findBrokenChaser(const GameState& state) {
  const auto name = [](std::size_t chaser) { return "chaser " + std::to_string(chaser); };
  // One flag per cell, with a spare row and column so that positions counted from 1 index it
  // directly. At 23 by 80 that is 24 * 81 = 1944 flags, and row 2, column 3 is flag 2 * 81 + 3 =
  // 165.
  std::vector<bool> activeHere(static_cast<std::size_t>(state.boardHeight + 1) *
                               static_cast<std::size_t>(state.boardWidth + 1));
  for (std::size_t chaser = 1; chaser < state.chaserStatus.size(); ++chaser) {
    const int row = state.chaserRow[chaser];
    const int column = state.chaserColumn[chaser];
    const ChaserStatus status = state.chaserStatus[chaser];
    if (status != ChaserStatus::Active && status != ChaserStatus::Wreck) {
      return name(chaser) + " is neither active nor a wreck";
    }
    // This has to come before the flag is looked up: a position outside the board could index past
    // the end of activeHere.
    if (!isInterior(state, row, column))
      return name(chaser) + " stands outside the interior at " + cellText(row, column);
    // A wreck neither sets nor tests a flag, so it may share its cell with another wreck or with
    // an active chaser.
    if (status != ChaserStatus::Active) continue;
    const auto cell = static_cast<std::size_t>(row) * static_cast<std::size_t>(state.boardWidth + 1) +
                      static_cast<std::size_t>(column);
    if (activeHere[cell])
      return name(chaser) + " shares " + cellText(row, column) + " with another active chaser";
    activeHere[cell] = true;
  }
  return std::nullopt;
}

}  // namespace

int expectedChaserCount(int level) {
  return std::min(kChasersAddedPerLevel * level, kMostChasers);
}

std::optional<std::string> findBrokenInvariant(const GameState& state, int level) {
  if (state.energy < 0) return "energy is negative: " + std::to_string(state.energy);
  if (state.safeTeleports < 0 || state.safeTeleports > kMostSafeTeleports) {
    return "safeTeleports is " + std::to_string(state.safeTeleports) + ", outside 0..10";
  }
  if (auto broken = findBrokenTables(state, level)) return broken;
  // The player's position is not tested before the first level.
  if (level == 0) return std::nullopt;
  if (!isInterior(state, state.playerRow, state.playerColumn)) {
    return "the player stands outside the interior at " + cellText(state.playerRow, state.playerColumn);
  }
  return findBrokenChaser(state);
}

std::optional<std::string> InvariantWatch::check(const GameState& state) {
  followLevel(state);
  if (auto broken = findBrokenInvariant(state, level_))
    return "level " + std::to_string(level_) + ": " + *broken;
  return std::nullopt;
}

void InvariantWatch::followLevel(const GameState& state) {
  // Before the first level the tables do not exist; the hold is 0 then as well.
  if (state.chaserStatus.empty()) return;
  // Within a level the hold only grows; a new level starts it again from 0. No frame of a
  // cleared level's hold at full length is seen: the next level begins right after it.
  if (level_ == 0 || state.holdFrames < lastHold_) {
    // Uses the play state of the previous frame, as the new level has already replaced the current
    // one. It must be read before it is overwritten below.
    const bool sameGame = level_ > 0 && lastPlayState_ == PlayState::Cleared;
    level_ = sameGame ? level_ + 1 : firstLevel_;
    ++levelsBegun_;
  }
  lastHold_ = state.holdFrames;
  lastPlayState_ = state.playState;
}

}  // namespace zarnovik
