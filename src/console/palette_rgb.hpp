// The red, green and blue of the console's 16 colours as a PC's text screen shows them (6 is
// brown, not dark yellow), each as r<<16|g<<8|b. The terminal sends them to a direct-colour
// terminal and the page paints them (from web/game_facts.json, held to this table by the
// page_facts test); the
// screens name the indices they draw in (screens/palette.hpp).
#pragma once

#include <array>
#include <cstdint>

namespace zarnovik {

inline constexpr std::array<std::uint32_t, 16> kPaletteRgb{
    0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
};

// The index is taken modulo 16.
[[nodiscard]] constexpr std::uint32_t rgbOf(int index) {
  return kPaletteRgb[static_cast<unsigned>(index & 15)];
}

}  // namespace zarnovik
