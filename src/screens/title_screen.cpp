#include "screens/title_screen.hpp"

namespace zarnovik {

void loadTitlePicture(GameState& /*state*/) {}
void drawTitleScreen(const GameState& /*state*/, Console& /*console*/) {}

}  // namespace zarnovik
