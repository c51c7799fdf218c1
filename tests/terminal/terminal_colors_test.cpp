// How each of the 16 colour indices reaches a terminal of each colour depth.
#include "terminal/terminal_colors.hpp"

#include <gtest/gtest.h>

#include <array>

namespace zarnovik {
namespace {

// On 16 colours and more in ANSI order (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white, 8-15 the bright forms); on 8, the bright half bold over the base colour;
// in direct colour, the web page's RGB values.
struct ColorCase {
  int index;
  const char* name;
  int palette;
  TerminalColor onEight;
  int rgb;
};

constexpr std::array<ColorCase, 16> kColors{{
    {0, "black", 0, {0, false}, 0x000000},
    {1, "blue", 4, {4, false}, 0x0000aa},
    {2, "green", 2, {2, false}, 0x00aa00},
    {3, "cyan", 6, {6, false}, 0x00aaaa},
    {4, "red", 1, {1, false}, 0xaa0000},
    {5, "magenta", 5, {5, false}, 0xaa00aa},
    {6, "brown", 3, {3, false}, 0xaa5500},
    {7, "light grey", 7, {7, false}, 0xaaaaaa},
    {8, "dark grey", 8, {0, true}, 0x555555},
    {9, "light blue", 12, {4, true}, 0x5555ff},
    {10, "light green", 10, {2, true}, 0x55ff55},
    {11, "light cyan", 14, {6, true}, 0x55ffff},
    {12, "light red", 9, {1, true}, 0xff5555},
    {13, "light magenta", 13, {5, true}, 0xff55ff},
    {14, "yellow", 11, {3, true}, 0xffff55},
    {15, "white", 15, {7, true}, 0xffffff},
}};

TEST(TerminalColorsTest, MapsEveryIndexForEveryDepth) {
  for (const ColorCase& color : kColors) {
    SCOPED_TRACE(color.name);
    EXPECT_EQ(mapColor(color.index, ColorDepth::None), (TerminalColor{-1, false}));
    EXPECT_EQ(mapColor(color.index, ColorDepth::Eight), color.onEight);
    EXPECT_EQ(mapColor(color.index, ColorDepth::Palette), (TerminalColor{color.palette, false}));
    EXPECT_EQ(mapColor(color.index, ColorDepth::Direct), (TerminalColor{color.rgb, false}));
  }
}

TEST(TerminalColorsTest, FindsTheDepthFromWhatTerminfoReports) {
  struct DepthCase {
    int colors;
    bool hasRgb;
    ColorDepth depth;
  };
  const DepthCase cases[] = {
      {-1, false, ColorDepth::None},       {0, false, ColorDepth::None},
      {2, false, ColorDepth::None},        {8, false, ColorDepth::Eight},
      {15, false, ColorDepth::Eight},      {16, false, ColorDepth::Palette},
      {88, false, ColorDepth::Palette},    {256, false, ColorDepth::Palette},
      {256, true, ColorDepth::Direct},     {1 << 24, false, ColorDepth::Direct},
      {1 << 24, true, ColorDepth::Direct},
  };
  for (const DepthCase& depthCase : cases) {
    SCOPED_TRACE(testing::Message() << depthCase.colors << (depthCase.hasRgb ? " with RGB" : ""));
    EXPECT_EQ(findColorDepth(depthCase.colors, depthCase.hasRgb), depthCase.depth);
  }
}

}  // namespace
}  // namespace zarnovik
