// How each of the 16 colour indices reaches a curses terminal of 0, 8, 16 or 256 colours.
#include "terminal/color_map.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace zarnovik {
namespace {

// Written out as a 16-colour terminal numbers its palette (0 black, 1 red, 2 green, 3 yellow,
// 4 blue, 5 magenta, 6 cyan, 7 white, 8-15 the bright forms in the same order), and as an
// 8-colour one shows the bright half: bold over the base colour.
struct ColorCase {
  int index;
  const char* name;
  short onSixteen;
  TerminalColor onEight;
};

constexpr std::array<ColorCase, 16> kColors{{
    {0, "black", 0, {0, false}},
    {1, "blue", 4, {4, false}},
    {2, "green", 2, {2, false}},
    {3, "cyan", 6, {6, false}},
    {4, "red", 1, {1, false}},
    {5, "magenta", 5, {5, false}},
    {6, "brown", 3, {3, false}},
    {7, "light grey", 7, {7, false}},
    {8, "dark grey", 8, {0, true}},
    {9, "light blue", 12, {4, true}},
    {10, "light green", 10, {2, true}},
    {11, "light cyan", 14, {6, true}},
    {12, "light red", 9, {1, true}},
    {13, "light magenta", 13, {5, true}},
    {14, "yellow", 11, {3, true}},
    {15, "white", 15, {7, true}},
}};

TEST(ColorMapTest, SixteenColorTerminalsShowEachIndexAsItsOwnColor) {
  for (const int terminalColors : {16, 88, 256}) {
    for (const ColorCase& color : kColors) {
      SCOPED_TRACE(std::string(color.name) + " on " + std::to_string(terminalColors) + " colours");
      EXPECT_EQ(mapColor(color.index, terminalColors), (TerminalColor{color.onSixteen, false}));
    }
  }
}

TEST(ColorMapTest, EightColorTerminalsShowBrightColorsAsBoldOverTheBase) {
  for (const ColorCase& color : kColors) {
    SCOPED_TRACE(color.name);
    EXPECT_EQ(mapColor(color.index, 8), color.onEight);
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
