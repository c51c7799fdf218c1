// The board and the status line, painted anew in every frame of a level.
#pragma once

#include "console/console.hpp"
#include "core/game_state.hpp"

namespace zarnovik {

void drawBoard(const GameState& state, Console& console);
void drawStatusLine(const GameState& state, Console& console);

}  // namespace zarnovik
