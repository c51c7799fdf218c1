// Which cells the chasers hold, for the rules that ask it of many cells: the level setup keeps
// every new chaser off the earlier ones, the safe landing keeps the player off every chaser,
// and the collision step finds the cells that two or more slots share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/board.hpp"
#include "core/game_state.hpp"

namespace zarnovik {

// How many slots stand on each cell of the board, counted up to two, which is all a rule asks
// of a cell: held or not, shared or not. A working value of one step, built from the tables
// inside the function that needs it, so it can never go stale. Every slot of a level, and
// every cell asked about, is in the board's interior.
class ChaserGrid {
 public:
  void add(Position at) {
    std::uint8_t& count = counts_[at];
    if (count < 2) ++count;
  }
  // Adds the cells of slots 1..lastSlot, whatever their status: a wreck holds its cell exactly
  // as an active chaser does.
  void addChasers(const GameState& state, std::size_t lastSlot) {
    for (std::size_t slot = 1; slot <= lastSlot; ++slot) add(chaserPosition(state, slot));
  }
  [[nodiscard]] bool isHeld(Position at) const { return counts_[at] != 0; }
  [[nodiscard]] bool isShared(Position at) const { return counts_[at] > 1; }

 private:
  BoardGrid<std::uint8_t> counts_;
};

}  // namespace zarnovik
