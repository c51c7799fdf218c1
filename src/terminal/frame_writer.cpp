#include "terminal/frame_writer.hpp"

#include <array>
#include <cstdint>
#include <span>

namespace zarnovik {

namespace {

constexpr char kUnprintableStandIn = '?';

// A blank shows only the black background, whatever colour it was written in.
bool looksSame(const Cell& shown, const Cell& next, bool hasColors) {
  if (shown.character != next.character) return false;
  return next.character == ' ' || !hasColors || shown.foreground == next.foreground;
}

// Which of the changed cells a pass over the screen paints. On 8 colours only a reset ends
// bold, and it takes the colours with it: painting the plain cells and the bold ones in
// passes of their own resets once instead of at every switch.
enum class Pass : std::uint8_t { All, Plain, Bold };

void paintRow(FramePainter& painter, ShownTerminal& shown, const ScreenBuffer& next, int screenRow,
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
    const auto moveOnCost = [&](const FramePainter& from, int end) -> std::size_t {
      const int following = nextChangeAfter(end);
      return following <= lastColumn ? from.moveCost(terminalRow, following, nextRow) : 0;
    };
    enum class Way : std::uint8_t { Spaces, Erase, EraseLine };
    Way way = Way::Spaces;
    int end = changedEnd;
    std::size_t bestCost = 0;
    {
      std::string spaces;
      FramePainter trial = painter.writingInto(spaces);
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

void paintChanges(FramePainter& painter, ShownTerminal& shown, const ScreenBuffer& next, int terminalRows,
                  Pass pass) {
  for (int screenRow = 1; screenRow <= kScreenRows; ++screenRow) {
    const auto shownRow = deviceRowOf(screenRow, terminalRows);
    if (!shownRow) continue;
    const int terminalRow = *shownRow;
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
  FramePainter painter(caps, painting.bytes, isStart ? std::nullopt : from.cursor,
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
