#include "describer/board_sentences.hpp"

#include <cstdlib>
#include <string_view>

namespace zarnovik {
namespace {

enum WallSide : std::uint8_t { Up = 1, Down = 2, Left = 4, Right = 8 };

// A sentence built part by part, ". " between the parts and "; " between a list's items. The
// module carries this one small way of joining words rather than string arithmetic, whose
// inlined copies would weigh more than the describer itself.
class Sentence {
 public:
  // The separator is written with the part's first words: a part left empty leaves none.
  void startPart() {
    isPartDue_ = !text_.empty();
    isListOpen_ = false;
  }
  void startItem() {
    if (isListOpen_) {
      text_ += "; ";
    } else {
      startPart();
      isListOpen_ = true;
    }
  }
  void add(std::string_view text) {
    openPart();
    text_ += text;
  }
  void addNumber(int value) {
    openPart();
    if (value < 0) text_ += '-';
    const unsigned magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    if (magnitude >= 10) addNumber(static_cast<int>(magnitude / 10));
    text_ += static_cast<char>('0' + magnitude % 10);
  }
  [[nodiscard]] int words() const {
    int count = text_.empty() ? 0 : 1;
    for (const char character : text_) count += character == ' ' ? 1 : 0;
    return count;
  }
  [[nodiscard]] std::string finish() {
    if (!text_.empty()) text_ += '.';
    return std::move(text_);
  }

 private:
  void openPart() {
    if (isPartDue_) text_ += ". ";
    isPartDue_ = false;
  }

  std::string text_;
  bool isPartDue_ = false;
  bool isListOpen_ = false;
};

// Rows and columns as the player counts them, from the walls: the cell below the top wall
// is row 1.
void addPlace(Sentence& sentence, Position player) {
  sentence.startPart();
  sentence.add("Q at column ");
  sentence.addNumber(player.column - 1);
  sentence.add(", row ");
  sentence.addNumber(player.row - 1);
}

[[nodiscard]] std::uint8_t wallSidesOf(Position player) {
  std::uint8_t sides = 0;
  if (player.row == 2) sides |= Up;
  if (player.row == kBoardLastRow - 1) sides |= Down;
  if (player.column == 2) sides |= Left;
  if (player.column == kBoardLastColumn - 1) sides |= Right;
  return sides;
}

void addWalls(Sentence& sentence, std::uint8_t sides) {
  static constexpr std::string_view kNames[] = {"up", "down", "left", "right"};
  sentence.startPart();
  sentence.add((sides & (sides - 1)) == 0 ? "Wall " : "Walls ");
  bool isFirst = true;
  for (unsigned side = 0; side < 4; ++side) {
    if ((sides & (1U << side)) == 0) continue;
    if (!isFirst) sentence.add(", ");
    sentence.add(kNames[side]);
    isFirst = false;
  }
}

void addWay(Sentence& sentence, Position player, Position cell) {
  const int rows = cell.row - player.row;
  const int columns = cell.column - player.column;
  const std::string_view vertical = rows < 0 ? "up" : "down";
  const std::string_view horizontal = columns < 0 ? "left" : "right";
  const int steps = stepsBetween(player, cell);
  if (rows != 0 && columns != 0 && std::abs(rows) != std::abs(columns)) {
    sentence.addNumber(std::abs(rows));
    sentence.add(" ");
    sentence.add(vertical);
    sentence.add(" ");
    sentence.addNumber(std::abs(columns));
    sentence.add(" ");
    sentence.add(horizontal);
    return;
  }
  if (steps > 1) {
    sentence.addNumber(steps);
    sentence.add(" ");
  }
  if (rows != 0) sentence.add(vertical);
  if (rows != 0 && columns != 0) sentence.add(" ");
  if (columns != 0) sentence.add(horizontal);
}

void addPiece(Sentence& sentence, const ShownBoard& board, Position at) {
  sentence.startItem();
  const char glyph = board.pieceAt(at);
  sentence.add(glyph == kWreckGlyph ? std::string_view("wreck") : std::string_view(&glyph, 1));
  sentence.add(" ");
  addWay(sentence, board.player, at);
}

void addCount(Sentence& sentence, int count, std::string_view thing) {
  sentence.addNumber(count);
  sentence.add(" ");
  sentence.add(thing);
  if (count != 1) sentence.add("s");
}

// Every piece within reach of the Q, from pieces[at] on; at is left at the first beyond.
void addUrgentPieces(Sentence& sentence, const ShownBoard& board, const std::vector<Position>& pieces,
                     std::size_t& at) {
  for (; at < pieces.size() && stepsBetween(board.player, pieces[at]) <= kUrgentSteps; ++at)
    addPiece(sentence, board, pieces[at]);
}

// The nearest few chasers from pieces[at] on, in a part of their own.
void addOtherChasers(Sentence& sentence, const ShownBoard& board, const std::vector<Position>& pieces,
                     std::size_t at) {
  sentence.startPart();
  for (int others = kOtherChasers; at < pieces.size() && others > 0; ++at) {
    if (board.pieceAt(pieces[at]) == kWreckGlyph) continue;
    addPiece(sentence, board, pieces[at]);
    --others;
  }
}

void addStatus(Sentence& sentence, const ShownBoard& board) {
  sentence.startPart();
  sentence.add("Energy ");
  sentence.add(board.energy);
  sentence.add(", safe teleports ");
  sentence.add(board.safeTeleports);
}

}  // namespace

int stepsBetween(Position from, Position to) {
  const int rows = std::abs(from.row - to.row);
  const int columns = std::abs(from.column - to.column);
  return rows > columns ? rows : columns;
}

std::vector<Position> piecesByNearness(const ShownBoard& board) {
  std::vector<Position> pieces;
  const Position q = board.player;
  // Ring by ring outward; each ring row by row from the top, each row from the left.
  for (int steps = 1; steps < kBoardLastColumn; ++steps) {
    for (int row = q.row - steps; row <= q.row + steps; ++row) {
      const bool isWholeRow = std::abs(row - q.row) == steps;
      for (int column = q.column - steps; column <= q.column + steps; column += isWholeRow ? 1 : 2 * steps) {
        if (board.pieceAt({row, column}) != ' ') pieces.push_back({row, column});
      }
    }
  }
  return pieces;
}

std::string wayTo(Position player, Position cell) {
  Sentence way;
  addWay(way, player, cell);
  std::string text = way.finish();
  text.pop_back();
  return text;
}

std::string describeTurn(const ShownBoard& board, ToldBoard& told) {
  Sentence sentence;
  // The urgent pieces come first; the place, when it is news, goes between them and the rest.
  const std::vector<Position> pieces = piecesByNearness(board);
  std::size_t at = 0;
  addUrgentPieces(sentence, board, pieces, at);
  // A move is one step: the Q anywhere else has been teleported, or the listener missed turns.
  if (!told.hasBoard || stepsBetween(told.player, board.player) > 1) addPlace(sentence, board.player);
  const std::uint8_t sides = wallSidesOf(board.player);
  if (sides != 0 && sides != told.wallSides) addWalls(sentence, sides);
  addOtherChasers(sentence, board, pieces, at);
  if (board.chasers != told.chasers) {
    sentence.startPart();
    addCount(sentence, board.chasers, "chaser");
    sentence.add(" left");
  }
  if (board.energy != told.energy) {
    sentence.startPart();
    sentence.add("Energy ");
    sentence.add(board.energy);
  }
  if (board.safeTeleports != told.safeTeleports) {
    sentence.startPart();
    sentence.add("Safe teleports ");
    sentence.add(board.safeTeleports);
  }
  told = ToldBoard{true, board.player, sides, board.chasers, board.energy, board.safeTeleports};
  return sentence.finish();
}

std::string describeLevelStart(const ShownBoard& board, ToldBoard& told) {
  Sentence sentence;
  addCount(sentence, board.chasers, "chaser");
  addPlace(sentence, board.player);
  const std::uint8_t sides = wallSidesOf(board.player);
  const std::vector<Position> pieces = piecesByNearness(board);
  std::size_t at = 0;
  addUrgentPieces(sentence, board, pieces, at);
  if (sides != 0) addWalls(sentence, sides);
  addOtherChasers(sentence, board, pieces, at);
  addStatus(sentence, board);
  told = ToldBoard{true, board.player, sides, board.chasers, board.energy, board.safeTeleports};
  return sentence.finish();
}

std::string describeCallout(ShownCallout callout) {
  if (callout == ShownCallout::Caught) return "AIEEEEEE!? Caught.";
  if (callout == ShownCallout::Cleared) return "Yahoo! Level cleared.";
  return "";
}

std::string describeBoardPage(const ShownBoard& board, std::size_t& from) {
  const std::vector<Position> pieces = piecesByNearness(board);
  Sentence sentence;
  if (from == 0 || from >= pieces.size()) {
    from = 0;
    if (board.callout != ShownCallout::None) {
      const std::string callout = describeCallout(board.callout);
      sentence.add(std::string_view(callout).substr(0, callout.size() - 1));
    }
    addPlace(sentence, board.player);
    sentence.add(", of 78 by 21");
    sentence.startPart();
    addCount(sentence, board.chasers, "chaser");
    sentence.add(", ");
    addCount(sentence, board.wrecks, "wreck");
    addStatus(sentence, board);
  } else {
    sentence.add("More");
  }
  for (const std::size_t first = from; from < pieces.size(); ++from) {
    Sentence item;
    addPiece(item, board, pieces[from]);
    if (from > first && sentence.words() + item.words() > kPageWords) break;
    addPiece(sentence, board, pieces[from]);
  }
  if (from < pieces.size()) {
    sentence.startPart();
    sentence.add("More on F2");
  } else {
    from = 0;
  }
  return sentence.finish();
}

}  // namespace zarnovik
