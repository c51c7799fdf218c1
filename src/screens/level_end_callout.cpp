#include "screens/level_end_callout.hpp"

namespace zarnovik {

void drawLevelEndCallout(GameState& /*state*/, Console& /*console*/) {}

}  // namespace zarnovik
