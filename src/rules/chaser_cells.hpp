// Which cells the chasers hold, for the rules that ask it of many cells: the level setup keeps
// every new chaser off the earlier ones, the safe landing keeps the player off every chaser,
// and the collision step finds the cells that two or more slots share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/screen_buffer.hpp"
#include "core/game_state.hpp"

namespace zarnovik {

// How many slots stand on each cell of the board, counted up to two, which is all a rule asks
// of a cell: held or not, shared or not. A working value of one step, built from the tables
// inside the function that needs it, so it can never go stale. Sized for the screen, which the
// board always fits: every slot of a level, and every cell asked about, is in its interior.
class ChaserGrid {
 public:
  void add(std::int16_t column, std::int16_t row) {
    std::uint8_t& count = counts_[index(column, row)];
    if (count < 2) ++count;
  }
  // Adds the cells of slots 1..lastSlot, whatever their status: a wreck holds its cell exactly
  // as an active chaser does.
  void addChasers(const GameState& state, std::size_t lastSlot) {
    for (std::size_t slot = 1; slot <= lastSlot; ++slot) add(state.chaserColumn[slot], state.chaserRow[slot]);
  }
  [[nodiscard]] bool isHeld(std::int16_t column, std::int16_t row) const {
    return counts_[index(column, row)] != 0;
  }
  [[nodiscard]] bool isShared(std::int16_t column, std::int16_t row) const {
    return counts_[index(column, row)] > 1;
  }

 private:
  static std::size_t index(std::int16_t column, std::int16_t row) {
    return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
  }

  std::array<std::uint8_t, static_cast<std::size_t>(kScreenRows* kScreenColumns)> counts_{};
};

}  // namespace zarnovik
