// Where the game's 80 x 25 screen goes in a console window of a given size. A window of 80 x 24
// is enough: the game never writes row 24, so row 25 (the end prompt) is shown there.
#pragma once

#include <optional>

namespace zarnovik {

inline constexpr int kNeededColumns = 80;
inline constexpr int kNeededRows = 24;

[[nodiscard]] constexpr bool isLargeEnough(int columns, int rows) {
  return columns >= kNeededColumns && rows >= kNeededRows;
}

// The window row (from 1) that shows the screen's row, or nothing when the window leaves it out.
[[nodiscard]] std::optional<int> windowRowOf(int screenRow, int windowRows);

}  // namespace zarnovik
