// The console's cell grid: 80 x 25 characters with a foreground colour each, a cursor and the
// current colour. Every backend draws into one of these; presenting it is the backend's job.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/cell.hpp"
#include "console/grid.hpp"
#include "console/position.hpp"
#include "console/screen_size.hpp"

namespace zarnovik {

class ScreenBuffer {
 public:
  // Arguments outside the screen are clipped to its nearest edge.
  void locate(int row, int column);
  void setColor(int foreground);
  // Writes from the cursor in the current colour, then moves to column 1 of the next row.
  // Characters past column 80 are dropped: nothing wraps, and the last row never scrolls.
  void printLine(std::string_view text);
  // As printLine, each cell in its own colour; the colour left set is the last cell's.
  void printCells(int row, int column, std::span<const Cell> cells);

  // Positions outside the screen read its nearest edge.
  [[nodiscard]] const Cell& cell(Position at) const;
  [[nodiscard]] const Cell& cell(int row, int column) const { return cell(Position{row, column}); }
  [[nodiscard]] std::string rowText(int row) const;
  // Every cell, row by row from row 1, column 1, in the buffer's own memory: a backend that
  // hands the whole screen on (the web page) need not copy it.
  [[nodiscard]] auto cells() const { return cells_.all(); }
  [[nodiscard]] int cursorRow() const { return cursorRow_; }
  [[nodiscard]] int cursorColumn() const { return cursorColumn_; }
  [[nodiscard]] int color() const { return color_; }
  // Counts the writes that changed a cell: zero growth means nothing was overwritten.
  [[nodiscard]] std::uint64_t revision() const { return revision_; }
  // Whether both grids show the same characters in the same colours. A frame that repaints
  // the board writes cells and puts them back (the status line over the bottom wall), so only
  // the cells themselves tell a backend that there is nothing new to show.
  [[nodiscard]] bool hasSameCells(const ScreenBuffer& other) const { return cells_ == other.cells_; }

 private:
  Grid<Cell, kScreenRows, kScreenColumns> cells_;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  int color_ = kStartColor;
  std::uint64_t revision_ = 0;
};

}  // namespace zarnovik
