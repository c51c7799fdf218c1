#include "rules/collisions.hpp"

namespace zarnovik {

void resolveCollisions(GameState& /*state*/) {}

}  // namespace zarnovik
