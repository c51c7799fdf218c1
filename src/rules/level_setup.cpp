#include "rules/level_setup.hpp"

namespace zarnovik {

void setUpLevel(GameState& /*state*/, Console& /*console*/) {}

}  // namespace zarnovik
