// The frame writer's hand: it appends terminfo strings and cells to a frame's bytes and keeps
// track of where the terminal's cursor stands and which attributes it writes with, choosing
// the shortest way to each cell it is sent to. What to paint is the frame writer's to decide.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "console/position.hpp"
#include "console/screen_buffer.hpp"
#include "terminal/terminal_capabilities.hpp"

namespace zarnovik {

// The graphic rendition the terminal is in, as far as it is known.
struct TerminalPen {
  std::optional<int> foreground;  // the setaf value last sent; none after a reset
  bool isBold = false;
  bool isBackgroundBlack = false;
  friend bool operator==(const TerminalPen&, const TerminalPen&) = default;
};

// Copies are cheap, so that a way of painting can be tried on a scratch string first.
class FramePainter {
 public:
  // cursor: none where it is not known; positions are terminal rows and columns from 1.
  // lastColumn: the terminal's last column the screen reaches (80, or less on a narrower one).
  FramePainter(const TerminalCapabilities& caps, std::string& out, std::optional<Position> cursor,
               TerminalPen pen, int lastColumn)
      : caps_(&caps), out_(&out), cursor_(cursor), pen_(pen), lastColumn_(lastColumn) {}

  // The same state, writing into another string.
  [[nodiscard]] FramePainter writingInto(std::string& out) const;

  // Clears the screen; the cursor goes home, the pen stays.
  void clear();
  // Back to plain attributes, then the black background the game's cells stand on.
  void resetPen();
  // Moves by the shortest of the cursor strings, or by rewriting the cells on the way (their
  // looks as rowCells, the row's 80 cells, has them: what the terminal shows there). Nothing
  // where the cursor stands already.
  void moveTo(int row, int column, std::span<const Cell> rowCells);
  // What moveTo would append.
  [[nodiscard]] std::size_t moveCost(int row, int column, std::span<const Cell> rowCells) const;
  // Writes the cell where the cursor stands, setting its colour first where a glyph needs it.
  void put(const Cell& cell);
  void eraseRight(int count) { *out_ += caps_->eraseRight(count); }
  void eraseLineEnd() { *out_ += caps_->eraseLineEnd; }

  [[nodiscard]] std::optional<Position> cursor() const { return cursor_; }
  [[nodiscard]] const TerminalPen& pen() const { return pen_; }
  [[nodiscard]] const TerminalCapabilities& caps() const { return *caps_; }

 private:
  [[nodiscard]] std::string composeMove(int row, int column) const;
  [[nodiscard]] std::string horizontalMove(int fromColumn, int column) const;
  void setForeground(int index);

  const TerminalCapabilities* caps_;
  std::string* out_;
  std::optional<Position> cursor_;
  TerminalPen pen_;
  int lastColumn_;
};

}  // namespace zarnovik
