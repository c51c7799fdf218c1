// Which cells the chasers hold. Shared by the level setup, which keeps every new chaser off the
// cells of the earlier ones, the safe landing, which keeps the player off every chaser, and the
// collision step, which finds the cells that two or more slots share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/screen_buffer.hpp"
#include "core/game_state.hpp"

namespace zarnovik {

// True when any slot 1..lastSlot stands on the cell, whatever its status: a wreck holds its
// cell exactly as an active chaser does. One pass over the slots; ChaserGrid answers the same
// question in one look-up for cells on the screen.
inline bool isCellHeldByChaser(const GameState& state, std::size_t lastSlot, std::int16_t column,
                               std::int16_t row) {
  for (std::size_t slot = 1; slot <= lastSlot; ++slot) {
    if (state.chaserColumn[slot] == column && state.chaserRow[slot] == row) return true;
  }
  return false;
}

// Up to this many slots, a pass over the slots costs less than making a ChaserGrid (clearing its
// 2000 cells), so the rules keep to the passes there: level 1's ten chasers never need a grid.
inline constexpr std::size_t kFewChasers = 16;

// How many slots stand on each cell of the 80 x 25 screen, counted up to two, which is all a
// rule asks of a cell: held or not, shared or not. A working value of one step: built from the
// tables inside the function that needs it and dropped when it returns, so nothing can go
// stale. Every board the game plays fits on the screen; a cell off it (only a hand-made state
// can hold one) is not counted here, and the callers answer it by a pass over the slots.
class ChaserGrid {
 public:
  [[nodiscard]] static bool contains(std::int16_t column, std::int16_t row) {
    return static_cast<unsigned>(column - 1) < static_cast<unsigned>(kScreenColumns) &&
           static_cast<unsigned>(row - 1) < static_cast<unsigned>(kScreenRows);
  }

  // The cell must be on the screen. Without a branch: 0 becomes 1, and 1 and 2 become 2.
  void add(std::int16_t column, std::int16_t row) {
    std::uint8_t& count = counts_[index(column, row)];
    count = static_cast<std::uint8_t>(count + (count < 2 ? 1 : 0));
  }
  [[nodiscard]] bool isHeld(std::int16_t column, std::int16_t row) const {
    return counts_[index(column, row)] != 0;
  }
  [[nodiscard]] bool isShared(std::int16_t column, std::int16_t row) const {
    return counts_[index(column, row)] > 1;
  }

  // Adds the cells of slots 1..lastSlot that lie on the screen.
  void addChasers(const GameState& state, std::size_t lastSlot) {
    for (std::size_t slot = 1; slot <= lastSlot; ++slot) {
      const std::int16_t column = state.chaserColumn[slot];
      const std::int16_t row = state.chaserRow[slot];
      if (contains(column, row)) add(column, row);
    }
  }

 private:
  static std::size_t index(std::int16_t column, std::int16_t row) {
    return static_cast<std::size_t>(row * kScreenColumns + column - (kScreenColumns + 1));
  }

  std::array<std::uint8_t, static_cast<std::size_t>(kScreenRows* kScreenColumns)> counts_{};
};

}  // namespace zarnovik
