// Random interior cells. Wherever the game draws a cell it calls randomColumn first and
// randomRow second, one rnd value each, so one seed always gives one game.
#pragma once

#include <cstdint>

#include "console/console.hpp"
#include "core/game_state.hpp"

namespace zarnovik {

// 2 + floor(r * (boardWidth - 2)): 2..79.
std::int16_t randomColumn(const GameState& state, Console& console);
// 2 + floor(r * (boardHeight - 2)): 2..22.
std::int16_t randomRow(const GameState& state, Console& console);

}  // namespace zarnovik
