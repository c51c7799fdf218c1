// The title screen: the face picture painted over rows 1-22, then the title and the prompt.
// Called by the program flow at start-up and after every caught level, over whatever the last
// board left; rows 23-25 are never touched.
#include "screens/title_screen.hpp"

#include <cstddef>
#include <cstdint>

#include "screens/palette.hpp"
#include "screens/title_picture.hpp"

namespace zarnovik {

namespace {

std::size_t at(int index) {
  return static_cast<std::size_t>(index);
}

// Code 3 takes its colour from the screen column, not the picture column, so the two mirrored
// halves of a code-3 run need not match.
void setPictureColor(Console& console, std::int16_t code, int screenColumn) {
  if (code == 1) {
    console.setColor(kLightRed);
  } else if (code == 2) {
    console.setColor(kWhite);
  } else {
    console.setColor(kLightRed);
    if (screenColumn % 10 > 5) console.setColor(kWhite);
  }
}

}  // namespace

void loadTitlePicture(GameState& state) {
  const auto& codes = titlePictureCodes();
  std::size_t next = 0;
  state.titlePicture = {};
  for (int row = 1; row <= state.pictureRows; ++row) {
    for (int column = 1; column <= state.pictureColumns; ++column) {
      state.titlePicture[at(row)][at(column)] = codes[next++];
    }
  }
}

void drawTitleScreen(const GameState& state, Console& console) {
  for (int row = 1; row <= state.pictureRows; ++row) {
    for (int column = 1; column <= state.boardWidth; ++column) {
      console.locate(row, column);
      // 80 - column, not 81 - column: picture column 40 appears once, and screen column 80
      // reads the always-empty column 0.
      const int pictureColumn = column > state.pictureColumns ? state.boardWidth - column : column;
      const std::int16_t code = state.titlePicture[at(row)][at(pictureColumn)];
      if (code > 0) {
        setPictureColor(console, code, column);
        console.printLine("#");
      } else {
        // No colour call: the blank keeps the colour of the cell before, which a blank never shows.
        console.printLine(" ");
      }
    }
  }
  console.setColor(kWhite);
  console.locate(6, 36);
  console.printLine("Zarnovik");
  console.locate(8, 35);
  console.printLine("Hit Any Key");
}

}  // namespace zarnovik
