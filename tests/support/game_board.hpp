// A game state laid out by hand for tests: the game's dimensions, the player where the test
// wants it, and chaser tables filled slot by slot. Shared by the tests of every layer.
#pragma once

#include <cstdint>
#include <vector>

#include "core/board.hpp"
#include "core/game_state.hpp"

namespace zarnovik::tests {

struct Chaser {
  std::int16_t column;
  std::int16_t row;
  ChaserStatus status = ChaserStatus::Active;
};

// Board and picture dimensions as start-up sets them, a level in play, no chasers yet.
inline GameState makeBoard(std::int16_t playerColumn = 40, std::int16_t playerRow = 12) {
  GameState state;
  state.boardHeight = kBoardRows;
  state.boardWidth = kBoardColumns;
  state.pictureRows = 22;
  state.pictureColumns = 40;
  state.playerColumn = playerColumn;
  state.playerRow = playerRow;
  state.playState = PlayState::Playing;
  state.chaserColumn.assign(1, 0);
  state.chaserRow.assign(1, 0);
  state.chaserStatus.assign(1, ChaserStatus::Absent);
  return state;
}

// Replaces the tables with slot 0, which stays (0, 0, Absent), plus the given chasers in
// slots 1, 2, ... in order.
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

}  // namespace zarnovik::tests
