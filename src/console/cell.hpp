// One character cell of the console's screen: a character and its foreground colour on black.
// Apart from the grid so that the console's interface can take cells without the grid's header.
#pragma once

#include <cstdint>

namespace zarnovik {

inline constexpr int kStartColor = 7;

struct Cell {
  char character = ' ';
  std::uint8_t foreground = kStartColor;
  friend bool operator==(const Cell&, const Cell&) = default;
};

}  // namespace zarnovik
