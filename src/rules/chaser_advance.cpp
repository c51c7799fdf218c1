// The second and third steps of every turn: the chasers' step toward the player and the safe
// landing. Called by the program flow in this order, after the player's command.
#include "rules/chaser_advance.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>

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

// Four chasers at a time in 64-bit words, a 16-bit lane each: every coordinate and the player's
// lie in 0..0x7fff, so (a | 0x8000) - b keeps its lane's top bit exactly when a >= b, and no
// lane borrows from the next.
void advanceChasers(GameState& state) {
  const auto count = static_cast<std::size_t>(state.chaserCount);
  std::int16_t* columns = state.chaserColumn.data();
  std::int16_t* rows = state.chaserRow.data();
  const ChaserStatus* statuses = state.chaserStatus.data();
  // Of a status, bit 0 alone tells whether the chaser moves.
  static_assert(static_cast<int>(ChaserStatus::Active) == 1 && static_cast<int>(ChaserStatus::Wreck) == 2 &&
                static_cast<int>(ChaserStatus::Absent) == 0);
  static_assert(sizeof(ChaserStatus) == sizeof(std::int16_t));
  constexpr std::uint64_t kOnes = 0x0001000100010001U;
  constexpr std::uint64_t kTops = 0x8000800080008000U;
  const std::uint64_t playerColumns = kOnes * static_cast<std::uint16_t>(state.playerColumn);
  const std::uint64_t playerRows = kOnes * static_cast<std::uint16_t>(state.playerRow);
  const auto stepped = [](std::uint64_t from, std::uint64_t to, std::uint64_t moves) {
    const std::uint64_t up = ((((to | kTops) - from) >> 15U) & moves);
    const std::uint64_t down = ((((from | kTops) - to) >> 15U) & moves);
    return from + up - down;
  };
  std::size_t chaser = 1;
  for (; chaser + 4 <= count + 1; chaser += 4) {
    std::uint64_t status = 0;
    std::uint64_t column = 0;
    std::uint64_t row = 0;
    std::memcpy(&status, statuses + chaser, sizeof status);
    std::memcpy(&column, columns + chaser, sizeof column);
    std::memcpy(&row, rows + chaser, sizeof row);
    const std::uint64_t moves = status & kOnes;
    column = stepped(column, playerColumns, moves);
    row = stepped(row, playerRows, moves);
    std::memcpy(columns + chaser, &column, sizeof column);
    std::memcpy(rows + chaser, &row, sizeof row);
  }
  for (; chaser <= count; ++chaser) {
    const int moves = static_cast<int>(statuses[chaser] == ChaserStatus::Active);
    const int column = columns[chaser];
    const int row = rows[chaser];
    columns[chaser] = static_cast<std::int16_t>(column + moves * stepToward(column, state.playerColumn));
    rows[chaser] = static_cast<std::int16_t>(row + moves * stepToward(row, state.playerRow));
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
