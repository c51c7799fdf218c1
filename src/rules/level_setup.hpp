// Places the player and the level's chasers at the start of every level.
#pragma once

#include "console/console.hpp"
#include "core/game_state.hpp"

namespace zarnovik {

void setUpLevel(GameState& state, Console& console);

}  // namespace zarnovik
