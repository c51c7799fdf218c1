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

// What a cell of the next frame is to the painter: a blank, which only the background shows,
// or a glyph in a plain or a bold colour.
enum class CellKind : std::uint8_t { Blank, Plain, Bold };
using RowKinds = std::array<CellKind, kScreenColumns>;

// What the one pass over the next frame finds: where each screen row goes, and which cells
// differ from what the terminal shows. Every way of painting the frame is decided and costed
// from this, and none compares the frame again.
struct FrameChanges {
  std::array<int, kScreenRows> terminalRow;  // kNoRow for a row the terminal lacks
  std::array<int, kScreenRows> lastColumn;   // the last column painted on the row
  // The cells to paint over what the terminal shows (not filled in where that is unknown),
  // with whether a row has any.
  std::array<ChangedCells, kScreenRows> changed{};
  std::array<bool, kScreenRows> rowChanges{};
  bool hasChanges = false;
  // Among the glyphs that differ from what stands, and among all the frame's glyphs, on the
  // whole screen (the rows and columns the terminal lacks included).
  bool changesBold = false;
  bool changesPlain = false;
  bool hasBold = false;
  bool hasPlain = false;
};

// A frame to paint: what the pass found, and the cells as the terminal is to show them. An
// unchanged frame never gets this far.
struct FrameRows : FrameChanges {
  std::array<RowCells, kScreenRows> cells;
  std::array<RowKinds, kScreenRows> kinds;
  // The glyphs the terminal shows, which are what a screen blanked to black needs painted,
  // with whether a row has any, and how many there are.
  std::array<ChangedCells, kScreenRows> glyphCells{};
  std::array<bool, kScreenRows> rowGlyphs{};
  std::size_t glyphs = 0;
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

// Bold tells glyphs apart only on 8 colours, the one depth painted in passes by it.
CellKind kindOf(const Cell& cell, const TerminalCapabilities& caps) {
  if (cell.character == ' ') return CellKind::Blank;
  const bool isBold =
      caps.colorDepth == ColorDepth::Eight && mapColor(cell.foreground, caps.colorDepth).isBold;
  return isBold ? CellKind::Bold : CellKind::Plain;
}

// Which kinds of glyph the frame holds, and which of them differ from what stands: by
// CellKind, on the whole screen (the rows and columns the terminal lacks included), and only on
// 8 colours, where bold and plain glyphs are painted in passes of their own.
struct GlyphKinds {
  std::array<bool, 3> holds{};
  std::array<bool, 3> changes{};
};

// One row of the pass: marks the cells of the row that differ from what the terminal shows
// (isKnown: whether shown holds that) and returns whether any does.
bool findRowChanges(const ShownTerminal& shown, const ScreenBuffer& next, int screenRow, int lastColumn,
                    const TerminalCapabilities& caps, bool isKnown, ChangedCells& changed,
                    GlyphKinds& kinds) {
  const bool hasColors = caps.hasColors();
  const bool isEight = caps.colorDepth == ColorDepth::Eight;
  const auto shownRow = shown.cells.row(screenRow);
  // The buffer keeps its cells row by row, in one array.
  const std::span<const Cell> nextRow(&next.cell(screenRow, 1), kScreenColumns);
  bool rowChanges = false;
  const int lastRead = isEight ? kScreenColumns : lastColumn;
  for (int column = 1; column <= lastRead; ++column) {
    const auto at = static_cast<std::size_t>(column - 1);
    const Cell& nextCell = nextRow[at];
    const Cell& shownCell = shownRow[at];
    // The same cell, already shown as it is: the one question most cells of a frame ask.
    const bool isShown =
        shownCell == nextCell && shownCellCharacter(nextCell.character) == nextCell.character;
    const bool differs = isKnown && !isShown && !looksSame(shownCell, shownForm(nextCell), hasColors);
    if (isEight) {
      const auto kind = static_cast<std::size_t>(kindOf(shownForm(nextCell), caps));
      kinds.holds[kind] = true;
      kinds.changes[kind] = kinds.changes[kind] || differs;
    }
    if (column > lastColumn) continue;
    changed[static_cast<std::size_t>(column)] = differs;
    rowChanges = rowChanges || differs;
  }
  return rowChanges;
}

// The one pass over the next frame, which reads it where it lies: where each row goes, and
// which cells differ from what the terminal shows.
FrameChanges findChanges(const ShownTerminal& shown, const ScreenBuffer& next, DeviceSize terminal,
                         const TerminalCapabilities& caps, bool isKnown) {
  FrameChanges rows;
  GlyphKinds kinds;
  for (int screenRow = 1; screenRow <= kScreenRows; ++screenRow) {
    const auto index = static_cast<std::size_t>(screenRow - 1);
    const int terminalRow = deviceRowOf(screenRow, terminal.rows).value_or(kNoRow);
    rows.terminalRow[index] = terminalRow;
    rows.lastColumn[index] = lastPaintedColumn(terminalRow, terminal, caps);
    const int lastColumn = terminalRow == kNoRow ? 0 : rows.lastColumn[index];
    rows.rowChanges[index] =
        findRowChanges(shown, next, screenRow, lastColumn, caps, isKnown, rows.changed[index], kinds);
    rows.hasChanges = rows.hasChanges || rows.rowChanges[index];
  }
  rows.hasBold = kinds.holds[static_cast<std::size_t>(CellKind::Bold)];
  rows.hasPlain = kinds.holds[static_cast<std::size_t>(CellKind::Plain)];
  rows.changesBold = kinds.changes[static_cast<std::size_t>(CellKind::Bold)];
  rows.changesPlain = kinds.changes[static_cast<std::size_t>(CellKind::Plain)];
  return rows;
}

// The frame's cells as the painter writes them, for a frame that is to be painted.
FrameRows copyCells(const FrameChanges& changes, const ScreenBuffer& next, const TerminalCapabilities& caps) {
  FrameRows rows;
  static_cast<FrameChanges&>(rows) = changes;
  std::size_t glyphs = 0;
  for (int screenRow = 1; screenRow <= kScreenRows; ++screenRow) {
    const auto index = static_cast<std::size_t>(screenRow - 1);
    const int lastColumn = rows.terminalRow[index] == kNoRow ? 0 : rows.lastColumn[index];
    const std::span<const Cell> nextRow(&next.cell(screenRow, 1), kScreenColumns);
    bool rowGlyphs = false;
    for (std::size_t at = 0; at < kScreenColumns; ++at) {
      const Cell cell = shownForm(nextRow[at]);
      const CellKind kind = kindOf(cell, caps);
      rows.cells[index][at] = cell;
      rows.kinds[index][at] = kind;
      if (static_cast<int>(at) >= lastColumn) continue;
      const bool isGlyph = kind != CellKind::Blank;
      rows.glyphCells[index][at + 1] = isGlyph;
      rowGlyphs = rowGlyphs || isGlyph;
      glyphs += isGlyph ? 1U : 0U;
    }
    rows.rowGlyphs[index] = rowGlyphs;
  }
  rows.glyphs = glyphs;
  return rows;
}

const RowCells& rowCells(const FrameRows& rows, int screenRow) {
  return rows.cells[static_cast<std::size_t>(screenRow - 1)];
}

const Cell& cellAt(const RowCells& row, int column) {
  return row[static_cast<std::size_t>(column - 1)];
}

// Which of the changed cells a pass over the screen paints. On 8 colours only a reset ends
// bold, and it takes the colours with it: painting the plain cells and the bold ones in
// passes of their own resets once instead of at every switch.
enum class Pass : std::uint8_t { All, Plain, Bold };

bool isInPass(CellKind kind, Pass pass) {
  return pass == Pass::All || (kind == CellKind::Bold) == (pass == Pass::Bold);
}

// What the painting starts from: the terminal's picture as it is, or a screen it makes blank
// first. On a blank screen whose blanks show black, the glyphs are what changes; where clear
// leaves no black, or the type has none, every cell is painted.
enum class Start : std::uint8_t { OverShown, OnBlanks, OnUnknown };

// Every cell of a row: where the terminal's picture is unknown.
constexpr ChangedCells kEveryCell = [] {
  ChangedCells every{};
  for (std::size_t column = 1; column <= kScreenColumns; ++column) every[column] = true;
  return every;
}();

// The cells of the row that the pass paints, or nothing when there are none. Decided once for
// the row: each cell is painted at most once, left to right, so what is to its right is still
// as the row began when the painter gets there. A pass of every kind takes what the frame's
// one pass found as it is; the others keep only their kind's cells, in scratch.
const ChangedCells* selectCells(const FrameRows& rows, std::size_t index, Start start, Pass pass,
                                ChangedCells& scratch) {
  const ChangedCells* found = &kEveryCell;
  if (start == Start::OverShown) {
    if (!rows.rowChanges[index]) return nullptr;
    found = &rows.changed[index];
  } else if (start == Start::OnBlanks) {
    if (!rows.rowGlyphs[index]) return nullptr;
    found = &rows.glyphCells[index];
  }
  if (pass == Pass::All) return found;
  const RowKinds& kinds = rows.kinds[index];
  bool hasChanges = false;
  scratch.fill(false);
  for (int column = 1; column <= rows.lastColumn[index]; ++column) {
    const auto at = static_cast<std::size_t>(column);
    scratch[at] = (*found)[at] && isInPass(kinds[at - 1], pass);
    hasChanges = hasChanges || scratch[at];
  }
  return hasChanges ? &scratch : nullptr;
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

void paintRow(FramePainter& painter, ShownTerminal& shown, const FrameRows& rows, int screenRow, Start start,
              Pass pass) {
  const auto index = static_cast<std::size_t>(screenRow - 1);
  const int terminalRow = rows.terminalRow[index];
  if (terminalRow == kNoRow) return;
  ChangedCells scratch;
  const ChangedCells* changed = selectCells(rows, index, start, pass, scratch);
  if (changed == nullptr) return;
  paintChangedCells(painter, shown, rowCells(rows, screenRow), *changed, screenRow, terminalRow,
                    rows.lastColumn[index]);
}

void paintChanges(FramePainter& painter, ShownTerminal& shown, const FrameRows& rows, FrameOrder order,
                  Start start, Pass pass) {
  if (order == FrameOrder::BottomRowFirst) paintRow(painter, shown, rows, kScreenRows, start, pass);
  const int lastRow = order == FrameOrder::BottomRowFirst ? kScreenRows - 1 : kScreenRows;
  for (int screenRow = 1; screenRow <= lastRow; ++screenRow)
    paintRow(painter, shown, rows, screenRow, start, pass);
}

void fillCells(ShownTerminal& shown, char character) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column)
      shown.cells[Position{row, column}] = Cell{character, kStartColor};
  }
}

// Whether the glyphs the frame paints include both bold and plain colours (over what stands,
// all of them where starting over): only then are separate passes tried, which save a reset
// or the moves between the two.
bool mixesBoldAndPlain(const FrameRows& rows, bool startsOver) {
  return startsOver ? rows.hasBold && rows.hasPlain : rows.changesBold && rows.changesPlain;
}

// The least a frame painted on a cleared screen can cost: the clear and a byte per glyph.
std::size_t clearedPaintFloor(const FrameRows& rows, const TerminalCapabilities& caps) {
  return caps.clearScreen.size() + rows.glyphs;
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
  Start start = Start::OverShown;
  if (startsOver) {
    // A type without clear, or whose clear leaves no black, gets every cell painted.
    const bool clears = !caps.clearScreen.empty();
    if (clears) painter.clear();
    start = clears && erasesToBlack(caps) ? Start::OnBlanks : Start::OnUnknown;
    fillCells(painting.shown, start == Start::OnBlanks ? ' ' : ShownTerminal::kUnknownCharacter);
  }
  for (const Pass pass : passes) paintChanges(painter, painting.shown, rows, order, start, pass);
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
  const FrameChanges changes = findChanges(shown, next, terminal, caps, !isStart);
  // An unchanged frame costs the pass and nothing more.
  if (!isStart && !changes.hasChanges) return {};
  const FrameRows rows = copyCells(changes, next, caps);
  std::optional<Painting> best;
  const auto consider = [&](bool startsOver) {
    const auto tryPasses = [&](std::span<const Pass> passes) {
      Painting painting = paint(shown, rows, terminal, caps, order, startsOver, passes);
      if (!best.has_value() || painting.bytes.size() < best->bytes.size()) best = std::move(painting);
    };
    tryPasses(kOnePass);
    if (caps.colorDepth != ColorDepth::Eight || !mixesBoldAndPlain(rows, startsOver)) return;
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
