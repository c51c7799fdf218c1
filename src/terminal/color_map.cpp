#include "terminal/color_map.hpp"

#include <array>

namespace zarnovik {

TerminalColor mapColor(int index, int terminalColors) {
  // The game's base colours 0-7 in curses numbering: black, blue, green, cyan, red, magenta,
  // yellow (shown as brown on a 16-colour palette), white (light grey).
  constexpr std::array<short, 8> kCursesBase{0, 4, 2, 6, 1, 5, 3, 7};
  const int clipped = index & 15;
  const short base = kCursesBase[static_cast<unsigned>(clipped & 7)];
  const bool bright = clipped >= 8;
  if (terminalColors < 8) return {-1, false};
  if (terminalColors < 16) return {base, bright};
  return {static_cast<short>(base + (bright ? 8 : 0)), false};
}

}  // namespace zarnovik
