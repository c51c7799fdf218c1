// The first step of every turn: the player's command from the frame's key text.
#pragma once

#include "console/console.hpp"
#include "core/game_state.hpp"

namespace zarnovik {

void applyPlayerCommand(GameState& state, Console& console);

}  // namespace zarnovik
