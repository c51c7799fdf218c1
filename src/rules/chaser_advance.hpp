// The second and third steps of every turn: the chasers' step and the safe landing.
#pragma once

#include "console/console.hpp"
#include "core/game_state.hpp"

namespace zarnovik {

void advanceChasers(GameState& state);
void landSafeTeleport(GameState& state, Console& console);

}  // namespace zarnovik
