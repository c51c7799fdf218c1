#include "terminal/frame_writer.hpp"

#include <array>
#include <span>

namespace zarnovik {

namespace {

constexpr int kNoRow = 0;
constexpr int kShortRowScreenRows = 24;  // the one height that leaves a screen row out

// A blank shows only the black background, whatever colour it was written in.
bool looksSame(const Cell& shown, const Cell& next, bool hasColors) {
  if (shown.character != next.character) return false;
  return next.character == ' ' || !hasColors || shown.foreground == next.foreground;
}

// The terminal row a screen row is shown on, or kNoRow.
int terminalRowOf(int screenRow, int terminalRows) {
  if (terminalRows == kShortRowScreenRows) {
    if (screenRow == kScreenRows) return kShortRowScreenRows;
    return screenRow == kShortRowScreenRows ? kNoRow : screenRow;
  }
  return screenRow <= terminalRows ? screenRow : kNoRow;
}

// Builds one frame's bytes into a string it is given, tracking where the cursor stands and
// the pen it writes with. Copies are cheap, so that a way of painting can be tried on a
// scratch string first.
class Painter {
 public:
  Painter(const TerminalCapabilities& caps, std::string& out, std::optional<Position> cursor, TerminalPen pen)
      : caps_(&caps), out_(&out), cursor_(cursor), pen_(pen) {}

  // The same state, writing into another string.
  [[nodiscard]] Painter writingInto(std::string& out) const {
    Painter copy = *this;
    copy.out_ = &out;
    return copy;
  }

  // Clears the screen; the cursor goes home, the pen stays.
  void clear() {
    *out_ += caps_->clearScreen;
    cursor_ = Position{1, 1};
  }

  // Back to plain attributes, then the black background the game's cells stand on.
  void resetPen() {
    *out_ += caps_->resetAttributes;
    pen_ = TerminalPen{};
    if (!caps_->hasColors()) return;
    *out_ += caps_->blackBackground;
    pen_.isBackgroundBlack = true;
  }

  // What reaching (row, column) costs from here; see moveTo.
  [[nodiscard]] std::size_t moveCost(int row, int column, std::span<const Cell> rowCells) const {
    std::string scratch;
    writingInto(scratch).moveTo(row, column, rowCells);
    return scratch.size();
  }

  // Moves by the shortest of the cursor strings, or by rewriting the cells on the way (their
  // looks as rowCells has them, which must be what the terminal shows there).
  void moveTo(int row, int column, std::span<const Cell> rowCells) {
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
        Painter trial = writingInto(rewritten);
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

  // Writes the cell where the cursor stands.
  void put(const Cell& cell) {
    if (cell.character != ' ') setForeground(cell.foreground);
    // ASCII only, whatever the locale: anything else would take another width, or act.
    const bool printable = cell.character >= 0x20 && cell.character < 0x7F;
    out_->push_back(printable ? cell.character : '?');
    // Past the last column the cursor waits to wrap, or has wrapped: either way the next
    // move must not start from a guess.
    if (cursor_.has_value() && cursor_->column < kScreenColumns) {
      ++cursor_->column;
    } else {
      cursor_.reset();
    }
  }

  void eraseRight(int count) { *out_ += caps_->eraseRight(count); }
  void eraseLineEnd() { *out_ += caps_->eraseLineEnd; }

  [[nodiscard]] std::optional<Position> cursor() const { return cursor_; }
  [[nodiscard]] const TerminalPen& pen() const { return pen_; }
  [[nodiscard]] const TerminalCapabilities& caps() const { return *caps_; }

 private:
  // The cheapest move built from relative and single-axis strings; empty when none fits.
  [[nodiscard]] std::string composeMove(int row, int column) const {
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
      // cr before cud1: cud1 may be a newline that the terminal's output modes also take
      // back to the first column, or may not; after both the cursor is in column 1 either way.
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

  [[nodiscard]] std::string horizontalMove(int fromColumn, int column) const {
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

  void setForeground(int index) {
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

  const TerminalCapabilities* caps_;
  std::string* out_;
  std::optional<Position> cursor_;
  TerminalPen pen_;
};

// Paints the changed cells of one screen row on its terminal row, and records them as shown.
void paintRow(Painter& painter, ShownTerminal& shown, const ScreenBuffer& next, int screenRow,
              int terminalRow, bool skipLastCell) {
  const TerminalCapabilities& caps = painter.caps();
  const bool hasColors = caps.hasColors();
  std::array<Cell, kScreenColumns> nextRow;
  for (int column = 1; column <= kScreenColumns; ++column)
    nextRow[static_cast<std::size_t>(column - 1)] = next.cell(screenRow, column);
  const auto changed = [&](int column) {
    return !looksSame(shown.cells[Position{screenRow, column}], nextRow[static_cast<std::size_t>(column - 1)],
                      hasColors);
  };
  const auto nextCell = [&](int column) -> const Cell& {
    return nextRow[static_cast<std::size_t>(column - 1)];
  };
  const int lastColumn = skipLastCell ? kScreenColumns - 1 : kScreenColumns;
  // Erasing is for a terminal that erases to the black the cells stand on.
  const bool canErase = caps.erasesInBackground || !hasColors;
  int column = 1;
  while (column <= lastColumn) {
    if (!changed(column)) {
      ++column;
      continue;
    }
    painter.moveTo(terminalRow, column, nextRow);
    if (nextCell(column).character != ' ') {
      painter.put(nextCell(column));
      shown.cells[Position{screenRow, column}] = nextCell(column);
      ++column;
      continue;
    }
    // A run of blanks in the next frame, and the last changed cell in it.
    int blankEnd = column;
    while (blankEnd < lastColumn && nextCell(blankEnd + 1).character == ' ') ++blankEnd;
    int lastChanged = column;
    for (int c = column; c <= blankEnd; ++c) {
      if (changed(c)) lastChanged = c;
    }
    int following = lastChanged + 1;
    while (following <= lastColumn && !changed(following)) ++following;
    const bool hasFollowing = following <= lastColumn;
    // Each way of blanking, with the move to the next change it leaves.
    const int count = lastChanged - column + 1;
    enum class Way { Spaces, Erase, EraseLine } way = Way::Spaces;
    std::size_t bestCost = 0;
    {
      std::string spaces;
      Painter trial = painter.writingInto(spaces);
      for (int c = column; c <= lastChanged; ++c) trial.put(nextCell(c));
      bestCost = spaces.size() + (hasFollowing ? trial.moveCost(terminalRow, following, nextRow) : 0);
    }
    const std::size_t moveOn = hasFollowing ? painter.moveCost(terminalRow, following, nextRow) : 0;
    if (canErase && !caps.eraseRight(count).empty() && caps.eraseRight(count).size() + moveOn < bestCost) {
      way = Way::Erase;
      bestCost = caps.eraseRight(count).size() + moveOn;
    }
    if (canErase && blankEnd == kScreenColumns && !caps.eraseLineEnd.empty() &&
        caps.eraseLineEnd.size() + moveOn < bestCost) {
      way = Way::EraseLine;
    }
    switch (way) {
      case Way::Spaces:
        for (int c = column; c <= lastChanged; ++c) painter.put(nextCell(c));
        break;
      case Way::Erase:
        painter.eraseRight(count);
        break;
      case Way::EraseLine:
        painter.eraseLineEnd();
        break;
    }
    const int erasedTo = way == Way::EraseLine ? kScreenColumns : lastChanged;
    for (int c = column; c <= erasedTo; ++c) shown.cells[Position{screenRow, c}] = nextCell(c);
    column = lastChanged + 1;
  }
}

void paintChanges(Painter& painter, ShownTerminal& shown, const ScreenBuffer& next, int terminalRows) {
  for (int screenRow = 1; screenRow <= kScreenRows; ++screenRow) {
    const int terminalRow = terminalRowOf(screenRow, terminalRows);
    if (terminalRow == kNoRow) continue;
    // Where writing the last cell would scroll the screen, it is left alone.
    const bool skipLastCell = painter.caps().wrapsAtOnce && terminalRow == terminalRows;
    paintRow(painter, shown, next, screenRow, terminalRow, skipLastCell);
  }
}

void fillCells(ShownTerminal& shown, char character) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column)
      shown.cells[Position{row, column}] = Cell{character, kStartColor};
  }
}

}  // namespace

std::string writeFrame(ShownTerminal& shown, const ScreenBuffer& next, int terminalRows,
                       const TerminalCapabilities& caps) {
  // Erasing leaves blanks on black only where the terminal erases in the background colour,
  // or shows no colour at all.
  const bool clearsToBlack = caps.erasesInBackground || !caps.hasColors();
  std::string bytes;
  if (!shown.isKnown || shown.terminalRows != terminalRows) {
    ShownTerminal cleared;
    fillCells(cleared, clearsToBlack ? ' ' : ShownTerminal::kUnknownCharacter);
    Painter painter(caps, bytes, std::nullopt, TerminalPen{});
    painter.resetPen();
    painter.clear();
    paintChanges(painter, cleared, next, terminalRows);
    cleared.isKnown = true;
    cleared.terminalRows = terminalRows;
    cleared.cursor = painter.cursor();
    cleared.pen = painter.pen();
    shown = cleared;
    return bytes;
  }
  ShownTerminal changed = shown;
  Painter painter(caps, bytes, shown.cursor, shown.pen);
  paintChanges(painter, changed, next, terminalRows);
  if (clearsToBlack && bytes.size() > caps.clearScreen.size()) {
    ShownTerminal cleared = shown;
    fillCells(cleared, ' ');
    std::string clearingBytes;
    Painter clearing(caps, clearingBytes, shown.cursor, shown.pen);
    clearing.clear();
    paintChanges(clearing, cleared, next, terminalRows);
    if (clearingBytes.size() < bytes.size()) {
      cleared.cursor = clearing.cursor();
      cleared.pen = clearing.pen();
      shown = cleared;
      return clearingBytes;
    }
  }
  changed.cursor = painter.cursor();
  changed.pen = painter.pen();
  shown = changed;
  return bytes;
}

}  // namespace zarnovik
