// The last step of every turn: the caught test, pile-ups and their pay, the cleared test.
// Called by the program flow after the safe landing, before the frame is drawn.
#include "rules/collisions.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "rules/chaser_grid.hpp"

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

}  // namespace

void resolveCollisions(GameState& state) {
  const auto count = static_cast<std::size_t>(state.chaserCount);

  ChaserGrid occupied;
  occupied.addChasers(state, count);
  // A wreck catches as surely as an active chaser, so status is not looked at: any slot on the
  // player's cell. Caught is set before the pays on purpose: a caught turn pays no safe
  // teleports.
  if (occupied.isHeld(playerPosition(state))) state.playState = PlayState::Caught;

  // Slot by slot rather than pair by pair. Whatever the order of the pairs, a slot ends a wreck
  // exactly when another slot shares its cell, and pays once if it was active before; every pay
  // sees the same playState, which nothing changes in between. A slot is settled for good once
  // looked at, so the cleared test can follow it at once.
  bool allWrecked = true;
  for (std::size_t chaser = 1; chaser <= count; ++chaser) {
    ChaserStatus& status = state.chaserStatus[chaser];
    if (occupied.isShared(chaserPosition(state, chaser))) {
      if (status == ChaserStatus::Active) payForWreck(state);
      status = ChaserStatus::Wreck;
    }
    if (status != ChaserStatus::Wreck) allWrecked = false;
  }

  // Cleared wins over a Caught set above: the last pile-up on the player's cell clears the level.
  if (allWrecked) state.playState = PlayState::Cleared;
}

}  // namespace zarnovik
