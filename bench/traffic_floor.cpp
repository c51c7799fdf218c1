#include "traffic_floor.hpp"

namespace zarnovik::bench {

namespace {

bool looksAlike(const driver::ScreenCell& left, const driver::ScreenCell& right) {
  if (left.character == U' ' || right.character == U' ') return left.character == right.character;
  return left.character == right.character && left.foreground == right.foreground && left.bold == right.bold;
}

// Bytes of the run [first, last] of one row: its cells after one cursor move and one colour
// change, to the colour of its first glyph (light grey for a run of blanks only).
std::size_t runBytes(const ShownScreen& after, int row, int first, int last, const TerminalStrings& strings) {
  int color = kStartColor;
  bool bold = false;
  for (int column = first; column <= last; ++column) {
    const driver::ScreenCell& cell =
        after.cells[static_cast<std::size_t>((row - 1) * after.columns + column - 1)];
    if (cell.character == U' ') continue;
    color = cell.foreground < 0 ? kStartColor : cell.foreground;
    bold = cell.bold;
    break;
  }
  return strings.cursorMove(row, first) + strings.colorChange(color, bold) +
         static_cast<std::size_t>(last - first + 1);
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
  return screen;
}

std::size_t measureFloor(const ShownScreen& before, const ShownScreen& after,
                         const TerminalStrings& strings) {
  std::size_t bytes = 0;
  for (int row = 1; row <= after.rows; ++row) {
    int column = 1;
    while (column <= after.columns) {
      const auto at = [&](const ShownScreen& screen, int c) -> const driver::ScreenCell& {
        return screen.cells[static_cast<std::size_t>((row - 1) * screen.columns + c - 1)];
      };
      if (looksAlike(at(before, column), at(after, column))) {
        ++column;
        continue;
      }
      const int first = column;
      while (column <= after.columns && !looksAlike(at(before, column), at(after, column))) ++column;
      bytes += runBytes(after, row, first, column - 1, strings);
    }
  }
  return bytes;
}

}  // namespace zarnovik::bench
