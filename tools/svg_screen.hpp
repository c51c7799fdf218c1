// A terminal screen as an SVG picture: every cell in its place on a fixed grid, whatever
// monospace font the viewer has. Used by zarnovik_screenshot for the pictures in doc/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarnovik {

struct SvgColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const SvgColor&, const SvgColor&) = default;
};

struct SvgCell {
  char32_t character = U' ';
  SvgColor foreground{0xAA, 0xAA, 0xAA};
  SvgColor background{0, 0, 0};
  bool bold = false;
};

// Rows of cells, top row first; every row as wide as the first.
using SvgScreen = std::vector<std::vector<SvgCell>>;

// The whole SVG document. title becomes the picture's <title>, for screen readers.
std::string renderSvg(const SvgScreen& screen, const std::string& title);

}  // namespace zarnovik
