#include "terminal/terminal_colors.hpp"

#include <array>

namespace zarnovik {

namespace {

// The game's base colours 0-7 in ANSI numbering: black, blue, green, cyan, red, magenta,
// yellow (shown as brown on a 16-colour palette), white (light grey).
constexpr std::array<int, 8> kAnsiBase{0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kDirectColors = 1 << 24;

}  // namespace

ColorDepth findColorDepth(int colors, bool hasRgb) {
  if (colors < 8) return ColorDepth::None;
  if (hasRgb || colors >= kDirectColors) return ColorDepth::Direct;
  if (colors < 16) return ColorDepth::Eight;
  return ColorDepth::Palette;
}

TerminalColor mapColor(int index, ColorDepth depth) {
  const int clipped = index & 15;
  const int base = kAnsiBase[static_cast<unsigned>(clipped & 7)];
  const bool isBright = clipped >= 8;
  switch (depth) {
    case ColorDepth::None:
      return {};
    case ColorDepth::Eight:
      return {base, isBright};
    case ColorDepth::Palette:
      return {base + (isBright ? 8 : 0), false};
    case ColorDepth::Direct:
      return {static_cast<int>(rgbOf(clipped)), false};
  }
  return {};
}

}  // namespace zarnovik
