#include "describer/board_sentences.hpp"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <tuple>

namespace zarnovik {
namespace {

enum WallSide : std::uint8_t { Up = 1, Down = 2, Left = 4, Right = 8 };

// Rows and columns as the player counts them, from the walls: the cell below the top wall
// is row 1.
[[nodiscard]] std::string placeOf(Position player) {
  return "Q at column " + std::to_string(player.column - 1) + ", row " + std::to_string(player.row - 1);
}

[[nodiscard]] std::uint8_t wallSidesOf(Position player) {
  std::uint8_t sides = 0;
  if (player.row == 2) sides |= Up;
  if (player.row == kBoardLastRow - 1) sides |= Down;
  if (player.column == 2) sides |= Left;
  if (player.column == kBoardLastColumn - 1) sides |= Right;
  return sides;
}

[[nodiscard]] std::string wallsOf(std::uint8_t sides) {
  constexpr std::pair<WallSide, std::string_view> kNames[] = {
      {Up, "up"}, {Down, "down"}, {Left, "left"}, {Right, "right"}};
  std::string names;
  int count = 0;
  for (const auto& [side, name] : kNames) {
    if ((sides & side) == 0) continue;
    if (count++ > 0) names += ", ";
    names += name;
  }
  return (count == 1 ? "Wall " : "Walls ") + names;
}

[[nodiscard]] std::string nameOf(const ShownPiece& piece) {
  return piece.isWreck() ? "wreck" : std::string(1, piece.glyph);
}

[[nodiscard]] std::string listOf(Position player, const std::vector<ShownPiece>& pieces) {
  std::string list;
  for (const ShownPiece& piece : pieces) {
    if (!list.empty()) list += "; ";
    list += nameOf(piece) + " " + wayTo(player, piece.at);
  }
  return list;
}

[[nodiscard]] std::string countOf(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

[[nodiscard]] int wordsIn(std::string_view text) {
  int words = 0;
  bool inWord = false;
  for (const char character : text) {
    const bool isBlank = character == ' ';
    if (!isBlank && !inWord) ++words;
    inWord = !isBlank;
  }
  return words;
}

[[nodiscard]] std::string sentenceOf(const std::vector<std::string>& parts) {
  std::string sentence;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!sentence.empty()) sentence += ". ";
    sentence += part;
  }
  return sentence.empty() ? sentence : sentence + ".";
}

struct NearPieces {
  std::vector<ShownPiece> urgent;
  std::vector<ShownPiece> others;
};

[[nodiscard]] NearPieces nearPiecesOf(const ShownBoard& board) {
  NearPieces near;
  for (const ShownPiece& piece : byNearness(board.player, board.pieces)) {
    if (stepsBetween(board.player, piece.at) <= kUrgentSteps) {
      near.urgent.push_back(piece);
    } else if (!piece.isWreck() && near.others.size() < kOtherChasers) {
      near.others.push_back(piece);
    }
  }
  return near;
}

// The status line's news, and told brought up to date.
void addStatusNews(const ShownBoard& board, ToldBoard& told, std::vector<std::string>& parts) {
  if (board.chaserCount() != told.chasers)
    parts.push_back(countOf(board.chaserCount(), "chaser", "chasers") + " left");
  if (board.energy != told.energy) parts.push_back("Energy " + board.energy);
  if (board.safeTeleports != told.safeTeleports) parts.push_back("Safe teleports " + board.safeTeleports);
  told.chasers = board.chaserCount();
  told.energy = board.energy;
  told.safeTeleports = board.safeTeleports;
}

}  // namespace

int stepsBetween(Position from, Position to) {
  return std::max(std::abs(from.row - to.row), std::abs(from.column - to.column));
}

std::vector<ShownPiece> byNearness(Position player, std::vector<ShownPiece> pieces) {
  std::stable_sort(pieces.begin(), pieces.end(), [player](const ShownPiece& a, const ShownPiece& b) {
    return std::tuple(stepsBetween(player, a.at), a.at.row, a.at.column) <
           std::tuple(stepsBetween(player, b.at), b.at.row, b.at.column);
  });
  return pieces;
}

std::string wayTo(Position player, Position cell) {
  const int rows = cell.row - player.row;
  const int columns = cell.column - player.column;
  const std::string vertical = rows < 0 ? "up" : "down";
  const std::string horizontal = columns < 0 ? "left" : "right";
  const int steps = stepsBetween(player, cell);
  const std::string count = steps > 1 ? std::to_string(steps) + " " : "";
  if (rows == 0 && columns == 0) return "here";
  if (rows == 0) return count + horizontal;
  if (columns == 0) return count + vertical;
  if (std::abs(rows) == std::abs(columns)) return count + vertical + " " + horizontal;
  return std::to_string(std::abs(rows)) + " " + vertical + " " + std::to_string(std::abs(columns)) + " " +
         horizontal;
}

std::string describeTurn(const ShownBoard& board, ToldBoard& told) {
  const NearPieces near = nearPiecesOf(board);
  std::vector<std::string> parts{listOf(board.player, near.urgent)};
  // A move is one step: the Q anywhere else has been teleported, or the listener missed turns.
  if (!told.hasBoard || stepsBetween(told.player, board.player) > 1) parts.push_back(placeOf(board.player));
  const std::uint8_t sides = wallSidesOf(board.player);
  if (sides != 0 && sides != told.wallSides) parts.push_back(wallsOf(sides));
  parts.push_back(listOf(board.player, near.others));
  addStatusNews(board, told, parts);
  told.hasBoard = true;
  told.player = board.player;
  told.wallSides = sides;
  return sentenceOf(parts);
}

std::string describeLevelStart(const ShownBoard& board, ToldBoard& told) {
  const NearPieces near = nearPiecesOf(board);
  const std::uint8_t sides = wallSidesOf(board.player);
  told = ToldBoard{true, board.player, sides, board.chaserCount(), board.energy, board.safeTeleports};
  return sentenceOf({countOf(board.chaserCount(), "chaser", "chasers"), placeOf(board.player),
                     listOf(board.player, near.urgent), sides != 0 ? wallsOf(sides) : "",
                     listOf(board.player, near.others),
                     "Energy " + board.energy + ", safe teleports " + board.safeTeleports});
}

std::string describeCallout(ShownCallout callout) {
  switch (callout) {
    case ShownCallout::Caught:
      return "AIEEEEEE!? Caught.";
    case ShownCallout::Cleared:
      return "Yahoo! Level cleared.";
    case ShownCallout::None:
      break;
  }
  return "";
}

std::string describeBoardPage(const ShownBoard& board, std::size_t& from) {
  const std::vector<ShownPiece> pieces = byNearness(board.player, board.pieces);
  std::vector<std::string> parts;
  if (from == 0 || from >= pieces.size()) {
    from = 0;
    parts.push_back(describeCallout(board.callout));
    parts.push_back(placeOf(board.player) + ", of " + std::to_string(kBoardLastColumn - 2) + " by " +
                    std::to_string(kBoardLastRow - 2));
    parts.push_back(countOf(board.chaserCount(), "chaser", "chasers") + ", " +
                    countOf(board.wreckCount(), "wreck", "wrecks"));
    parts.push_back("Energy " + board.energy + ", safe teleports " + board.safeTeleports);
  } else {
    parts.emplace_back("More");
  }
  int words = wordsIn(sentenceOf(parts));
  std::vector<ShownPiece> page;
  for (; from < pieces.size(); ++from) {
    const int pieceWords = wordsIn(listOf(board.player, {pieces[from]}));
    if (!page.empty() && words + pieceWords > kPageWords) break;
    page.push_back(pieces[from]);
    words += pieceWords;
  }
  parts.push_back(listOf(board.player, page));
  if (from < pieces.size()) {
    parts.emplace_back("More on F2");
  } else {
    from = 0;
  }
  return sentenceOf(parts);
}

}  // namespace zarnovik
