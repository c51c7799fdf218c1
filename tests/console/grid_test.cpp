// A grid addressed by Position: every cell its own, rows read left to right.
#include "console/grid.hpp"

#include <gtest/gtest.h>

#include <cstddef>

namespace zarnovik {
namespace {

// Not square, so that a row taken for a column lands somewhere else or outside.
using TestGrid = Grid<int, 3, 5>;

int label(Position at) {
  return at.row * 100 + at.column;
}

TEST(GridTest, EveryPositionHoldsItsOwnValueAndRowsReadLeftToRight) {
  TestGrid grid;
  for (int row = 1; row <= 3; ++row) {
    for (int column = 1; column <= 5; ++column) grid[{row, column}] = label({row, column});
  }
  for (int row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    int column = 1;
    for (const int value : grid.row(row)) EXPECT_EQ(value, label({row, column++}));
    EXPECT_EQ(column, 6);
  }
  // The whole grid as one array is the rows one after another, as the web page reads it.
  const auto all = grid.all();
  ASSERT_EQ(all.size(), 15U);
  for (std::size_t at = 0; at < all.size(); ++at) {
    SCOPED_TRACE(at);
    EXPECT_EQ(all[at], label({static_cast<int>(at / 5) + 1, static_cast<int>(at % 5) + 1}));
  }
}

TEST(GridTest, StartsWithEveryValueInitialisedAndComparesByCells) {
  TestGrid grid;
  const TestGrid fresh;
  for (int row = 1; row <= 3; ++row) {
    for (const int value : grid.row(row)) EXPECT_EQ(value, 0);
  }
  grid[{3, 5}] = 1;
  EXPECT_NE(grid, fresh);
  grid[{3, 5}] = 0;
  EXPECT_EQ(grid, fresh);
}

}  // namespace
}  // namespace zarnovik
