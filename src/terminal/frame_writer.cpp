#include "terminal/frame_writer.hpp"

#include <array>
#include <cstdint>
#include <span>

namespace zarnovik {

namespace {

constexpr int kNoRow = 0;
constexpr int kShortRowScreenRows = 24;  // the one height that leaves a screen row out
constexpr char kUnprintableStandIn = '?';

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
    out_->push_back(cell.character);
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
// Which of the changed cells a pass over the screen paints. On 8 colours only a reset ends
// bold, and it takes the colours with it: painting the plain cells and the bold ones in
// passes of their own resets once instead of at every switch.
enum class Pass : std::uint8_t { All, Plain, Bold };

void paintRow(Painter& painter, ShownTerminal& shown, const ScreenBuffer& next, int screenRow,
              int terminalRow, bool skipLastCell, Pass pass) {
  const TerminalCapabilities& caps = painter.caps();
  const bool hasColors = caps.hasColors();
  std::array<Cell, kScreenColumns> nextRow;
  for (int column = 1; column <= kScreenColumns; ++column) {
    Cell cell = next.cell(screenRow, column);
    // Only printable ASCII reaches the terminal: a control byte would be obeyed, not shown.
    if (cell.character < ' ' || cell.character > '~') cell.character = kUnprintableStandIn;
    nextRow[static_cast<std::size_t>(column - 1)] = cell;
  }
  const auto isInPass = [&](const Cell& cell) {
    if (pass == Pass::All) return true;
    const bool isBold = cell.character != ' ' && mapColor(cell.foreground, caps.colorDepth).isBold;
    return isBold == (pass == Pass::Bold);
  };
  // Decided once for the row: each cell is painted at most once, left to right, so what is
  // to its right is still as the row began when the painter gets there.
  std::array<bool, kScreenColumns + 1> isChanged{};
  bool hasChanges = false;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const Cell& cell = nextRow[static_cast<std::size_t>(column - 1)];
    isChanged[static_cast<std::size_t>(column)] =
        !looksSame(shown.cells[Position{screenRow, column}], cell, hasColors) && isInPass(cell);
    hasChanges = hasChanges || isChanged[static_cast<std::size_t>(column)];
  }
  if (!hasChanges) return;
  const auto changed = [&](int column) { return isChanged[static_cast<std::size_t>(column)]; };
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
    // A run of blanks in the next frame: the changed cells it starts with, and the last
    // changed cell in it (an erase may cover the unchanged blanks between for nothing).
    int blankEnd = column;
    while (blankEnd < lastColumn && nextCell(blankEnd + 1).character == ' ') ++blankEnd;
    int changedEnd = column;
    while (changedEnd < blankEnd && changed(changedEnd + 1)) ++changedEnd;
    int lastChanged = changedEnd;
    for (int c = changedEnd + 1; c <= blankEnd; ++c) {
      if (changed(c)) lastChanged = c;
    }
    const auto nextChangeAfter = [&](int end) {
      int following = end + 1;
      while (following <= lastColumn && !changed(following)) ++following;
      return following;
    };
    // What moving on to the next change costs from where a way of blanking leaves the cursor.
    const auto moveOnCost = [&](const Painter& from, int end) -> std::size_t {
      const int following = nextChangeAfter(end);
      return following <= lastColumn ? from.moveCost(terminalRow, following, nextRow) : 0;
    };
    enum class Way : std::uint8_t { Spaces, Erase, EraseLine };
    Way way = Way::Spaces;
    int end = changedEnd;
    std::size_t bestCost = 0;
    {
      std::string spaces;
      Painter trial = painter.writingInto(spaces);
      for (int c = column; c <= changedEnd; ++c) trial.put(nextCell(c));
      bestCost = spaces.size() + moveOnCost(trial, changedEnd);
    }
    if (canErase) {
      for (const int eraseEnd : {changedEnd, lastChanged}) {
        const std::string& erase = caps.eraseRight(eraseEnd - column + 1);
        if (erase.empty()) continue;
        const std::size_t cost = erase.size() + moveOnCost(painter, eraseEnd);
        if (cost < bestCost) {
          way = Way::Erase;
          end = eraseEnd;
          bestCost = cost;
        }
      }
      if (blankEnd == kScreenColumns && !caps.eraseLineEnd.empty() && caps.eraseLineEnd.size() < bestCost) {
        way = Way::EraseLine;
        end = kScreenColumns;
      }
    }
    switch (way) {
      case Way::Spaces:
        for (int c = column; c <= end; ++c) painter.put(nextCell(c));
        break;
      case Way::Erase:
        painter.eraseRight(end - column + 1);
        break;
      case Way::EraseLine:
        painter.eraseLineEnd();
        break;
    }
    for (int c = column; c <= end; ++c) shown.cells[Position{screenRow, c}] = nextCell(c);
    column = end + 1;
  }
}

void paintChanges(Painter& painter, ShownTerminal& shown, const ScreenBuffer& next, int terminalRows,
                  Pass pass) {
  for (int screenRow = 1; screenRow <= kScreenRows; ++screenRow) {
    const int terminalRow = terminalRowOf(screenRow, terminalRows);
    if (terminalRow == kNoRow) continue;
    // Where writing the last cell would scroll the screen, it is left alone.
    const bool skipLastCell = painter.caps().wrapsAtOnce && terminalRow == terminalRows;
    paintRow(painter, shown, next, screenRow, terminalRow, skipLastCell, pass);
  }
}

void fillCells(ShownTerminal& shown, char character) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column)
      shown.cells[Position{row, column}] = Cell{character, kStartColor};
  }
}

// One way of painting the frame: its bytes and what the terminal shows after them.
struct Painting {
  std::string bytes;
  ShownTerminal shown;
};

Painting paint(const ShownTerminal& from, const ScreenBuffer& next, int terminalRows,
               const TerminalCapabilities& caps, bool clears, std::span<const Pass> passes) {
  Painting painting;
  painting.shown = from;
  const bool isStart = !from.isKnown || from.terminalRows != terminalRows;
  Painter painter(caps, painting.bytes, isStart ? std::nullopt : from.cursor,
                  isStart ? TerminalPen{} : from.pen);
  // Whatever another program or a stop left in the attributes goes first.
  if (isStart) painter.resetPen();
  if (clears) {
    painter.clear();
    // Erasing leaves blanks on black only where the terminal erases in the background colour,
    // or shows no colour at all.
    const bool clearsToBlack = caps.erasesInBackground || !caps.hasColors();
    fillCells(painting.shown, clearsToBlack ? ' ' : ShownTerminal::kUnknownCharacter);
  }
  for (const Pass pass : passes) paintChanges(painter, painting.shown, next, terminalRows, pass);
  painting.shown.isKnown = true;
  painting.shown.terminalRows = terminalRows;
  painting.shown.cursor = painter.cursor();
  painting.shown.pen = painter.pen();
  return painting;
}

}  // namespace

std::string writeFrame(ShownTerminal& shown, const ScreenBuffer& next, int terminalRows,
                       const TerminalCapabilities& caps) {
  constexpr std::array<Pass, 1> kOnePass{Pass::All};
  constexpr std::array<Pass, 2> kPlainFirst{Pass::Plain, Pass::Bold};
  constexpr std::array<Pass, 2> kBoldFirst{Pass::Bold, Pass::Plain};
  const bool isStart = !shown.isKnown || shown.terminalRows != terminalRows;
  const bool clearsToBlack = caps.erasesInBackground || !caps.hasColors();
  std::optional<Painting> best;
  const auto consider = [&](bool clears, std::span<const Pass> passes) {
    Painting painting = paint(shown, next, terminalRows, caps, clears, passes);
    if (!best.has_value() || painting.bytes.size() < best->bytes.size()) best = std::move(painting);
  };
  // An unknown picture is always cleared; a known one where that is shorter.
  for (const bool clears : {false, true}) {
    if (clears ? !(isStart || clearsToBlack) : isStart) continue;
    consider(clears, kOnePass);
    if (caps.colorDepth != ColorDepth::Eight) continue;
    consider(clears, kPlainFirst);
    consider(clears, kBoldFirst);
  }
  shown = best->shown;
  return std::move(best->bytes);
}

}  // namespace zarnovik
