#include "rules/player_commands.hpp"

namespace zarnovik {

void applyPlayerCommand(GameState& /*state*/, Console& /*console*/) {}

}  // namespace zarnovik
