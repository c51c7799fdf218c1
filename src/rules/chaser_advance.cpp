// The second and third steps of every turn: the chasers' step toward the player and the safe
// landing. Called by the program flow in this order, after the player's command.
#include "rules/chaser_advance.hpp"

#include <cstddef>
#include <cstdint>

#include "core/random_cell.hpp"
#include "rules/chaser_grid.hpp"

namespace zarnovik {

namespace {

// +1, 0 or -1: one unit toward the target. Taking the two tests of the rule one after the
// other gives the same, since the second sees the coordinate as the first left it and so fires
// only when the first did not.
int stepToward(int from, int to) {
  return static_cast<int>(from < to) - static_cast<int>(from > to);
}

}  // namespace

void advanceChasers(GameState& state) {
  const auto count = static_cast<std::size_t>(state.chaserCount);
  const int playerColumn = state.playerColumn;
  const int playerRow = state.playerRow;
  std::int16_t* columns = state.chaserColumn.data();
  std::int16_t* rows = state.chaserRow.data();
  const ChaserStatus* statuses = state.chaserStatus.data();
  // Without a branch per chaser, so that the loop runs as straight vector code: a wreck moves by
  // zero. No chaser's step depends on another's, so the order of the slots does not matter here.
  for (std::size_t chaser = 1; chaser <= count; ++chaser) {
    const int moves = static_cast<int>(statuses[chaser] == ChaserStatus::Active);
    const int column = columns[chaser];
    const int row = rows[chaser];
    columns[chaser] = static_cast<std::int16_t>(column + moves * stepToward(column, playerColumn));
    rows[chaser] = static_cast<std::int16_t>(row + moves * stepToward(row, playerRow));
  }
}

void landSafeTeleport(GameState& state, Console& console) {
  if (state.safeTeleportRequested != 1) return;
  // The level setup never places more than 1630 chasers on 1638 interior cells, so a free cell
  // always exists and the draws end; near that limit they take hundreds, each judged in one
  // look-up. The flag stays set; the next turn's command clears it.
  ChaserGrid held;
  held.addChasers(state, static_cast<std::size_t>(state.chaserCount));
  do {
    state.playerColumn = randomColumn(state, console);
    state.playerRow = randomRow(state, console);
  } while (held.isHeld(playerPosition(state)));
}

}  // namespace zarnovik
