// The board: its size, the walled area of the screen the game plays on (rows 1-23 of the
// 80 x 25 screen), and where the game state puts the player and each chaser on it. Start-up
// copies the size into GameState, where the rules and the screens read it; here it sizes the
// grids that hold a value for every cell of the board.
#pragma once

#include <cstddef>

#include "console/grid.hpp"
#include "console/position.hpp"
#include "console/screen_size.hpp"
#include "core/game_state.hpp"

namespace zarnovik {

inline constexpr int kBoardRows = 23;
inline constexpr int kBoardColumns = kScreenColumns;

// A value for every cell of the board.
template <typename T>
using BoardGrid = Grid<T, kBoardRows, kBoardColumns>;

[[nodiscard]] inline Position playerPosition(const GameState& state) {
  return {state.playerRow, state.playerColumn};
}

[[nodiscard]] inline Position chaserPosition(const GameState& state, std::size_t slot) {
  return {state.chaserRow[slot], state.chaserColumn[slot]};
}

}  // namespace zarnovik
