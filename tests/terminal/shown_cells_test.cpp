// What a terminal shows of the console's cells: blanks alike whatever their colour, every
// other cell by its character and colour.
#include "terminal/shown_cells.hpp"

#include <gtest/gtest.h>

#include "written_screen.hpp"

namespace zarnovik {
namespace {

TEST(ShownCellsTest, BlanksShowAlikeWhateverTheirColor) {
  struct Case {
    const char* name;
    ScreenBuffer left;
    ScreenBuffer right;
    int changed;
  };
  // In the last case all four cells differ in colour, but the two outer ones are blank on both
  // sides, so only the two walls count.
  const Case cases[] = {
      {"blanks written in another colour", writtenScreen({{5, "   ", 10, 12}}), ScreenBuffer{}, 0},
      {"a letter against a blank", writtenScreen({{5, "K", 10, 12}}), ScreenBuffer{}, 1},
      {"one letter in two colours", writtenScreen({{5, "K", 10, 12}}), writtenScreen({{5, "K", 10, 4}}), 1},
      {"two letters in one colour", writtenScreen({{5, "K", 10, 12}}), writtenScreen({{5, "H", 10, 12}}), 1},
      {"walls over blanks", writtenScreen({{23, " ## ", 1, 15}}), writtenScreen({{23, "    ", 1, 3}}), 2},
  };
  for (const Case& tested : cases) {
    SCOPED_TRACE(tested.name);
    EXPECT_EQ(countChangedCells(tested.left, tested.right), tested.changed);
    // Swapped, since the blank may stand on either side: a comparison that looked for blanks in
    // only one of its arguments would pass one order and fail the other.
    EXPECT_EQ(countChangedCells(tested.right, tested.left), tested.changed);
    EXPECT_EQ(showsSameCells(tested.left, tested.right), tested.changed == 0);
  }
}

TEST(ShownCellsTest, CountsTheCellsThatAreNotBlank) {
  EXPECT_EQ(countNonBlankCells(ScreenBuffer{}), 0);
  // Seven cells are written, but the three spaces between the letters stay blank although they
  // carry a colour, which leaves 4.
  EXPECT_EQ(countNonBlankCells(writtenScreen({{25, "a b c d", 70, 7}})), 4);
}

}  // namespace
}  // namespace zarnovik
