#include "traffic_floor.hpp"

#include <algorithm>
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

// Colours not known by their game colour: at the frame's start, plain or bold.
constexpr int kUnknownColor = -2;
constexpr int kUnknownBoldColor = -3;

// Setting the colour after `previous` (or one of the two above): setaf, and bold with it where bold
// is part of how the type shows it. On 8 colours only a reset ends bold, and the reset takes
// the background with it: sgr0, the black background and the pen again.
std::size_t colorChangeBytes(int previous, int gameColor, const TerminalCapabilities& caps) {
  if (!caps.hasColors() || gameColor < 0) return 0;
  const bool bold = mapColor(gameColor, caps.colorDepth).isBold;
  const bool wasBold =
      previous >= 0 ? mapColor(previous, caps.colorDepth).isBold : previous == kUnknownBoldColor;
  std::size_t bytes = caps.foregrounds[static_cast<std::size_t>(gameColor)].size();
  if (bold && !wasBold) bytes += caps.startBold.size();
  if (wasBold && !bold) bytes += caps.resetAttributes.size() + caps.blackBackground.size();
  return bytes;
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
                       std::optional<Position> cursor, bool isPenBold) {
  ShownScreen screen;
  screen.isPenBold = isPenBold;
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

std::size_t measureFloor(const ShownScreen& before, const ShownScreen& after,
                         const TerminalCapabilities& caps) {
  std::size_t bytes = 0;
  std::optional<Position> cursor = before.cursor;
  int color = before.isPenBold ? kUnknownBoldColor : kUnknownColor;
  const bool canErase = caps.erasesInBackground || !caps.hasColors();
  for (int row = 1; row <= after.rows; ++row) {
    const auto at = [&](const ShownScreen& screen, int c) -> const driver::ScreenCell& {
      return screen.cells[static_cast<std::size_t>((row - 1) * screen.columns + c - 1)];
    };
    int column = 1;
    while (column <= after.columns) {
      if (looksAlike(at(before, column), at(after, column))) {
        ++column;
        continue;
      }
      const int first = column;
      while (column <= after.columns && !looksAlike(at(before, column), at(after, column))) ++column;
      std::size_t move = moveBytes(cursor, row, first, caps);
      if (cursor.has_value() && cursor->row == row && cursor->column < first) {
        // Or the unchanged cells in between written again, in their colours.
        std::size_t rewrite = 0;
        int rewriteColor = color;
        for (int c = cursor->column; c < first && rewrite < move; ++c) {
          ++rewrite;
          if (at(after, c).character == U' ') continue;
          const int cellColor = findGameColor(at(after, c), caps);
          if (cellColor != rewriteColor) rewrite += colorChangeBytes(rewriteColor, cellColor, caps);
          rewriteColor = cellColor;
        }
        if (rewrite < move) {
          move = rewrite;
          color = rewriteColor;
        }
      }
      bytes += move;
      const bool allBlank =
          std::all_of(after.cells.begin() + (row - 1) * after.columns + first - 1,
                      after.cells.begin() + (row - 1) * after.columns + column - 1,
                      [](const driver::ScreenCell& cell) { return cell.character == U' '; });
      const auto count = static_cast<std::size_t>(column - first);
      const std::size_t erase =
          allBlank && canErase ? std::min(sizeOr(caps.eraseRight(column - first), count),
                                          column > after.columns ? sizeOr(caps.eraseLineEnd, count) : count)
                               : count;
      if (erase < count) {
        // An erase leaves the cursor where it began.
        bytes += erase;
        cursor = Position{row, first};
        continue;
      }
      {
        for (int c = first; c < column; ++c) {
          const driver::ScreenCell& cell = at(after, c);
          ++bytes;
          if (cell.character == U' ') continue;
          const int cellColor = findGameColor(cell, caps);
          if (cellColor != color) bytes += colorChangeBytes(color, cellColor, caps);
          color = cellColor;
        }
      }
      cursor = column > std::min(after.columns, kScreenColumns)
                   ? std::nullopt
                   : std::optional<Position>(Position{row, column});
    }
  }
  // A cursor that cannot be hidden is moved out of the way after every frame that changed.
  if (bytes > 0 && caps.hideCursor.empty())
    bytes += moveBytes(cursor, std::min(after.rows, kScreenRows), kScreenColumns, caps);
  return bytes;
}

}  // namespace zarnovik::bench
