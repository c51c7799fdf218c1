/*
 * Feeds bytes to a libvterm terminal and reads back what it would show. write() changes the state
 * held by the library; cell() copies one cell out of the screen layer, and rowText() and dump()
 * are built on it. The cursor is read from the state layer instead. Callers count rows and columns
 * from 1, libvterm from 0, so the shift is made at each call into the library.
 */
#include "emulated_terminal.hpp"

#include <vterm.h>

#include <string>

namespace zarnovik {

namespace {

// Reads the RGB member of a union, so the colour must already be converted: 255, 85, 85 packs to
// 0xff5555.
std::uint32_t rgbOf(const VTermColor& color) {
  return static_cast<std::uint32_t>(color.rgb.red) << 16U |
         static_cast<std::uint32_t>(color.rgb.green) << 8U | color.rgb.blue;
}

}  // namespace

// screen_ is obtained from terminal_, so terminal_ must stay declared first in the class.
EmulatedTerminal::EmulatedTerminal(int rows, int columns)
    : terminal_(vterm_new(rows, columns)),
      screen_(vterm_obtain_screen(terminal_)),
      rows_(rows),
      columns_(columns) {
  vterm_set_utf8(terminal_, 1);
  vterm_screen_reset(screen_, 1);
}

EmulatedTerminal::~EmulatedTerminal() {
  // Frees the screen layer as well, which belongs to the VTerm.
  vterm_free(terminal_);
}

void EmulatedTerminal::write(std::string_view bytes) {
  // libvterm 0.1 takes the empty colour-space field of the ITU form that xterm-direct sends
  // (38:2::r:g:b) for the red, and shifts the rest; the form without it means the same.
  std::string text(bytes);
  for (const std::string_view form : {"38:2::", "48:2::"}) {
    // Drops the second of the two colons: 38:2::255:85:85 becomes 38:2:255:85:85.
    for (std::size_t at = text.find(form); at != std::string::npos; at = text.find(form, at))
      text.erase(at + form.size() - 1, 1);
  }
  vterm_input_write(terminal_, text.data(), text.size());
  vterm_screen_flush_damage(screen_);
}

EmulatedCell EmulatedTerminal::cell(int row, int column) const {
  VTermScreenCell raw{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
  EmulatedCell out;
  out.character = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
  out.isBold = raw.attrs.bold != 0;
  out.hasDefaultForeground = VTERM_COLOR_IS_DEFAULT_FG(&raw.fg);
  if (!out.hasDefaultForeground && VTERM_COLOR_IS_INDEXED(&raw.fg)) out.paletteIndex = raw.fg.indexed.idx;
  // Converted in a copy, since the call overwrites the colour, palette number included.
  VTermColor foreground = raw.fg;
  vterm_screen_convert_color_to_rgb(screen_, &foreground);
  out.rgb = rgbOf(foreground);
  out.hasDefaultBackground = VTERM_COLOR_IS_DEFAULT_BG(&raw.bg);
  VTermColor background = raw.bg;
  vterm_screen_convert_color_to_rgb(screen_, &background);
  // A default background that happens to paint as 0 does not count as black.
  out.isBackgroundBlack = !out.hasDefaultBackground && rgbOf(background) == 0;
  return out;
}

int EmulatedTerminal::cursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  return position.row + 1;
}

int EmulatedTerminal::cursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  return position.col + 1;
}

std::string EmulatedTerminal::rowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) {
    const char32_t character = cell(row, column).character;
    // One byte per cell, so column c is at index c - 1.
    text.push_back(character < 0x80 ? static_cast<char>(character) : '?');
  }
  return text;
}

std::string EmulatedTerminal::dump() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) text += rowText(row) + '\n';
  return text;
}

}  // namespace zarnovik
