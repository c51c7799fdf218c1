// The rules of a turn and of level setup in their literal forms: every cell test a scan over the
// chaser slots, every pile-up a pair of slots. Slow on crowded boards, but plainly the rules as
// written, so the differential tests and the benchmarks hold the fast forms in src/ against them.
#pragma once

#include "console/console.hpp"
#include "core/game_state.hpp"

namespace zarnovik::reference {

void setUpLevel(GameState& state, Console& console);
void advanceChasers(GameState& state);
void landSafeTeleport(GameState& state, Console& console);
void resolveCollisions(GameState& state);
// applyPlayerCommand (which has no slot loop and so no second form), then the three literal steps.
void runTurn(GameState& state, Console& console);

}  // namespace zarnovik::reference
