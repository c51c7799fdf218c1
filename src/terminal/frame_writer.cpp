#include "terminal/frame_writer.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "console/printable_text.hpp"
#include "console/screen_size.hpp"

namespace zarnovik {

namespace {

constexpr int kNoRow = 0;

using RowCells = std::array<Cell, kScreenColumns>;
// By column from 1; index 0 and the one past the last column stay false.
using ChangedCells = std::array<bool, kScreenColumns + 2>;

// The next frame as the terminal is to show it, with where each screen row goes.
struct FrameRows {
  std::array<RowCells, kScreenRows> cells;
  std::array<int, kScreenRows> terminalRow;  // kNoRow for a row the terminal lacks
  std::array<int, kScreenRows> lastColumn;   // the last column painted on the row
};

// A blank shows only the black background, whatever colour it was written in.
bool looksSame(const Cell& shown, const Cell& next, bool hasColors) {
  if (shown.character != next.character) return false;
  return next.character == ' ' || !hasColors || shown.foreground == next.foreground;
}

Cell shownForm(Cell cell) {
  cell.character = shownCellCharacter(cell.character);
  return cell;
}

// The last column of the screen the terminal has.
int lastShownColumn(DeviceSize terminal) {
  return std::min(terminal.columns, kScreenColumns);
}

// The last column painted on a terminal row: where writing the last cell of the bottom row
// would scroll the screen, that cell is left alone.
int lastPaintedColumn(int terminalRow, DeviceSize terminal, const TerminalCapabilities& caps) {
  const int lastColumn = lastShownColumn(terminal);
  return caps.wrapsAtOnce && terminalRow == terminal.rows ? lastColumn - 1 : lastColumn;
}

// Whether erasing leaves blanks on black: where the terminal erases in the background colour,
// or shows no colour at all.
bool erasesToBlack(const TerminalCapabilities& caps) {
  return caps.erasesInBackground || !caps.hasColors();
}

FrameRows prepareRows(const ScreenBuffer& next, DeviceSize terminal, const TerminalCapabilities& caps) {
  FrameRows rows;
  for (int screenRow = 1; screenRow <= kScreenRows; ++screenRow) {
    const auto index = static_cast<std::size_t>(screenRow - 1);
    const int terminalRow = deviceRowOf(screenRow, terminal.rows).value_or(kNoRow);
    rows.terminalRow[index] = terminalRow;
    rows.lastColumn[index] = lastPaintedColumn(terminalRow, terminal, caps);
    RowCells& row = rows.cells[index];
    for (int column = 1; column <= kScreenColumns; ++column) {
      row[static_cast<std::size_t>(column - 1)] = shownForm(next.cell(screenRow, column));
    }
  }
  return rows;
}

const RowCells& rowCells(const FrameRows& rows, int screenRow) {
  return rows.cells[static_cast<std::size_t>(screenRow - 1)];
}

const Cell& cellAt(const RowCells& row, int column) {
  return row[static_cast<std::size_t>(column - 1)];
}

// Whether the terminal already shows every cell the writer would paint: the one question an
// unchanged frame costs, so it reads the frame as it is, with nothing copied.
bool showsFrame(const ShownTerminal& shown, const ScreenBuffer& next, DeviceSize terminal,
                const TerminalCapabilities& caps) {
  const bool hasColors = caps.hasColors();
  for (int screenRow = 1; screenRow <= kScreenRows; ++screenRow) {
    const std::optional<int> terminalRow = deviceRowOf(screenRow, terminal.rows);
    if (!terminalRow) continue;
    const int lastColumn = lastPaintedColumn(*terminalRow, terminal, caps);
    const auto shownRow = shown.cells.row(screenRow);
    // The buffer keeps its cells row by row, in one array.
    const std::span<const Cell> nextRow(&next.cell(screenRow, 1), kScreenColumns);
    for (std::size_t column = 0; column < static_cast<std::size_t>(lastColumn); ++column) {
      const Cell& nextCell = nextRow[column];
      const Cell& shownCell = shownRow[column];
      if (shownCell == nextCell && shownCellCharacter(nextCell.character) == nextCell.character) continue;
      if (!looksSame(shownCell, shownForm(nextCell), hasColors)) return false;
    }
  }
  return true;
}

// Which of the changed cells a pass over the screen paints. On 8 colours only a reset ends
// bold, and it takes the colours with it: painting the plain cells and the bold ones in
// passes of their own resets once instead of at every switch.
enum class Pass : std::uint8_t { All, Plain, Bold };

bool isBoldGlyph(const Cell& cell, const TerminalCapabilities& caps) {
  return cell.character != ' ' && mapColor(cell.foreground, caps.colorDepth).isBold;
}

bool isInPass(const Cell& cell, Pass pass, const TerminalCapabilities& caps) {
  return pass == Pass::All || isBoldGlyph(cell, caps) == (pass == Pass::Bold);
}

// Marks the cells of the row that the pass paints; false when there are none. Decided once
// for the row: each cell is painted at most once, left to right, so what is to its right is
// still as the row began when the painter gets there.
bool findChangedCells(const ShownTerminal& shown, const RowCells& row, int screenRow, int lastColumn,
                      const TerminalCapabilities& caps, Pass pass, ChangedCells& changed) {
  const bool hasColors = caps.hasColors();
  const auto shownRow = shown.cells.row(screenRow);
  bool hasChanges = false;
  changed.fill(false);
  for (int column = 1; column <= lastColumn; ++column) {
    const auto at = static_cast<std::size_t>(column - 1);
    const bool isChanged = !looksSame(shownRow[at], row[at], hasColors) && isInPass(row[at], pass, caps);
    changed[static_cast<std::size_t>(column)] = isChanged;
    hasChanges = hasChanges || isChanged;
  }
  return hasChanges;
}

enum class Way : std::uint8_t { Spaces, Erase, EraseLine };

struct Blanking {
  Way way = Way::Spaces;
  int end = 0;  // the last column it covers
};

// The cheapest way to blank the changed cells from column on, where the next frame has a run
// of blanks: spaces over the changed cells the run starts with, or an erase over them or on
// to the run's last changed cell (covering the unchanged blanks between for nothing), or an
// erase of the rest of the line. Each is priced with the move on to the next change from
// where it leaves the cursor.
Blanking chooseBlanking(const FramePainter& painter, const RowCells& row, const ChangedCells& changed,
                        int terminalRow, int column, int lastColumn) {
  const TerminalCapabilities& caps = painter.caps();
  const auto isChanged = [&](int c) { return changed[static_cast<std::size_t>(c)]; };
  int blankEnd = column;
  while (blankEnd < lastColumn && cellAt(row, blankEnd + 1).character == ' ') ++blankEnd;
  int changedEnd = column;
  while (changedEnd < blankEnd && isChanged(changedEnd + 1)) ++changedEnd;
  int lastChanged = changedEnd;
  for (int c = changedEnd + 1; c <= blankEnd; ++c) {
    if (isChanged(c)) lastChanged = c;
  }
  const auto moveOnCost = [&](const FramePainter& from, int end) -> std::size_t {
    int following = end + 1;
    while (following <= lastColumn && !isChanged(following)) ++following;
    return following <= lastColumn ? from.moveCost(terminalRow, following, row) : 0;
  };
  Blanking best{Way::Spaces, changedEnd};
  std::size_t bestCost = 0;
  {
    std::string spaces;
    FramePainter trial = painter.writingInto(spaces);
    for (int c = column; c <= changedEnd; ++c) trial.put(cellAt(row, c));
    bestCost = spaces.size() + moveOnCost(trial, changedEnd);
  }
  // Erasing is for a terminal that erases to the black the cells stand on.
  if (!erasesToBlack(caps)) return best;
  for (const int eraseEnd : {changedEnd, lastChanged}) {
    const std::string& erase = caps.eraseRight(eraseEnd - column + 1);
    if (erase.empty()) continue;
    const std::size_t cost = erase.size() + moveOnCost(painter, eraseEnd);
    if (cost < bestCost) {
      best = {Way::Erase, eraseEnd};
      bestCost = cost;
    }
  }
  if (blankEnd == kScreenColumns && !caps.eraseLineEnd.empty() && caps.eraseLineEnd.size() < bestCost)
    best = {Way::EraseLine, kScreenColumns};
  return best;
}

void paintChangedCells(FramePainter& painter, ShownTerminal& shown, const RowCells& row,
                       const ChangedCells& changed, int screenRow, int terminalRow, int lastColumn) {
  int column = 1;
  while (column <= lastColumn) {
    if (!changed[static_cast<std::size_t>(column)]) {
      ++column;
      continue;
    }
    painter.moveTo(terminalRow, column, row);
    if (cellAt(row, column).character != ' ') {
      painter.put(cellAt(row, column));
      shown.cells[Position{screenRow, column}] = cellAt(row, column);
      ++column;
      continue;
    }
    const Blanking blanking = chooseBlanking(painter, row, changed, terminalRow, column, lastColumn);
    switch (blanking.way) {
      case Way::Spaces:
        for (int c = column; c <= blanking.end; ++c) painter.put(cellAt(row, c));
        break;
      case Way::Erase:
        painter.eraseRight(blanking.end - column + 1);
        break;
      case Way::EraseLine:
        painter.eraseLineEnd();
        break;
    }
    for (int c = column; c <= blanking.end; ++c) shown.cells[Position{screenRow, c}] = cellAt(row, c);
    column = blanking.end + 1;
  }
}

void paintRow(FramePainter& painter, ShownTerminal& shown, const FrameRows& rows, int screenRow, Pass pass) {
  const auto index = static_cast<std::size_t>(screenRow - 1);
  const int terminalRow = rows.terminalRow[index];
  if (terminalRow == kNoRow) return;
  ChangedCells changed;
  const RowCells& row = rowCells(rows, screenRow);
  if (!findChangedCells(shown, row, screenRow, rows.lastColumn[index], painter.caps(), pass, changed)) return;
  paintChangedCells(painter, shown, row, changed, screenRow, terminalRow, rows.lastColumn[index]);
}

void paintChanges(FramePainter& painter, ShownTerminal& shown, const FrameRows& rows, FrameOrder order,
                  Pass pass) {
  if (order == FrameOrder::BottomRowFirst) paintRow(painter, shown, rows, kScreenRows, pass);
  const int lastRow = order == FrameOrder::BottomRowFirst ? kScreenRows - 1 : kScreenRows;
  for (int screenRow = 1; screenRow <= lastRow; ++screenRow) paintRow(painter, shown, rows, screenRow, pass);
}

void fillCells(ShownTerminal& shown, char character) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column)
      shown.cells[Position{row, column}] = Cell{character, kStartColor};
  }
}

// Whether the glyphs the frame paints over what stands include both bold and plain colours
// (ignoring what stands where starting over): only then can separate passes save a reset.
bool mixesBoldAndPlain(const ShownTerminal& shown, const FrameRows& rows, const TerminalCapabilities& caps,
                       bool startsOver) {
  bool hasBold = false;
  bool hasPlain = false;
  for (int screenRow = 1; screenRow <= kScreenRows; ++screenRow) {
    const RowCells& row = rowCells(rows, screenRow);
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = cellAt(row, column);
      if (cell.character == ' ') continue;
      if (!startsOver && looksSame(shown.cells[Position{screenRow, column}], cell, true)) continue;
      (isBoldGlyph(cell, caps) ? hasBold : hasPlain) = true;
      if (hasBold && hasPlain) return true;
    }
  }
  return false;
}

// The least a frame painted on a cleared screen can cost: the clear and a byte per glyph.
std::size_t clearedPaintFloor(const FrameRows& rows, const TerminalCapabilities& caps) {
  std::size_t bytes = caps.clearScreen.size();
  for (int screenRow = 1; screenRow <= kScreenRows; ++screenRow) {
    const auto index = static_cast<std::size_t>(screenRow - 1);
    if (rows.terminalRow[index] == kNoRow) continue;
    for (int column = 1; column <= rows.lastColumn[index]; ++column)
      bytes += cellAt(rows.cells[index], column).character == ' ' ? 0U : 1U;
  }
  return bytes;
}

// Where the cursor cannot be hidden (vt100) it rests after each frame in the one cell the game
// never writes, the last of the prompt's row, out of the player's way. Where civis hides it,
// it stays where the frame's last byte left it: a move would buy nothing.
void parkVisibleCursor(FramePainter& painter, const FrameRows& rows, DeviceSize terminal,
                       const TerminalCapabilities& caps) {
  constexpr auto kPromptIndex = static_cast<std::size_t>(kScreenRows - 1);
  if (!caps.hideCursor.empty() || rows.terminalRow[kPromptIndex] == kNoRow) return;
  painter.moveTo(rows.terminalRow[kPromptIndex], lastShownColumn(terminal), rowCells(rows, kScreenRows));
}

// One way of painting the frame: its bytes and what the terminal shows after them.
struct Painting {
  std::string bytes;
  ShownTerminal shown;
};

// startsOver: the frame is painted on a screen it makes blank (with clear where the type has
// it) rather than over what the terminal shows.
Painting paint(const ShownTerminal& from, const FrameRows& rows, DeviceSize terminal,
               const TerminalCapabilities& caps, FrameOrder order, bool startsOver,
               std::span<const Pass> passes) {
  Painting painting;
  painting.shown = from;
  const bool isStart = !from.isKnown || from.terminalSize != terminal;
  FramePainter painter(caps, painting.bytes, isStart ? std::nullopt : from.cursor,
                       isStart ? TerminalPen{} : from.pen, lastShownColumn(terminal));
  // Whatever another program or a stop left in the attributes goes first.
  if (isStart) painter.resetPen();
  if (startsOver) {
    // A type without clear, or whose clear leaves no black, gets every cell painted.
    const bool clears = !caps.clearScreen.empty();
    if (clears) painter.clear();
    fillCells(painting.shown, clears && erasesToBlack(caps) ? ' ' : ShownTerminal::kUnknownCharacter);
  }
  for (const Pass pass : passes) paintChanges(painter, painting.shown, rows, order, pass);
  parkVisibleCursor(painter, rows, terminal, caps);
  painting.shown.isKnown = true;
  painting.shown.terminalSize = terminal;
  painting.shown.cursor = painter.cursor();
  painting.shown.pen = painter.pen();
  return painting;
}

}  // namespace

std::string writeFrame(ShownTerminal& shown, const ScreenBuffer& next, DeviceSize terminal,
                       const TerminalCapabilities& caps, FrameOrder order) {
  constexpr std::array<Pass, 1> kOnePass{Pass::All};
  constexpr std::array<Pass, 2> kPlainFirst{Pass::Plain, Pass::Bold};
  constexpr std::array<Pass, 2> kBoldFirst{Pass::Bold, Pass::Plain};
  const bool isStart = !shown.isKnown || shown.terminalSize != terminal;
  // An unchanged frame costs the comparison and nothing more.
  if (!isStart && showsFrame(shown, next, terminal, caps)) return {};
  const FrameRows rows = prepareRows(next, terminal, caps);
  std::optional<Painting> best;
  const auto consider = [&](bool startsOver) {
    const auto tryPasses = [&](std::span<const Pass> passes) {
      Painting painting = paint(shown, rows, terminal, caps, order, startsOver, passes);
      if (!best.has_value() || painting.bytes.size() < best->bytes.size()) best = std::move(painting);
    };
    tryPasses(kOnePass);
    if (caps.colorDepth != ColorDepth::Eight || !mixesBoldAndPlain(shown, rows, caps, startsOver)) return;
    tryPasses(kPlainFirst);
    tryPasses(kBoldFirst);
  };
  // An unknown picture always starts over. A known one is painted over, and cleared instead
  // only where the type clears to black and the clear could come out shorter.
  if (isStart) {
    consider(true);
  } else {
    consider(false);
    if (erasesToBlack(caps) && !caps.clearScreen.empty() &&
        clearedPaintFloor(rows, caps) < best->bytes.size())
      consider(true);
  }
  shown = best->shown;
  return std::move(best->bytes);
}

}  // namespace zarnovik
