// What each cell of the board can look like, its letter and its colour: drawn by the board
// renderer, and read by the page's build (src/web/page_facts.cpp) for the page's icon.
#pragma once

#include <array>
#include <cstdint>

#include "screens/palette.hpp"

namespace zarnovik {

// What a cell shows, in the order the cell's tests are made: the border before the player, the
// player before any chaser or wreck, a chaser by its cellCode mod 5.
enum Look : std::uint8_t {
  kBlank = 0,
  kWreck = 1,
  kChaser = 2,  // kChaser + cellCode mod 5, for the five remainders
  kPlayer = kChaser + 5,
  kBorder,
  kLookCount
};

// Indexed by look. The remainders follow slot k + 2: slots 1, 2, 3, 4, 5 draw "K", "H", "M",
// "M", "S". Two remainders share "M" in different colours; there are only four letters.
inline constexpr std::array<char, kLookCount> kLookGlyphs = {' ', '@', 'M', 'M', 'S', 'K', 'H', 'Q', '#'};
inline constexpr std::array<int, kLookCount> kLookColors = {
    0, kBrown, kLightMagenta, kYellow, kCyan, kLightRed, kMagenta, kWhite, kWhite};

}  // namespace zarnovik
