#include "terminal/frame_painter.hpp"

#include <algorithm>

namespace zarnovik {

FramePainter FramePainter::writingInto(std::string& out) const {
  FramePainter copy = *this;
  copy.out_ = &out;
  return copy;
}

void FramePainter::clear() {
  *out_ += caps_->clearScreen;
  cursor_ = Position{1, 1};
}

void FramePainter::resetPen() {
  *out_ += caps_->resetAttributes;
  pen_ = TerminalPen{};
  if (!caps_->hasColors()) return;
  *out_ += caps_->blackBackground;
  pen_.isBackgroundBlack = true;
}

std::size_t FramePainter::moveCost(int row, int column, std::span<const Cell> rowCells) const {
  std::string scratch;
  writingInto(scratch).moveTo(row, column, rowCells);
  return scratch.size();
}

void FramePainter::moveTo(int row, int column, std::span<const Cell> rowCells) {
  if (cursor_ == Position{row, column}) return;
  const std::string* best = &caps_->moveTo(row, column);
  if (row == 1 && column == 1 && !caps_->cursorHome.empty() && caps_->cursorHome.size() < best->size())
    best = &caps_->cursorHome;
  std::string composed;
  if (cursor_.has_value()) {
    composed = composeMove(row, column);
    if (!composed.empty() && composed.size() < best->size()) best = &composed;
    if (cursor_->row == row && cursor_->column < column &&
        static_cast<std::size_t>(column - cursor_->column) < best->size()) {
      std::string rewritten;
      FramePainter trial = writingInto(rewritten);
      for (int c = cursor_->column; c < column; ++c) trial.put(rowCells[static_cast<std::size_t>(c - 1)]);
      if (rewritten.size() < best->size()) {
        *out_ += rewritten;
        cursor_ = trial.cursor_;
        pen_ = trial.pen_;
        return;
      }
    }
  }
  *out_ += *best;
  cursor_ = Position{row, column};
}

void FramePainter::put(const Cell& cell) {
  if (cell.character != ' ') setForeground(cell.foreground);
  out_->push_back(cell.character);
  // Past the last column the cursor waits to wrap, or has wrapped: either way the next move
  // must not start from a guess.
  if (cursor_.has_value() && cursor_->column < lastColumn_) {
    ++cursor_->column;
  } else {
    cursor_.reset();
  }
}

// The cheapest move built from relative and single-axis strings; empty when none fits.
std::string FramePainter::composeMove(int row, int column) const {
  std::string best;
  const auto consider = [&](std::string candidate) {
    if (!candidate.empty() && (best.empty() || candidate.size() < best.size())) best = std::move(candidate);
  };
  const Position from = *cursor_;
  if (from.row == row) {
    consider(horizontalMove(from.column, column));
    return best;
  }
  if (from.column == column) consider(caps_->moveToRow(row));
  // A few rows down at most: a cursor address (at most 8 bytes on 80 x 25) is never longer.
  constexpr int kMostRowsDown = 8;
  if (row > from.row && row - from.row <= kMostRowsDown && !caps_->cursorDown.empty()) {
    // cud1 keeps the column: where it is a newline, the game's output modes (ONLCR off) do
    // not take it back to column 1. Across on the row reached, from either end of it.
    std::string down;
    for (int r = from.row; r < row; ++r) down += caps_->cursorDown;
    if (!caps_->carriageReturn.empty()) {
      const std::string fromStart = column == 1 ? std::string() : horizontalMove(1, column);
      if (column == 1 || !fromStart.empty()) consider(caps_->carriageReturn + down + fromStart);
    }
    if (column == from.column) {
      consider(down);
    } else {
      const std::string across = horizontalMove(from.column, column);
      if (!across.empty()) consider(down + across);
    }
  }
  return best;
}

std::string FramePainter::horizontalMove(int fromColumn, int column) const {
  std::string best = caps_->moveToColumn(column);
  const auto consider = [&](const std::string& candidate) {
    if (!candidate.empty() && (best.empty() || candidate.size() < best.size())) best = candidate;
  };
  if (column == 1) consider(caps_->carriageReturn);
  if (column > fromColumn) consider(caps_->moveRight(column - fromColumn));
  if (column > 1 && column < fromColumn && !caps_->carriageReturn.empty() &&
      !caps_->moveRight(column - 1).empty())
    consider(caps_->carriageReturn + caps_->moveRight(column - 1));
  // cub1 a column at a time, where that is the shortest way back.
  const std::size_t leftBytes =
      caps_->cursorLeft.size() * static_cast<std::size_t>(std::max(fromColumn - column, 0));
  if (column < fromColumn && !caps_->cursorLeft.empty() && (best.empty() || leftBytes < best.size())) {
    std::string left;
    for (int c = column; c < fromColumn; ++c) left += caps_->cursorLeft;
    consider(left);
  }
  return best;
}

void FramePainter::setForeground(int index) {
  if (!caps_->hasColors()) return;
  const TerminalColor color = mapColor(index, caps_->colorDepth);
  // Only a reset takes bold away, and it takes the colours with it.
  if (pen_.isBold && !color.isBold) resetPen();
  if (color.isBold && !pen_.isBold) {
    *out_ += caps_->startBold;
    pen_.isBold = true;
  }
  if (pen_.foreground != color.value) {
    *out_ += caps_->foregrounds[static_cast<std::size_t>(index & 15)];
    pen_.foreground = color.value;
  }
}

}  // namespace zarnovik
