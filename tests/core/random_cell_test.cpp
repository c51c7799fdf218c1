// Random interior cells: the extremes of rnd never reach the border.
#include "core/random_cell.hpp"

#include <gtest/gtest.h>

#include "headless/headless_console.hpp"

namespace zarnovik {
namespace {

TEST(RandomCellTest, ExtremesOfRndStayInTheInterior) {
  // The largest value rnd can give, one step of 2 to the minus 24 below 1.
  constexpr double kLargest = 1.0 - 1.0 / 16'777'216.0;
  struct Case {
    double r;
    std::int16_t column, row;
  };
  // The interior is 78 columns by 21 rows, starting at 2. For 0.5 that gives 39 + 2 = 41 and, from
  // 10.5 cut to 10, row 12.
  const Case cases[] = {{0.0, 2, 2}, {kLargest, 79, 22}, {0.5, 41, 12}};
  GameState state;
  state.boardWidth = 80;
  state.boardHeight = 23;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    HeadlessConsole console;
    console.scriptRandom({c.r, c.r});
    EXPECT_EQ(randomColumn(state, console), c.column);
    EXPECT_EQ(randomRow(state, console), c.row);
  }
}

TEST(RandomCellTest, EachCallTakesExactlyOneValue) {
  GameState state;
  state.boardWidth = 80;
  state.boardHeight = 23;
  HeadlessConsole console;
  // A call that took two values or none would shift the later ones and change their results.
  console.scriptRandom({0.0, 0.99, 0.5});
  EXPECT_EQ(randomColumn(state, console), 2);
  EXPECT_EQ(randomRow(state, console), 22);
  EXPECT_EQ(randomColumn(state, console), 41);
}

}  // namespace
}  // namespace zarnovik
