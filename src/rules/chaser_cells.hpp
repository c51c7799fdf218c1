// Which cells the chasers hold. Shared by the level setup, which keeps every new chaser off the
// cells of the earlier ones, and the safe landing, which keeps the player off every chaser.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/game_state.hpp"

namespace zarnovik {

// True when any slot 1..lastSlot stands on the cell, whatever its status: a wreck holds its
// cell exactly as an active chaser does.
inline bool isCellHeldByChaser(const GameState& state, std::size_t lastSlot, std::int16_t column,
                               std::int16_t row) {
  for (std::size_t slot = 1; slot <= lastSlot; ++slot) {
    if (state.chaserColumn[slot] == column && state.chaserRow[slot] == row) return true;
  }
  return false;
}

}  // namespace zarnovik
