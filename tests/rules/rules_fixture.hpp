// Helpers shared by the rules tests, beside the hand-made boards of support/game_board.hpp: rnd
// values that make randomColumn and randomRow give a chosen cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "core/game_state.hpp"
#include "support/game_board.hpp"

namespace zarnovik::tests {

// The middle of the value range that maps onto the wanted coordinate, clear of rounding edges.
inline double rndForColumn(int column) {
  return (column - 2 + 0.5) / 78.0;
}
inline double rndForRow(int row) {
  return (row - 2 + 0.5) / 21.0;
}

inline bool isInterior(int column, int row) {
  return column >= 2 && column <= 79 && row >= 2 && row <= 22;
}

inline std::set<std::pair<int, int>> chaserCells(const GameState& state) {
  std::set<std::pair<int, int>> cells;
  for (std::size_t slot = 1; slot < state.chaserColumn.size(); ++slot) {
    cells.emplace(state.chaserColumn[slot], state.chaserRow[slot]);
  }
  return cells;
}

// A value no scripted draw uses: reading it back after an operation proves how many values the
// operation took.
inline constexpr double kSentinel = 0.3125;

}  // namespace zarnovik::tests
