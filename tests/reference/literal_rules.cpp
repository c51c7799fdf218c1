// The literal rules: level setup with a scan of the earlier chasers per draw, the chasers' step,
// the safe landing with a scan of every slot per draw, and the collision step's pair scan.
#include "literal_rules.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "core/random_cell.hpp"
#include "rules/player_commands.hpp"

namespace zarnovik::reference {

namespace {

constexpr int kChasersAddedPerLevel = 10;
// The interior of an 80 by 23 board has 78 x 21 = 1638 cells, so even with this many chasers on
// separate cells 8 stay free for the redraw loops to find.
constexpr int kMostChasers = 1630;
constexpr std::int64_t kEnergyPerWreck = 10;
constexpr std::int16_t kMostSafeTeleports = 10;

// Looks at slots 1 to lastSlot whatever their status, so a wreck holds its cell just as an active
// chaser does. With lastSlot 0 the answer is false.
bool isCellHeldByChaser(const GameState& state, std::size_t lastSlot, std::int16_t column, std::int16_t row) {
  for (std::size_t slot = 1; slot <= lastSlot; ++slot) {
    if (state.chaserColumn[slot] == column && state.chaserRow[slot] == row) return true;
  }
  return false;
}

void payForWreck(GameState& state) {
  // kEnergyPerWreck is 64 bits wide, so the sum cannot overflow before it is capped: 5 below the
  // 32-bit maximum plus 10 gives the maximum.
  state.energy = static_cast<std::int32_t>(
      std::min(state.energy + kEnergyPerWreck, std::int64_t{std::numeric_limits<std::int32_t>::max()}));
  // resolveCollisions sets Caught before it pays, so a caught turn no longer counts as Waiting and
  // earns no safe teleports.
  if (state.playState == PlayState::Waiting) {
    ++state.safeTeleports;
    if (state.safeTeleports > kMostSafeTeleports) state.safeTeleports = kMostSafeTeleports;
  }
}

bool isSameCell(const GameState& state, std::size_t first, std::size_t second) {
  return state.chaserColumn[first] == state.chaserColumn[second] &&
         state.chaserRow[first] == state.chaserRow[second];
}

}  // namespace

void setUpLevel(GameState& state, Console& console) {
  // Column is drawn before row here and in the loops below. Swapping them would give other cells
  // from the same random values.
  state.playerColumn = randomColumn(state, console);
  state.playerRow = randomRow(state, console);
  state.chaserCount =
      static_cast<std::int16_t>(std::min(state.chaserCount + kChasersAddedPerLevel, kMostChasers));
  // One slot more than the count, because chasers are numbered from 1 and slot 0 stays unused.
  const auto slots = static_cast<std::size_t>(state.chaserCount) + 1;
  state.chaserColumn.assign(slots, 0);
  state.chaserRow.assign(slots, 0);
  state.chaserStatus.assign(slots, ChaserStatus::Absent);
  for (std::size_t chaser = 1; chaser < slots; ++chaser) {
    do {
      state.chaserColumn[chaser] = randomColumn(state, console);
      // The draw is stored first and then checked against the earlier slots only. Including the
      // chaser's own slot would make every draw look taken and the loop endless.
      state.chaserRow[chaser] = randomRow(state, console);
    } while (isCellHeldByChaser(state, chaser - 1, state.chaserColumn[chaser], state.chaserRow[chaser]));
    state.chaserStatus[chaser] = ChaserStatus::Active;
  }
}

void advanceChasers(GameState& state) {
  const auto count = static_cast<std::size_t>(state.chaserCount);
  for (std::size_t chaser = 1; chaser <= count; ++chaser) {
    if (state.chaserStatus[chaser] != ChaserStatus::Active) continue;
    std::int16_t& column = state.chaserColumn[chaser];
    if (column < state.playerColumn) ++column;
    // Cannot undo the step above, which goes no further than the player's column: from 10 towards
    // 11 the column becomes 11 and neither test holds any more.
    if (column > state.playerColumn) --column;
    std::int16_t& row = state.chaserRow[chaser];
    if (row < state.playerRow) ++row;
    if (row > state.playerRow) --row;
  }
}

void landSafeTeleport(GameState& state, Console& console) {
  if (state.safeTeleportRequested != 1) return;
  const auto count = static_cast<std::size_t>(state.chaserCount);
  do {
    state.playerColumn = randomColumn(state, console);
    state.playerRow = randomRow(state, console);
  } while (isCellHeldByChaser(state, count, state.playerColumn, state.playerRow));
}

void resolveCollisions(GameState& state) {
  const auto count = static_cast<std::size_t>(state.chaserCount);
  for (std::size_t chaser = 1; chaser <= count; ++chaser) {
    // Status is not checked, so a wreck on the player's cell catches too.
    if (state.chaserColumn[chaser] == state.playerColumn && state.chaserRow[chaser] == state.playerRow) {
      state.playState = PlayState::Caught;
    }
  }
  bool allWrecked = true;
  for (std::size_t first = 1; first <= count; ++first) {
    for (std::size_t second = first + 1; second <= count; ++second) {
      if (!isSameCell(state, first, second)) continue;
      // Each chaser pays once, when it turns from active to wreck. For three active chasers on one
      // cell, the first pair pays 20, the pair of first and third pays 10, and the pair of second
      // and third finds two wrecks and pays nothing.
      if (state.chaserStatus[first] == ChaserStatus::Active) payForWreck(state);
      if (state.chaserStatus[second] == ChaserStatus::Active) payForWreck(state);
      state.chaserStatus[first] = ChaserStatus::Wreck;
      state.chaserStatus[second] = ChaserStatus::Wreck;
    }
    // By now the status of this slot is final, since later rounds of the outer loop touch only
    // higher slots.
    if (state.chaserStatus[first] != ChaserStatus::Wreck) allWrecked = false;
  }
  // Comes last, so Cleared replaces Caught when the last chasers pile up on the player. With no
  // chasers allWrecked stays true and the level is cleared.
  if (allWrecked) state.playState = PlayState::Cleared;
}

void runTurn(GameState& state, Console& console) {
  applyPlayerCommand(state, console);
  advanceChasers(state);
  // After the step, so the chasers head for the cell the player leaves, and before the collision
  // step, which must test the cell landed on.
  landSafeTeleport(state, console);
  resolveCollisions(state);
}

}  // namespace zarnovik::reference
