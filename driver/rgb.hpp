// A colour as a screen paints it, 8 bits a channel: what the terminal emulator reports for a
// cell and what the screenshot tool writes into its pictures.
#pragma once

#include <cstdint>

namespace zarnovik::driver {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A colour packed as r<<16|g<<8|b, as the console's palette holds it.
[[nodiscard]] constexpr Rgb unpackRgb(std::uint32_t packed) {
  return {static_cast<std::uint8_t>(packed >> 16U), static_cast<std::uint8_t>(packed >> 8U),
          static_cast<std::uint8_t>(packed)};
}

}  // namespace zarnovik::driver
