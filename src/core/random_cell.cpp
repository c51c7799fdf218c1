#include "core/random_cell.hpp"

#include <cmath>

namespace zarnovik {

namespace {
// r has 24 significant bits, so the product is exact in double and never reaches span.
std::int16_t drawInterior(int span, Console& console) {
  return static_cast<std::int16_t>(2 + static_cast<int>(std::floor(console.rnd() * span)));
}
}  // namespace

std::int16_t randomColumn(const GameState& state, Console& console) {
  return drawInterior(state.boardWidth - 2, console);
}

std::int16_t randomRow(const GameState& state, Console& console) {
  return drawInterior(state.boardHeight - 2, console);
}

}  // namespace zarnovik
