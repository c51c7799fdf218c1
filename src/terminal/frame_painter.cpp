#include "terminal/frame_painter.hpp"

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
  if (cursor_.has_value() && cursor_->column < kScreenColumns) {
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
  if (row > from.row && !caps_->carriageReturn.empty() && !caps_->cursorDown.empty()) {
    // cr before cud1: cud1 may be a newline that the terminal's output modes also take back
    // to the first column, or may not; after both the cursor is in column 1 either way.
    // A few rows down at most: a cursor address is never longer than that.
    constexpr int kMostRowsDown = 6;
    if (row - from.row <= kMostRowsDown) {
      std::string down = caps_->carriageReturn;
      for (int r = from.row; r < row; ++r) down += caps_->cursorDown;
      if (column == 1) {
        consider(down);
      } else {
        const std::string across = horizontalMove(1, column);
        if (!across.empty()) consider(down + across);
      }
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
