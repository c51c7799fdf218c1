#include "describer/shown_board.hpp"

#include <string_view>

#include "console/screen_buffer.hpp"

namespace zarnovik {
namespace {

constexpr char kPlayerGlyph = 'Q';
constexpr char kWallGlyph = '#';

[[nodiscard]] bool isWallRow(const std::string& row) {
  return row.find_first_not_of(kWallGlyph) == std::string::npos;
}

[[nodiscard]] bool isDigit(char character) {
  return character >= '0' && character <= '9';
}

// The number after label on the status line, as it stands there.
[[nodiscard]] std::string readNumberAfter(const std::string& line, std::string_view label) {
  const auto at = line.find(label);
  if (at == std::string::npos) return "?";
  auto from = line.find_first_not_of(' ', at + label.size());
  auto end = from;
  if (end < line.size() && line[end] == '-') ++end;
  const auto digits = end;
  while (end < line.size() && isDigit(line[end])) ++end;
  if (end == digits) return "?";
  return line.substr(from, end - from);
}

[[nodiscard]] bool showsStatusLine(const std::string& line) {
  return line.starts_with("##") && line.find("Energy =") != std::string::npos;
}

void addWords(const ScreenBuffer& screen, int first, int last, std::string& words) {
  for (int row = first; row <= last; ++row) {
    bool isInText = false;
    bool blankAfterText = false;
    // A wall or two blanks end a text; one blank stays inside it.
    for (const char character : screen.rowText(row) + kWallGlyph) {
      if (character == kWallGlyph || (character == ' ' && blankAfterText)) {
        if (isInText) words += '\n';
        isInText = false;
        blankAfterText = false;
      } else if (character == ' ') {
        blankAfterText = isInText;
      } else {
        if (blankAfterText) words += ' ';
        words += character;
        isInText = true;
        blankAfterText = false;
      }
    }
  }
}

}  // namespace

char ShownBoard::pieceAt(Position at) const {
  if (at.row < 2 || at.row >= kBoardLastRow || at.column < 2 || at.column >= kBoardLastColumn) return ' ';
  return pieces[static_cast<std::size_t>((at.row - 2) * kInsideColumns + at.column - 2)];
}

std::optional<ShownBoard> readBoard(const ScreenBuffer& screen) {
  const std::string statusLine = screen.rowText(kBoardLastRow);
  if (!isWallRow(screen.rowText(1)) || !showsStatusLine(statusLine)) return std::nullopt;
  ShownBoard board;
  bool hasPlayer = false;
  std::size_t at = 0;
  for (int row = 2; row < kBoardLastRow; ++row) {
    const std::string text = screen.rowText(row);
    if (text.find("AIEEEEEE!?") != std::string::npos) board.callout = ShownCallout::Caught;
    if (text.find("Yahoo!") != std::string::npos) board.callout = ShownCallout::Cleared;
    for (int column = 2; column < kBoardLastColumn; ++column) {
      char glyph = text[static_cast<std::size_t>(column - 1)];
      if (glyph == kPlayerGlyph) {
        board.player = {row, column};
        hasPlayer = true;
      }
      if (isChaserGlyph(glyph)) {
        ++board.chasers;
      } else if (glyph == kWreckGlyph) {
        ++board.wrecks;
      } else {
        glyph = ' ';
      }
      board.pieces[at++] = glyph;
    }
  }
  if (!hasPlayer) return std::nullopt;
  board.energy = readNumberAfter(statusLine, "Energy =");
  board.safeTeleports = readNumberAfter(statusLine, "Safe Teleports =");
  return board;
}

std::string readScreenWords(const ScreenBuffer& screen, bool showsBoard) {
  std::string words;
  if (!showsBoard) {
    addWords(screen, 1, kBoardLastRow - 1, words);
    const std::string statusLine = screen.rowText(kBoardLastRow);
    if (showsStatusLine(statusLine)) {
      words += "Last game: Energy " + readNumberAfter(statusLine, "Energy =") + ", safe teleports " +
               readNumberAfter(statusLine, "Safe Teleports =") + "\n";
    }
  }
  addWords(screen, kBoardLastRow + 1, kScreenRows, words);
  return words;
}

}  // namespace zarnovik
