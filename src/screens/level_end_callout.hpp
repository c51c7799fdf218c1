// The callout beside the player at the end of a level; it also counts the hold's frames.
#pragma once

#include "console/console.hpp"
#include "core/game_state.hpp"

namespace zarnovik {

void drawLevelEndCallout(GameState& state, Console& console);

}  // namespace zarnovik
