// Places the player and the level's chasers at the start of every level. Called by the program
// flow once per level; every random value is drawn here in a fixed order so that one seed gives
// one game.
#include "rules/level_setup.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/random_cell.hpp"
#include "rules/chaser_grid.hpp"

namespace zarnovik {

namespace {
constexpr int kChasersAddedPerLevel = 10;
// The interior holds 1638 cells. Level 164 would need 1640 chasers on distinct cells, so the
// count stops at level 163's 1630: at least 8 cells then stay free, and both the placement below
// and the safe landing always find a cell.
constexpr int kMostChasers = 1630;

}  // namespace

void setUpLevel(GameState& state, Console& console) {
  // The player's cell is never compared with a chaser's: a chaser may start on it.
  state.playerColumn = randomColumn(state, console);
  state.playerRow = randomRow(state, console);

  state.chaserCount =
      static_cast<std::int16_t>(std::min(state.chaserCount + kChasersAddedPerLevel, kMostChasers));

  // New tables, not resized ones: the previous level's chasers and wrecks must not survive.
  const auto slots = static_cast<std::size_t>(state.chaserCount) + 1;
  state.chaserColumn.assign(slots, 0);
  state.chaserRow.assign(slots, 0);
  state.chaserStatus.assign(slots, ChaserStatus::Absent);

  // Each draw is judged by one look-up in a grid of the cells placed so far rather than by a
  // pass over every earlier chaser: level 163 makes thousands of draws.
  ChaserGrid placed;
  for (std::size_t chaser = 1; chaser < slots; ++chaser) {
    // A taken cell costs both draws again, column first, so the draw order stays fixed.
    do {
      state.chaserColumn[chaser] = randomColumn(state, console);
      state.chaserRow[chaser] = randomRow(state, console);
    } while (placed.isHeld(chaserPosition(state, chaser)));
    placed.add(chaserPosition(state, chaser));
    state.chaserStatus[chaser] = ChaserStatus::Active;
  }
}

}  // namespace zarnovik
