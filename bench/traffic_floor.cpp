#include "traffic_floor.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

namespace zarnovik::bench {

namespace {

bool looksAlike(const driver::ScreenCell& left, const driver::ScreenCell& right) {
  if (left.character == U' ' || right.character == U' ') return left.character == right.character;
  return left.character == right.character && left.foreground == right.foreground &&
         left.bold == right.bold && left.rgb == right.rgb;
}

// The game colour whose look the cell has on the type; -1 for none (the terminal's default).
int findGameColor(const driver::ScreenCell& cell, const TerminalCapabilities& caps) {
  if (caps.colorDepth == ColorDepth::Direct) {
    for (int index = 0; index < 16; ++index) {
      if (cell.rgb == driver::unpackRgb(rgbOf(index))) return index;
    }
    return -1;
  }
  for (int index = 0; index < 16; ++index) {
    const TerminalColor color = mapColor(index, caps.colorDepth);
    if (cell.foreground == color.value && cell.bold == color.isBold) return index;
  }
  return -1;
}

std::size_t sizeOr(const std::string& text, std::size_t fallback) {
  return text.empty() ? fallback : std::min(text.size(), fallback);
}

constexpr std::size_t kNoMove = std::numeric_limits<std::size_t>::max() / 4;

std::size_t repeated(const std::string& text, int times) {
  return text.empty() ? kNoMove : text.size() * static_cast<std::size_t>(times);
}

// The cheapest move along a row: hpa, cr, cuf, ^H a column at a time, or cr and cuf.
std::size_t horizontalBytes(int fromColumn, int column, const TerminalCapabilities& caps) {
  if (fromColumn == column) return 0;
  std::size_t best = sizeOr(caps.moveToColumn(column), kNoMove);
  if (column == 1) best = sizeOr(caps.carriageReturn, best);
  if (column > fromColumn) best = sizeOr(caps.moveRight(column - fromColumn), best);
  if (column < fromColumn) best = std::min(best, repeated(caps.cursorLeft, fromColumn - column));
  if (column > 1 && !caps.carriageReturn.empty() && !caps.moveRight(column - 1).empty())
    best = std::min(best, caps.carriageReturn.size() + caps.moveRight(column - 1).size());
  return best;
}

// The cheapest move from `from` to (row, column): cup, or one along the row, or vpa, or cud1
// a row at a time (it keeps the column: the game's output modes have no ONLCR) and along the
// row reached, from where it was or from cr's column 1.
std::size_t moveBytes(const std::optional<Position>& from, int row, int column,
                      const TerminalCapabilities& caps) {
  std::size_t best = caps.moveTo(row, column).size();
  if (!from.has_value()) return best;
  if (*from == Position{row, column}) return 0;
  if (from->row == row) return std::min(best, horizontalBytes(from->column, column, caps));
  if (from->column == column) best = sizeOr(caps.moveToRow(row), best);
  if (row > from->row && !caps.cursorDown.empty()) {
    const std::size_t down = repeated(caps.cursorDown, row - from->row);
    best = std::min(best, down + horizontalBytes(from->column, column, caps));
    if (!caps.carriageReturn.empty())
      best = std::min(best, caps.carriageReturn.size() + down + horizontalBytes(1, column, caps));
  }
  return best;
}

}  // namespace

ShownScreen captureScreen(const driver::TerminalSession& session) {
  ShownScreen screen;
  screen.rows = session.rows();
  screen.columns = session.columns();
  for (int row = 1; row <= screen.rows; ++row) {
    for (int column = 1; column <= screen.columns; ++column)
      screen.cells.push_back(session.cell(row, column));
  }
  const auto [row, column] = session.cursorPosition();
  screen.cursor = Position{row, column};
  screen.isPenBold = session.isPenBold();
  return screen;
}

ShownScreen showScreen(const ScreenBuffer& frame, const TerminalCapabilities& caps,
                       std::optional<Position> cursor, bool isPenBold, std::optional<int> penColor) {
  ShownScreen screen;
  screen.isPenBold = isPenBold;
  screen.penColor = penColor;
  screen.rows = kScreenRows;
  screen.columns = kScreenColumns;
  screen.cursor = cursor;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = frame.cell(row, column);
      driver::ScreenCell shown;
      shown.character = static_cast<char32_t>(cell.character);
      if (caps.hasColors()) {
        const TerminalColor color = mapColor(cell.foreground, caps.colorDepth);

        shown.foreground =
            caps.colorDepth == ColorDepth::Direct ? driver::ScreenCell::kDirectColor : color.value;
        shown.bold = color.isBold;
        shown.rgb = driver::unpackRgb(rgbOf(cell.foreground));
      }
      screen.cells.push_back(shown);
    }
  }
  return screen;
}

namespace {

// A run of changed cells on one row, first to last column.
struct ChangedRun {
  int row = 0;
  int first = 0;
  int last = 0;
  bool isBlank = false;    // every cell blank after the frame
  std::size_t cells = 0;   // the bytes of its cells written out
  std::size_t blanks = 0;  // of which blanks
  std::size_t paint = 0;   // the least its cells cost
};

std::size_t characterBytes(char32_t character) {
  if (character < 0x80) return 1;
  if (character < 0x800) return 2;
  return character < 0x10000 ? 3 : 4;
}

class FloorCounter {
 public:
  FloorCounter(const ShownScreen& before, const ShownScreen& after, const TerminalCapabilities& caps)
      : before_(before), after_(after), caps_(caps) {}

  std::size_t count() {
    findRuns();
    if (runs_.empty()) return 0;
    collectOrigins();
    std::size_t bytes = colorBytes();
    for (std::size_t at = 0; at < runs_.size();) {
      // Blank runs with only blanks between them: one erase and one reach may do for all.
      std::size_t end = at + 1;
      while (end < runs_.size() && runs_[at].isBlank && runs_[end].isBlank &&
             runs_[end].row == runs_[at].row && isBlankBetween(runs_[end - 1], runs_[end]))
        ++end;
      std::size_t apart = 0;
      for (std::size_t run = at; run < end; ++run) apart += reachBytes(runs_[run]) + runs_[run].paint;
      if (end - at > 1) {
        const ChangedRun spanned{runs_[at].row, runs_[at].first, runs_[end - 1].last, true, 0, 0, 0};
        apart = std::min(apart, reachBytes(runs_[at]) + eraseBytes(spanned));
      }
      bytes += apart;
      at = end;
    }
    if (caps_.hideCursor.empty()) bytes += parkBytes();
    return bytes;
  }

 private:
  [[nodiscard]] const driver::ScreenCell& cellOf(const ShownScreen& screen, int row, int column) const {
    return screen.cells[static_cast<std::size_t>((row - 1) * screen.columns + column - 1)];
  }

  void findRuns() {
    for (int row = 1; row <= after_.rows; ++row) {
      int column = 1;
      while (column <= after_.columns) {
        if (looksAlike(cellOf(before_, row, column), cellOf(after_, row, column))) {
          ++column;
          continue;
        }
        ChangedRun run{row, column, column, true, 0, 0, 0};
        while (column <= after_.columns &&
               !looksAlike(cellOf(before_, row, column), cellOf(after_, row, column))) {
          const char32_t character = cellOf(after_, row, column).character;
          run.cells += characterBytes(character);
          if (character == U' ') {
            ++run.blanks;
          } else {
            run.isBlank = false;
          }
          run.last = column++;
        }
        const std::size_t glyphs = run.cells - run.blanks;
        run.paint =
            glyphs + std::min(run.blanks, canErase() ? std::min(eraseBytes(run), leastErase()) : run.blanks);
        runs_.push_back(run);
      }
    }
  }

  [[nodiscard]] bool canErase() const { return caps_.erasesInBackground || !caps_.hasColors(); }

  // The least an erase string costs at all: what a run's blanks among glyphs may cost.
  [[nodiscard]] std::size_t leastErase() const {
    std::size_t least = sizeOr(caps_.eraseLineEnd, kNoMove);
    for (int count = 1; count <= kScreenColumns; ++count) least = sizeOr(caps_.eraseRight(count), least);
    return least;
  }

  // Blanking the run's cells: spaces, ech of any count that wipes only blanks or changed cells,
  // or el where all the row beyond is so.
  [[nodiscard]] std::size_t eraseBytes(const ChangedRun& run) const {
    const auto count = static_cast<std::size_t>(run.last - run.first + 1);
    if (!canErase()) return count;
    std::size_t best = sizeOr(caps_.eraseRight(run.last - run.first + 1), count);
    int reach = run.last;
    while (reach < after_.columns && mayBeWiped(run.row, reach + 1)) {
      ++reach;
      best = sizeOr(caps_.eraseRight(reach - run.first + 1), best);
    }
    if (reach == after_.columns) best = sizeOr(caps_.eraseLineEnd, best);
    return best;
  }

  // Whether an erase may pass over the cell: it is blank after the frame, or painted anyway.
  [[nodiscard]] bool mayBeWiped(int row, int column) const {
    return cellOf(after_, row, column).character == U' ' ||
           !looksAlike(cellOf(before_, row, column), cellOf(after_, row, column));
  }

  [[nodiscard]] bool isBlankBetween(const ChangedRun& left, const ChangedRun& right) const {
    for (int column = left.last + 1; column < right.first; ++column) {
      if (cellOf(after_, left.row, column).character != U' ') return false;
    }
    return true;
  }

  // Where the cursor may stand before a run is reached: where it stood, after any other run
  // (none past the last column, where it waits to wrap), at the start of any erase.
  void collectOrigins() {
    origins_.assign(static_cast<std::size_t>(after_.rows + 1), {});
    originColumns_.assign(static_cast<std::size_t>(after_.columns + 2), false);
    const auto add = [&](int row, int column) {
      if (row < 1 || row > after_.rows || column < 1 || column > after_.columns) return;
      origins_[static_cast<std::size_t>(row)].push_back(column);
      originColumns_[static_cast<std::size_t>(column)] = true;
    };
    if (before_.cursor) add(before_.cursor->row, before_.cursor->column);
    for (const ChangedRun& run : runs_) {
      add(run.row, run.last + 1);
      if (run.blanks > 0 && canErase()) add(run.row, run.first);
    }
  }

  // The rows above a run from which cud1, a byte or two a row, may still beat cup.
  static constexpr int kRowsAboveTried = 12;

  [[nodiscard]] std::size_t reachBytes(const ChangedRun& run) const {
    if (before_.cursor == Position{run.row, run.first}) return 0;
    std::size_t best = caps_.moveTo(run.row, run.first).size();
    if (before_.cursor) best = std::min(best, moveBytes(before_.cursor, run.row, run.first, caps_));
    if (originColumns_[static_cast<std::size_t>(run.first)])
      best = sizeOr(caps_.moveToRow(run.row), best);  // vpa, from any row in the column
    for (int row = std::max(1, run.row - kRowsAboveTried); row <= run.row; ++row) {
      for (const int column : origins_[static_cast<std::size_t>(row)]) {
        // A run's own end or erase is no way to its start (where the cursor stood is, above).
        if (row == run.row && column >= run.first && column <= run.last + 1) continue;
        best = std::min(best, moveBytes(Position{row, column}, run.row, run.first, caps_));
        if (row == run.row && column < run.first) {
          // Or the cells in between written again, a byte each at the least.
          best = std::min(best, static_cast<std::size_t>(run.first - column));
        }
      }
    }
    return best;
  }

  // Once for each setaf value the changed glyphs need: painted in any order, no colour need be
  // set twice. On 8 colours bold adds to the pen and only the reset takes it away, so a writer
  // starting in bold paints its bold glyphs first and resets once.
  [[nodiscard]] std::size_t colorBytes() const {
    if (!caps_.hasColors()) return 0;
    struct Need {
      int value;
      std::size_t setaf;
      bool plain;
      bool bold;
    };
    std::vector<Need> needs;
    for (const ChangedRun& run : runs_) {
      for (int column = run.first; column <= run.last; ++column) {
        const driver::ScreenCell& cell = cellOf(after_, run.row, column);
        if (cell.character == U' ') continue;
        const int gameColor = findGameColor(cell, caps_);
        if (gameColor < 0) continue;
        const TerminalColor color = mapColor(gameColor, caps_.colorDepth);
        auto found = std::find_if(needs.begin(), needs.end(),
                                  [&](const Need& need) { return need.value == color.value; });
        if (found == needs.end()) {
          needs.push_back(
              {color.value, caps_.foregrounds[static_cast<std::size_t>(gameColor)].size(), false, false});
          found = needs.end() - 1;
        }
        found->setaf = std::min(found->setaf, caps_.foregrounds[static_cast<std::size_t>(gameColor)].size());
        (color.isBold ? found->bold : found->plain) = true;
      }
    }
    const bool needsPlain =
        std::any_of(needs.begin(), needs.end(), [](const Need& need) { return need.plain; });
    const bool needsBold =
        std::any_of(needs.begin(), needs.end(), [](const Need& need) { return need.bold; });
    const bool resets = before_.isPenBold && needsPlain;
    std::size_t bytes = 0;
    std::size_t cheapest = 0;
    for (const Need& need : needs) {
      // The pen's own value needs no setaf, but for plain glyphs after a reset.
      if (before_.penColor == need.value && !(resets && need.plain)) continue;
      bytes += need.setaf;
      cheapest = cheapest == 0 ? need.setaf : std::min(cheapest, need.setaf);
    }
    // Where the pen is not known, it may hold any one of them.
    if (!before_.penColor.has_value()) bytes -= cheapest;
    if (needsBold && !before_.isPenBold) bytes += caps_.startBold.size();
    if (resets) bytes += caps_.resetAttributes.size() + caps_.blackBackground.size();
    return bytes;
  }

  [[nodiscard]] std::size_t parkBytes() const {
    const int row = std::min(after_.rows, kScreenRows);
    const int column = std::min(after_.columns, kScreenColumns);
    std::size_t best = caps_.moveTo(row, column).size();
    for (int from = 1; from <= after_.rows; ++from) {
      for (const int at : origins_[static_cast<std::size_t>(from)]) {
        best = std::min(best, moveBytes(Position{from, at}, row, column, caps_));
      }
    }
    return best;
  }

  const ShownScreen& before_;
  const ShownScreen& after_;
  const TerminalCapabilities& caps_;
  std::vector<ChangedRun> runs_;
  std::vector<std::vector<int>> origins_;  // by row, the columns
  std::vector<bool> originColumns_;
};

}  // namespace

std::size_t measureFloor(const ShownScreen& before, const ShownScreen& after,
                         const TerminalCapabilities& caps) {
  return FloorCounter(before, after, caps).count();
}

}  // namespace zarnovik::bench
