// Prints the console's 16 colours from console/palette_rgb.hpp as JSON ["#000000", ...]: what
// the browser tests hold the page's palette to, so that the page paints what a direct-colour
// terminal shows.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/palette_rgb.hpp"

int main() {
  std::string json;
  for (const std::uint32_t rgb : zarnovik::kPaletteRgb) {
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "#%06x", static_cast<unsigned>(rgb));
    json += json.empty() ? "[" : ",";
    json += "\"" + std::string(hex.data()) + "\"";
  }
  std::printf("%s]\n", json.c_str());
}
