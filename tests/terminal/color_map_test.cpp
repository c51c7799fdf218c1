// How each of the 16 colour indices reaches a curses terminal of 0, 8, 16 or 256 colours.
#include "terminal/color_map.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace zarnovik {
namespace {

// Curses' numbering: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
struct ColorCase {
  int index;
  const char* name;
  short base;  // the curses colour of the index's base colour
  bool bright;
};

constexpr std::array<ColorCase, 16> kColors{{
    {0, "black", 0, false},
    {1, "blue", 4, false},
    {2, "green", 2, false},
    {3, "cyan", 6, false},
    {4, "red", 1, false},
    {5, "magenta", 5, false},
    {6, "brown", 3, false},
    {7, "light grey", 7, false},
    {8, "dark grey", 0, true},
    {9, "light blue", 4, true},
    {10, "light green", 2, true},
    {11, "light cyan", 6, true},
    {12, "light red", 1, true},
    {13, "light magenta", 5, true},
    {14, "yellow", 3, true},
    {15, "white", 7, true},
}};

TEST(ColorMapTest, SixteenColorTerminalsShowEachIndexAsItsOwnColor) {
  for (const int terminalColors : {16, 88, 256}) {
    for (const ColorCase& color : kColors) {
      SCOPED_TRACE(std::string(color.name) + " on " + std::to_string(terminalColors) + " colours");
      const short expected = static_cast<short>(color.base + (color.bright ? 8 : 0));
      EXPECT_EQ(mapColor(color.index, terminalColors), (TerminalColor{expected, false}));
    }
  }
}

TEST(ColorMapTest, EightColorTerminalsShowBrightColorsAsBoldOverTheBase) {
  for (const ColorCase& color : kColors) {
    SCOPED_TRACE(color.name);
    EXPECT_EQ(mapColor(color.index, 8), (TerminalColor{color.base, color.bright}));
  }
}

TEST(ColorMapTest, TerminalsWithoutColorGetPlainText) {
  for (const int terminalColors : {0, 2}) {
    for (const ColorCase& color : kColors) {
      SCOPED_TRACE(color.name);
      EXPECT_EQ(mapColor(color.index, terminalColors), (TerminalColor{-1, false}));
    }
  }
}

}  // namespace
}  // namespace zarnovik
