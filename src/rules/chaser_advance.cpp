#include "rules/chaser_advance.hpp"

namespace zarnovik {

void advanceChasers(GameState& /*state*/) {}
void landSafeTeleport(GameState& /*state*/, Console& /*console*/) {}

}  // namespace zarnovik
