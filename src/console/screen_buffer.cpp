/*
 * Keeps the cells, the cursor and the current colour that the print calls share. Both print calls
 * start at the cursor, stop at the right edge and leave the cursor at column 1 of the next row, or
 * of the last row again. Coordinates are clamped before they reach the grid, so the cursor is on
 * the screen at all times.
 */
#include "console/screen_buffer.hpp"

#include <algorithm>

namespace zarnovik {

void ScreenBuffer::locate(int row, int column) {
  cursorRow_ = std::clamp(row, 1, kScreenRows);
  cursorColumn_ = std::clamp(column, 1, kScreenColumns);
}

void ScreenBuffer::setColor(int foreground) {
  color_ = std::clamp(foreground, 0, 15);
}

void ScreenBuffer::printLine(std::string_view text) {
  const auto foreground = static_cast<std::uint8_t>(color_);
  int column = cursorColumn_;
  for (const char character : text) {
    if (column > kScreenColumns) break;
    Cell& target = cells_[{cursorRow_, column}];
    const Cell next{character, foreground};
    // Only a differing cell counts as a change: printing the same text twice in one place and
    // colour leaves revision_ alone.
    if (target != next) {
      target = next;
      ++revision_;
    }
    ++column;
  }
  cursorRow_ = std::min(cursorRow_ + 1, kScreenRows);
  cursorColumn_ = 1;
}

void ScreenBuffer::printCells(int row, int column, std::span<const Cell> cells) {
  // A column left of the screen moves the whole run rather than cutting it: with column -2 the
  // first cell lands in column 1.
  locate(row, column);
  int at = cursorColumn_;
  for (const Cell& next : cells) {
    if (at > kScreenColumns) break;
    Cell& target = cells_[{cursorRow_, at}];
    if (target != next) {
      target = next;
      ++revision_;
    }
    ++at;
  }
  // An empty run has no last cell, so the colour stays, yet the cursor still moves down.
  if (!cells.empty()) setColor(cells.back().foreground);
  cursorRow_ = std::min(cursorRow_ + 1, kScreenRows);
  cursorColumn_ = 1;
}

const Cell& ScreenBuffer::cell(Position at) const {
  return cells_[{std::clamp(at.row, 1, kScreenRows), std::clamp(at.column, 1, kScreenColumns)}];
}

std::string ScreenBuffer::rowText(int row) const {
  std::string text;
  text.reserve(kScreenColumns);
  for (const Cell& cell : cells_.row(std::clamp(row, 1, kScreenRows))) text += cell.character;
  return text;
}

}  // namespace zarnovik
