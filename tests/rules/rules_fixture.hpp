// Helpers shared by the rules tests: a board of the game's size, chaser tables laid out by hand,
// and rnd values that make randomColumn and randomRow give a chosen cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "core/game_state.hpp"

namespace zarnovik::testing {

struct Chaser {
  std::int16_t column;
  std::int16_t row;
  ChaserStatus status = ChaserStatus::Active;
};

inline GameState makeBoard(std::int16_t playerColumn = 40, std::int16_t playerRow = 12) {
  GameState state;
  state.boardWidth = 80;
  state.boardHeight = 23;
  state.playerColumn = playerColumn;
  state.playerRow = playerRow;
  state.playState = PlayState::Playing;
  state.chaserColumn.assign(1, 0);
  state.chaserRow.assign(1, 0);
  state.chaserStatus.assign(1, ChaserStatus::Absent);
  return state;
}

// Replaces the tables with slot 0 plus the given chasers, numbered from 1 in order.
inline void placeChasers(GameState& state, const std::vector<Chaser>& chasers) {
  state.chaserCount = static_cast<std::int16_t>(chasers.size());
  state.chaserColumn.assign(1, 0);
  state.chaserRow.assign(1, 0);
  state.chaserStatus.assign(1, ChaserStatus::Absent);
  for (const Chaser& chaser : chasers) {
    state.chaserColumn.push_back(chaser.column);
    state.chaserRow.push_back(chaser.row);
    state.chaserStatus.push_back(chaser.status);
  }
}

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

}  // namespace zarnovik::testing
