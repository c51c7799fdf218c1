#include "screens/board_renderer.hpp"

namespace zarnovik {

void drawBoard(const GameState& /*state*/, Console& /*console*/) {}
void drawStatusLine(const GameState& /*state*/, Console& /*console*/) {}

}  // namespace zarnovik
