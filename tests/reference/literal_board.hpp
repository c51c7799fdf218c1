// The board renderer in its literal form: every cell's code found by a scan over all chaser slots.
#pragma once

#include "console/console.hpp"
#include "core/game_state.hpp"

namespace zarnovik::reference {

void drawBoard(const GameState& state, Console& console);

}  // namespace zarnovik::reference
