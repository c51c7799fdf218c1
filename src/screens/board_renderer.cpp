// The board and the status line, painted anew from the game state in every frame of a level.
// Nothing is remembered between frames: every one of the 1840 cells is written each time,
// blanks included, so whatever the last frame or the title left is always covered.
#include "screens/board_renderer.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/format_integer.hpp"
#include "screens/palette.hpp"

namespace zarnovik {

namespace {

std::size_t at(int index) {
  return static_cast<std::size_t>(index);
}

struct ChaserLook {
  int color;
  std::string_view glyph;
};

// Indexed by cellCode mod 5, that is by slot k + 2: slots 1, 2, 3, 4, 5 draw "K", "H", "M",
// "M", "S". Two remainders share "M" in different colours; there are only four letters.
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

// 0 for no chaser, 2 for a wreck, k + 2 for the active chaser of slot k. Every slot is tested
// and a later match overwrites an earlier one, so the highest slot on the cell decides.
std::int16_t findCellCode(const GameState& state, int row, int column) {
  std::int16_t cellCode = 0;
  for (int k = 1; k <= state.chaserCount; ++k) {
    if (state.chaserColumn[at(k)] == column && state.chaserRow[at(k)] == row) {
      cellCode = static_cast<std::int16_t>(state.chaserStatus[at(k)]);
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
      if (isBorderCell(state, row, column)) {
        console.setColor(kWhite);
        if (caught) console.setColor(kRed);
        console.printLine("#");
      } else if (column == state.playerColumn && row == state.playerRow) {
        // Drawn before the chasers, so a chaser or wreck that caught the player stays hidden.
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
        // No colour call: the blank takes the colour of the last cell drawn to its left, and a
        // blank shows only the background anyway.
        console.printLine(" ");
      }
    }
  }
}

// Written over the bottom wall that drawBoard has just drawn; the wall shows between and after
// the two texts. White whatever the state of the level.
void drawStatusLine(const GameState& state, Console& console) {
  console.locate(state.boardHeight, 3);
  console.setColor(kWhite);
  console.printLine(" Energy =" + formatInteger(state.energy) + " ");
  console.locate(state.boardHeight, 43);
  console.setColor(kWhite);
  console.printLine(" Safe Teleports =" + formatInteger(state.safeTeleports) + " ");
}

}  // namespace zarnovik
