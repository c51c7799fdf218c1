// The title screen: the face picture mirrored across the width, the title and the prompt.
#pragma once

#include "console/console.hpp"
#include "core/game_state.hpp"

namespace zarnovik {

// Fills the picture table from its built-in codes; called once at start-up.
void loadTitlePicture(GameState& state);
void drawTitleScreen(const GameState& state, Console& console);

}  // namespace zarnovik
