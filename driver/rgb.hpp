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

}  // namespace zarnovik::driver
