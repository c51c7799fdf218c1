// How the game's 16 colour indices (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey, 8-15 their bright forms) reach a terminal, for each colour depth
// terminfo can report. The capability table keeps the result; the frame writer sends it.
#pragma once

#include "console/palette_rgb.hpp"

namespace zarnovik {

enum class ColorDepth {
  None,     // plain text: no colour codes at all
  Eight,    // the bright half is bold over the base colour
  Palette,  // 16, 88 or 256 colours: the 16 are the palette's first 16
  Direct,   // setaf takes r<<16|g<<8|b
};

struct TerminalColor {
  // What setaf takes: a palette number, or an RGB value on a direct-colour terminal; -1 where
  // the terminal shows no colour at all.
  int value = -1;
  bool isBold = false;
  friend bool operator==(const TerminalColor&, const TerminalColor&) = default;
};

// colors as terminfo reports it (0 when the type cannot set a foreground at all); hasRgb is
// terminfo's RGB flag.
ColorDepth findColorDepth(int colors, bool hasRgb);

// The index is taken modulo 16.
TerminalColor mapColor(int index, ColorDepth depth);

}  // namespace zarnovik
