// The second and third steps of every turn: the chasers' step toward the player and the safe
// landing. Called by the program flow in this order, after the player's command.
#include "rules/chaser_advance.hpp"

#include <cstddef>

#include "core/random_cell.hpp"
#include "rules/chaser_cells.hpp"

namespace zarnovik {

void advanceChasers(GameState& state) {
  const auto count = static_cast<std::size_t>(state.chaserCount);
  for (std::size_t chaser = 1; chaser <= count; ++chaser) {
    if (state.chaserStatus[chaser] != ChaserStatus::Active) continue;
    // Each second test sees the coordinate as the first left it, so it can only fire when the
    // first did not: every coordinate moves at most one toward the player's.
    std::int16_t& column = state.chaserColumn[chaser];
    if (column < state.playerColumn) ++column;
    if (column > state.playerColumn) --column;
    std::int16_t& row = state.chaserRow[chaser];
    if (row < state.playerRow) ++row;
    if (row > state.playerRow) --row;
  }
}

void landSafeTeleport(GameState& state, Console& console) {
  if (state.safeTeleportRequested != 1) return;
  // The level setup never places more than 1630 chasers on 1638 interior cells, so a free cell
  // always exists and the draws end. The flag stays set; the next turn's command clears it.
  const auto count = static_cast<std::size_t>(state.chaserCount);
  do {
    state.playerColumn = randomColumn(state, console);
    state.playerRow = randomRow(state, console);
  } while (isCellHeldByChaser(state, count, state.playerColumn, state.playerRow));
}

}  // namespace zarnovik
