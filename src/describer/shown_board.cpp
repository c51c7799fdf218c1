/*
 * Recognises a board by its top wall, its status line and a Q, and copies what stands inside the
 * walls into a value that can be compared with another frame's. A failed test gives nothing, and
 * the caller hands that outcome to the word reader as showsBoard, which decides whether words come
 * from the whole screen or only from below row 23. Rows and columns count from 1 throughout, and
 * nothing is kept between calls.
 */
#include "describer/shown_board.hpp"

#include "console/screen_buffer.hpp"

namespace zarnovik {
namespace {

constexpr char kPlayerGlyph = 'Q';
constexpr char kWallGlyph = '#';
// The status line's texts begin at fixed columns of row 23: " Energy =" at 3, " Safe
// Teleports =" at 43, each number right after its label.
constexpr std::string_view kEnergyLabel = " Energy =";
constexpr int kEnergyColumn = 3;
constexpr std::string_view kStockLabel = " Safe Teleports =";
constexpr int kStockColumn = 43;

[[nodiscard]] char characterAt(const ScreenBuffer& screen, int row, int column) {
  return screen.cell(row, column).character;
}

[[nodiscard]] bool showsText(const ScreenBuffer& screen, int row, int column, std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (characterAt(screen, row, column + static_cast<int>(at)) != text[at]) return false;
  }
  return true;
}

[[nodiscard]] bool rowShows(const ScreenBuffer& screen, int row, std::string_view text) {
  // The last start tried puts the text's end in column 80: for the six characters of "Yahoo!" that
  // is column 75.
  for (int column = 1; column + static_cast<int>(text.size()) <= kScreenColumns + 1; ++column) {
    if (showsText(screen, row, column, text)) return true;
  }
  return false;
}

[[nodiscard]] bool showsStatusLine(const ScreenBuffer& screen) {
  return showsText(screen, kBoardLastRow, 1, "##") &&
         showsText(screen, kBoardLastRow, kEnergyColumn, kEnergyLabel);
}

// The number after a label at column, a blank or a minus sign and then digits.
[[nodiscard]] ShownNumber readNumber(const ScreenBuffer& screen, int column) {
  ShownNumber number;
  // The energy label fills columns 3 to 11, so its sign is at 12 and its digits begin at 13: "
  // 250" gives "250".
  const char sign = characterAt(screen, kBoardLastRow, column);
  if (sign == '-') number.text[number.size++] = sign;
  for (int at = column + 1; number.size < number.text.size() && at <= kScreenColumns; ++at) {
    const char digit = characterAt(screen, kBoardLastRow, at);
    if (digit < '0' || digit > '9') break;
    number.text[number.size++] = digit;
  }
  // Replacing the whole value also clears a lone minus from the text array, which equality
  // compares in full.
  if (number.size == 0 || number.view() == "-") number = ShownNumber{{'?'}, 1};
  return number;
}

void addStatus(const ScreenBuffer& screen, SpokenText& words) {
  words.add("Energy ");
  words.add(readNumber(screen, kEnergyColumn + static_cast<int>(kEnergyLabel.size())).view());
  words.add(", safe teleports ");
  words.add(readNumber(screen, kStockColumn + static_cast<int>(kStockLabel.size())).view());
}

void addWords(const ScreenBuffer& screen, int first, int last, SpokenText& words) {
  for (int row = first; row <= last; ++row) {
    bool isInText = false;
    bool blankAfterText = false;
    // A wall or two blanks end a text; one blank stays inside it.
    for (int column = 1; column <= kScreenColumns + 1; ++column) {
      // The step past column 80 counts as a wall, so a text that reaches the screen's edge is
      // still ended.
      const char character = column > kScreenColumns ? kWallGlyph : characterAt(screen, row, column);
      if (character == kWallGlyph || (character == ' ' && blankAfterText)) {
        if (isInText) words.add('\n');
        isInText = false;
        blankAfterText = false;
      } else if (character == ' ') {
        blankAfterText = isInText;
      } else {
        // The blank is written only once another character follows, so a text never ends in one.
        if (blankAfterText) words.add(' ');
        words.add(character);
        isInText = true;
        blankAfterText = false;
      }
    }
  }
}

}  // namespace

char ShownBoard::pieceAt(Position at) const {
  if (at.row < 2 || at.row >= kBoardLastRow || at.column < 2 || at.column >= kBoardLastColumn) return ' ';
  // This must match the order in which readBoard fills the array: row 2, column 2 is index 0, and
  // row 3, column 2 is index kInsideColumns.
  return pieces[static_cast<std::size_t>((at.row - 2) * kInsideColumns + at.column - 2)];
}

std::optional<ShownBoard> readBoard(const ScreenBuffer& screen) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (characterAt(screen, 1, column) != kWallGlyph) return std::nullopt;
  }
  if (!showsStatusLine(screen)) return std::nullopt;
  ShownBoard board;
  bool hasPlayer = false;
  std::size_t at = 0;
  for (int row = 2; row < kBoardLastRow; ++row) {
    for (int column = 2; column < kBoardLastColumn; ++column) {
      char glyph = characterAt(screen, row, column);
      hasPlayer = hasPlayer || glyph == kPlayerGlyph;
      if (glyph == kPlayerGlyph) board.player = {row, column};
      if (isChaserGlyph(glyph)) {
        ++board.chasers;
      } else if (glyph == kWreckGlyph) {
        ++board.wrecks;
      } else {
        // The Q and the callout's letters end here as blanks: neither callout holds a capital M,
        // S, K or H, so its letters are not counted as chasers.
        glyph = ' ';
      }
      board.pieces[at++] = glyph;
    }
  }
  if (!hasPlayer) return std::nullopt;
  // The callout stands on the Q's row.
  if (rowShows(screen, board.player.row, "AIEEEEEE!?")) board.callout = ShownCallout::Caught;
  // Tested second, so Cleared stands if the row shows both texts.
  if (rowShows(screen, board.player.row, "Yahoo!")) board.callout = ShownCallout::Cleared;
  board.energy = readNumber(screen, kEnergyColumn + static_cast<int>(kEnergyLabel.size()));
  board.safeTeleports = readNumber(screen, kStockColumn + static_cast<int>(kStockLabel.size()));
  return board;
}

void readScreenWords(const ScreenBuffer& screen, bool showsBoard, SpokenText& words) {
  words.clear();
  if (!showsBoard) {
    // Row 23 stays out of this run; its numbers are added below, and only when the status line is
    // recognised.
    addWords(screen, 1, kBoardLastRow - 1, words);
    if (showsStatusLine(screen)) {
      words.add("Last game: ");
      addStatus(screen, words);
      words.add('\n');
    }
  }
  addWords(screen, kBoardLastRow + 1, kScreenRows, words);
}

}  // namespace zarnovik
