// The last step of every turn: the caught test, pile-ups and scoring, the cleared test.
#pragma once

#include "console/console.hpp"
#include "core/game_state.hpp"

namespace zarnovik {

void resolveCollisions(GameState& state);

}  // namespace zarnovik
