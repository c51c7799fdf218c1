// A cell of the screen or the board, counted from 1 as the console counts them: the row
// first, always, so that a row can never be passed where a column is meant.
#pragma once

namespace zarnovik {

struct Position {
  int row = 1;
  int column = 1;
  friend bool operator==(const Position&, const Position&) = default;
};

}  // namespace zarnovik
