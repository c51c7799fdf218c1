#include "describer/shown_board.hpp"

#include <algorithm>
#include <string_view>

#include "console/screen_buffer.hpp"

namespace zarnovik {
namespace {

constexpr std::string_view kChaserGlyphs = "MSKH";
constexpr char kWreckGlyph = '@';
constexpr char kPlayerGlyph = 'Q';
constexpr char kWallGlyph = '#';

[[nodiscard]] bool isWallRow(const std::string& row) {
  return row.find_first_not_of(kWallGlyph) == std::string::npos;
}

// The number after label on the status line, as it stands there.
[[nodiscard]] std::string readNumberAfter(const std::string& line, std::string_view label) {
  const auto at = line.find(label);
  if (at == std::string::npos) return "?";
  auto from = line.find_first_not_of(' ', at + label.size());
  if (from == std::string::npos) return "?";
  auto end = from;
  if (line[end] == '-') ++end;
  while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
  if (end == from || (end == from + 1 && line[from] == '-')) return "?";
  return line.substr(from, end - from);
}

[[nodiscard]] bool showsStatusLine(const std::string& line) {
  return line.starts_with("##") && line.find("Energy =") != std::string::npos;
}

[[nodiscard]] std::string readStatus(const std::string& line) {
  return "Energy " + readNumberAfter(line, "Energy =") + ", safe teleports " +
         readNumberAfter(line, "Safe Teleports =");
}

}  // namespace

int ShownBoard::chaserCount() const {
  return static_cast<int>(
      std::count_if(pieces.begin(), pieces.end(), [](const ShownPiece& piece) { return !piece.isWreck(); }));
}

int ShownBoard::wreckCount() const {
  return static_cast<int>(pieces.size()) - chaserCount();
}

std::optional<ShownBoard> readBoard(const ScreenBuffer& screen) {
  const std::string statusLine = screen.rowText(kBoardLastRow);
  if (!isWallRow(screen.rowText(1)) || !showsStatusLine(statusLine)) return std::nullopt;
  ShownBoard board;
  bool hasPlayer = false;
  for (int row = 2; row < kBoardLastRow; ++row) {
    const std::string text = screen.rowText(row);
    if (text.find("AIEEEEEE!?") != std::string::npos) board.callout = ShownCallout::Caught;
    if (text.find("Yahoo!") != std::string::npos) board.callout = ShownCallout::Cleared;
    for (int column = 2; column < kBoardLastColumn; ++column) {
      const char glyph = text[static_cast<std::size_t>(column - 1)];
      if (glyph == kPlayerGlyph) {
        board.player = {row, column};
        hasPlayer = true;
      } else if (glyph == kWreckGlyph || kChaserGlyphs.find(glyph) != std::string_view::npos) {
        board.pieces.push_back({glyph, {row, column}});
      }
    }
  }
  if (!hasPlayer) return std::nullopt;
  board.energy = readNumberAfter(statusLine, "Energy =");
  board.safeTeleports = readNumberAfter(statusLine, "Safe Teleports =");
  return board;
}

std::vector<std::string> readWords(const ScreenBuffer& screen, int first, int last) {
  std::vector<std::string> texts;
  for (int row = first; row <= last; ++row) {
    std::string text;
    bool blankAfterText = false;
    // A wall or two blanks end a text; one blank stays inside it.
    for (const char character : screen.rowText(row) + kWallGlyph) {
      if (character == kWallGlyph || (character == ' ' && blankAfterText)) {
        if (!text.empty()) texts.push_back(text);
        text.clear();
        blankAfterText = false;
      } else if (character == ' ') {
        blankAfterText = !text.empty();
      } else {
        if (blankAfterText) text += ' ';
        text += character;
        blankAfterText = false;
      }
    }
  }
  return texts;
}

std::vector<std::string> readScreenWords(const ScreenBuffer& screen, bool showsBoard) {
  if (showsBoard) return readWords(screen, kBoardLastRow + 1, kScreenRows);
  std::vector<std::string> words = readWords(screen, 1, kBoardLastRow - 1);
  const std::string statusLine = screen.rowText(kBoardLastRow);
  if (showsStatusLine(statusLine)) words.push_back("Last game: " + readStatus(statusLine));
  const auto below = readWords(screen, kBoardLastRow + 1, kScreenRows);
  words.insert(words.end(), below.begin(), below.end());
  return words;
}

}  // namespace zarnovik
