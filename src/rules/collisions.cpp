// The last step of every turn: the caught test, pile-ups and their pay, the cleared test.
// Called by the program flow after the safe landing, before the frame is drawn.
#include "rules/collisions.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace zarnovik {

namespace {

constexpr std::int64_t kEnergyPerWreck = 10;
constexpr std::int16_t kMostSafeTeleports = 10;

// Energy is 32 bits so that long games keep counting past 32767; it stops at the top of its
// range rather than wrap.
void payForWreck(GameState& state) {
  state.energy = static_cast<std::int32_t>(
      std::min(state.energy + kEnergyPerWreck, std::int64_t{std::numeric_limits<std::int32_t>::max()}));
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

void resolveCollisions(GameState& state) {
  const auto count = static_cast<std::size_t>(state.chaserCount);

  // A wreck catches as surely as an active chaser, so status is not looked at. Caught is set
  // before the scan on purpose: a caught turn pays no safe teleports.
  for (std::size_t chaser = 1; chaser <= count; ++chaser) {
    if (state.chaserColumn[chaser] == state.playerColumn && state.chaserRow[chaser] == state.playerRow) {
      state.playState = PlayState::Caught;
    }
  }

  bool allWrecked = true;
  for (std::size_t first = 1; first <= count; ++first) {
    for (std::size_t second = first + 1; second <= count; ++second) {
      if (!isSameCell(state, first, second)) continue;
      // Both tested before either changes; a chaser already wrecked earns nothing more.
      if (state.chaserStatus[first] == ChaserStatus::Active) payForWreck(state);
      if (state.chaserStatus[second] == ChaserStatus::Active) payForWreck(state);
      state.chaserStatus[first] = ChaserStatus::Wreck;
      state.chaserStatus[second] = ChaserStatus::Wreck;
    }
    // After the slot's own pairs, so a chaser wrecked in this scan counts as a wreck.
    if (state.chaserStatus[first] != ChaserStatus::Wreck) allWrecked = false;
  }

  // Cleared wins over a Caught set above: the last pile-up on the player's cell clears the level.
  if (allWrecked) state.playState = PlayState::Cleared;
}

}  // namespace zarnovik
