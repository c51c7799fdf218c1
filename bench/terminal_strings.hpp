// A terminal type's own strings, sized as tputs sends them (padding marks such as vt100's
// $<5> are not bytes on the line): the cursor move and the colour change that the full-repaint
// peer and the traffic floor are counted in.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "console/screen_buffer.hpp"

namespace zarnovik::bench {

class TerminalStrings {
 public:
  // Reads the type from terminfo; throws when terminfo does not know it or it has no cup.
  explicit TerminalStrings(const std::string& type);

  // cup to the cell, rows and columns from 1.
  [[nodiscard]] std::size_t cursorMove(int row, int column) const;
  // setaf of a palette index (0-255), and bold with it where bold is part of how the terminal
  // shows the colour (the bright ones on 8 colours); nothing on a terminal without colour.
  [[nodiscard]] std::size_t colorChange(int color, bool bold) const;
  // The colours terminfo gives the type: 0 for none.
  [[nodiscard]] int colors() const { return colors_; }

 private:
  std::vector<std::size_t> cursorMoves_;  // row-major, kScreenRows x kScreenColumns
  std::array<std::size_t, 256> colorChanges_{};
  std::size_t bold_ = 0;
  int colors_ = 0;
};

}  // namespace zarnovik::bench
