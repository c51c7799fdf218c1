// The literal board renderer: for each of the 1840 cells a scan of every chaser slot, the highest
// matching slot deciding, then one locate, at most two setColor and one printLine.
#include "literal_board.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "screens/palette.hpp"

namespace zarnovik::reference {

namespace {

std::size_t at(int index) {
  return static_cast<std::size_t>(index);
}

struct ChaserLook {
  int color;
  std::string_view glyph;
};

// Indexed by cell code modulo 5, where an active chaser's code is its slot plus 2. Slot 1 has code
// 3 and shows "K", slot 3 has code 5 and wraps to the first entry.
constexpr std::array<ChaserLook, 5> kChaserLooks = {{
    {kLightMagenta, "M"},
    {kYellow, "M"},
    {kCyan, "S"},
    {kLightRed, "K"},
    {kMagenta, "H"},
}};

bool isBorderCell(const GameState& state, int row, int column) {
  return column == 1 || column == state.boardWidth || row == 1 || row == state.boardHeight;
}

// The scan runs on after a match, so a later slot overwrites an earlier one. Stopping at the first
// match would let the lowest slot show instead.
std::int16_t findCellCode(const GameState& state, int row, int column) {
  std::int16_t cellCode = 0;
  for (int k = 1; k <= state.chaserCount; ++k) {
    if (state.chaserColumn[at(k)] == column && state.chaserRow[at(k)] == row) {
      cellCode = static_cast<std::int16_t>(state.chaserStatus[at(k)]);
      // Codes of active chasers start at 3 (slot 1), which keeps them apart from code 2, painted
      // as a wreck.
      if (state.chaserStatus[at(k)] == ChaserStatus::Active) cellCode = static_cast<std::int16_t>(k + 2);
    }
  }
  return cellCode;
}

}  // namespace

void drawBoard(const GameState& state, Console& console) {
  const bool caught = state.playState == PlayState::Caught;
  for (int row = 1; row <= state.boardHeight; ++row) {
    for (int column = 1; column <= state.boardWidth; ++column) {
      const std::int16_t cellCode = findCellCode(state, row, column);
      console.locate(row, column);
      // The order of the branches decides what shows on a shared cell: border before player,
      // player before chaser or wreck.
      if (isBorderCell(state, row, column)) {
        console.setColor(kWhite);
        if (caught) console.setColor(kRed);
        console.printLine("#");
      } else if (column == state.playerColumn && row == state.playerRow) {
        console.setColor(kWhite);
        console.printLine("Q");
      } else if (cellCode >= 3) {
        const ChaserLook& look = kChaserLooks[at(cellCode % 5)];
        console.setColor(look.color);
        if (caught) console.setColor(kRed);
        console.printLine(look.glyph);
      } else if (cellCode == 2) {
        console.setColor(kBrown);
        console.printLine("@");
      } else {
        // No setColor here, so a blank takes the colour left by the cell painted before it.
        // Setting one would change the stored cell colours that the tests compare.
        console.printLine(" ");
      }
    }
  }
}

}  // namespace zarnovik::reference
