// Kept apart: term.h defines macros such as "lines" and "columns" that no other file should see.
#include "terminal_strings.hpp"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace zarnovik::bench {

namespace {

// tputs hands its characters over one at a time, with no room for a context.
std::size_t sentBytes = 0;

// tputs wants a function shaped like putchar, so the character is returned as a sign of success.
int countByte(int character) {
  ++sentBytes;
  return character;
}

// tigetstr gives -1 for a name that is no string capability and null for one the type lacks; both
// become null here.
const char* stringCapability(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<const char*>(static_cast<std::intptr_t>(-1)) ? nullptr : value;
}

std::size_t bytesSent(const char* text) {
  if (text == nullptr) return 0;
  sentBytes = 0;
  tputs(text, 1, countByte);
  return sentBytes;
}

}  // namespace

TerminalStrings::TerminalStrings(const std::string& type) {
  int status = 0;
  // With a status pointer setupterm returns an error instead of ending the process.
  if (setupterm(type.c_str(), -1, &status) != OK) throw std::runtime_error("terminfo does not know " + type);
  const char* cursorMove = stringCapability("cup");
  const char* foreground = stringCapability("setaf");
  if (cursorMove == nullptr) {
    del_curterm(cur_term);
    throw std::runtime_error(type + " has no cup");
  }
  // tigetnum is negative when the number is missing, and a type without setaf counts as
  // colourless.
  colors_ = foreground == nullptr ? 0 : std::max(tigetnum("colors"), 0);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      // cup takes its parameters from 0. Where it is ESC [ row ; column H, the first cell costs 6
      // bytes and row 10, column 10 costs 8.
      cursorMoves_.push_back(bytesSent(tiparm(cursorMove, row, column)));
    }
  }
  for (int color = 0; color < std::min(colors_, 256); ++color) {
    colorChanges_[static_cast<std::size_t>(color)] = bytesSent(tiparm(foreground, color));
  }
  bold_ = colors_ > 0 ? bytesSent(stringCapability("bold")) : 0;
  // The capability strings belong to this terminal, so every size is taken before it is freed.
  del_curterm(cur_term);
}

std::size_t TerminalStrings::cursorMove(int row, int column) const {
  // Row 1, column 1 is index 0 and row 2, column 1 is index kScreenColumns; the caller keeps both
  // in range.
  return cursorMoves_[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
}

std::size_t TerminalStrings::colorChange(int color, bool bold) const {
  if (colors_ == 0) return 0;
  return colorChanges_[static_cast<std::size_t>(std::clamp(color, 0, 255))] + (bold ? bold_ : 0);
}

}  // namespace zarnovik::bench
