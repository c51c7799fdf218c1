#include "traffic_floor.hpp"

#include <algorithm>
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

// Setting the colour: setaf, and bold with it where bold is part of how the type shows it.
std::size_t colorChangeBytes(int gameColor, const TerminalCapabilities& caps) {
  if (!caps.hasColors() || gameColor < 0) return 0;
  const bool bold = mapColor(gameColor, caps.colorDepth).isBold;
  return caps.foregrounds[static_cast<std::size_t>(gameColor)].size() + (bold ? caps.startBold.size() : 0);
}

std::size_t sizeOr(const std::string& text, std::size_t fallback) {
  return text.empty() ? fallback : std::min(text.size(), fallback);
}

// The cheapest single move from `from` to (row, column).
std::size_t moveBytes(const std::optional<Position>& from, int row, int column,
                      const TerminalCapabilities& caps) {
  std::size_t best = caps.moveTo(row, column).size();
  if (!from.has_value()) return best;
  if (*from == Position{row, column}) return 0;
  if (from->row == row) {
    best = sizeOr(caps.moveToColumn(column), best);
    if (column > from->column) {
      best = sizeOr(caps.moveRight(column - from->column), best);
    }
    if (column == 1) best = sizeOr(caps.carriageReturn, best);
  } else if (row > from->row && column == 1 && !caps.cursorDown.empty()) {
    best = std::min(best, caps.carriageReturn.size() +
                              caps.cursorDown.size() * static_cast<std::size_t>(row - from->row));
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
  return screen;
}

ShownScreen showScreen(const ScreenBuffer& frame, const TerminalCapabilities& caps,
                       std::optional<Position> cursor) {
  ShownScreen screen;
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
  int color = -2;  // not known at the frame's start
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
          if (cellColor != rewriteColor) rewrite += colorChangeBytes(cellColor, caps);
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
      if (allBlank && canErase) {
        bytes += std::min({count, sizeOr(caps.eraseRight(column - first), count),
                           column > after.columns ? sizeOr(caps.eraseLineEnd, count) : count});
      } else {
        for (int c = first; c < column; ++c) {
          const driver::ScreenCell& cell = at(after, c);
          ++bytes;
          if (cell.character == U' ') continue;
          const int cellColor = findGameColor(cell, caps);
          if (cellColor != color) bytes += colorChangeBytes(cellColor, caps);
          color = cellColor;
        }
      }
      cursor = column > std::min(after.columns, kScreenColumns)
                   ? std::nullopt
                   : std::optional<Position>(Position{row, column});
    }
  }
  return bytes;
}

}  // namespace zarnovik::bench
