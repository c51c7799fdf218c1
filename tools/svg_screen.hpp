// A terminal screen as an SVG picture: every cell in its place on a fixed grid, whatever
// monospace font the viewer has. Used by zarnovik_screenshot for the pictures in doc/.
#pragma once

#include <string>
#include <vector>

#include "driver/rgb.hpp"

namespace zarnovik {

struct SvgCell {
  char32_t character = U' ';
  driver::Rgb foreground{0xAA, 0xAA, 0xAA};
  driver::Rgb background{0, 0, 0};
  bool bold = false;
};

// Rows of cells, top row first; every row as wide as the first.
using SvgScreen = std::vector<std::vector<SvgCell>>;

// The whole SVG document. title becomes the picture's <title>, for screen readers.
std::string renderSvg(const SvgScreen& screen, const std::string& title);

}  // namespace zarnovik
