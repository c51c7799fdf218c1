#include "describer/board_sentences.hpp"

#include <cstdlib>
#include <string_view>

namespace zarnovik {
namespace {

enum WallSide : std::uint8_t { Up = 1, Down = 2, Left = 4, Right = 8 };

// A sentence built part by part, ". " between the parts and "; " between a list's items.
class Sentence {
 public:
  // The separator is written with the part's first words: a part left empty leaves none.
  void startPart() {
    isPartDue_ = !text_.empty();
    isListOpen_ = false;
  }
  void startItem() {
    if (isListOpen_) {
      text_.add("; ");
    } else {
      startPart();
      isListOpen_ = true;
    }
  }
  void add(std::string_view text) {
    openPart();
    text_.add(text);
  }
  void addNumber(int value) {
    openPart();
    text_.addNumber(value);
  }
  [[nodiscard]] int words() const { return text_.words(); }
  [[nodiscard]] std::string finish() {
    if (!text_.empty()) text_.add('.');
    return std::string(text_.view());
  }

 private:
  void openPart() {
    if (isPartDue_) text_.add(". ");
    isPartDue_ = false;
  }

  SpokenText text_;
  bool isPartDue_ = false;
  bool isListOpen_ = false;
};

// The pieces of a board nearest the Q first: ring by ring outward, each ring row by row from
// the top and each row from the left.
class NearnessWalk {
 public:
  explicit NearnessWalk(const ShownBoard& board)
      : board_(board), at_{board.player.row - 1, board.player.column - 1} {}

  // The next piece's cell; false once there is none.
  bool next(Position& piece) {
    const Position q = board_.player;
    while (steps_ < kBoardLastColumn) {
      piece = at_;
      const bool isWholeRow = std::abs(at_.row - q.row) == steps_;
      at_.column += isWholeRow ? 1 : 2 * steps_;
      if (at_.column > q.column + steps_) at_ = {at_.row + 1, q.column - steps_};
      if (at_.row > q.row + steps_) {
        ++steps_;
        at_ = {q.row - steps_, q.column - steps_};
      }
      if (board_.pieceAt(piece) != ' ') return true;
    }
    return false;
  }

 private:
  const ShownBoard& board_;
  int steps_ = 1;
  Position at_;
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
  static constexpr std::string_view kNames[] = {" up", " down", " left", " right"};
  sentence.startPart();
  sentence.add((sides & (sides - 1)) == 0 ? "Wall" : "Walls");
  std::string_view separator;
  for (unsigned side = 0; side < 4; ++side) {
    if ((sides & (1U << side)) == 0) continue;
    sentence.add(separator);
    sentence.add(kNames[side]);
    separator = ",";
  }
}

void addWay(Sentence& sentence, Position player, Position cell) {
  const int rows = cell.row - player.row;
  const int columns = cell.column - player.column;
  const std::string_view vertical = rows < 0 ? "up" : "down";
  const std::string_view horizontal = columns < 0 ? "left" : "right";
  const bool isStraight = rows == 0 || columns == 0 || std::abs(rows) == std::abs(columns);
  // A straight way is its steps and its direction; any other, its rows and its columns.
  if (rows != 0 && (!isStraight || std::abs(rows) > 1)) {
    sentence.addNumber(std::abs(isStraight ? stepsBetween(player, cell) : rows));
    sentence.add(" ");
  }
  if (rows != 0) sentence.add(vertical);
  if (rows != 0 && columns != 0) sentence.add(" ");
  if (columns != 0 && ((rows == 0 && std::abs(columns) > 1) || !isStraight)) {
    sentence.addNumber(std::abs(columns));
    sentence.add(" ");
  }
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
  sentence.add(thing);
  if (count != 1) sentence.add("s");
}

// Every piece within reach of the Q; walk is left at the first piece beyond, in piece.
bool addUrgentPieces(Sentence& sentence, const ShownBoard& board, NearnessWalk& walk, Position& piece) {
  while (walk.next(piece)) {
    if (stepsBetween(board.player, piece) > kUrgentSteps) return true;
    addPiece(sentence, board, piece);
  }
  return false;
}

// The nearest few chasers from piece on, in a part of their own.
void addOtherChasers(Sentence& sentence, const ShownBoard& board, NearnessWalk& walk, Position piece,
                     bool hasPiece) {
  sentence.startPart();
  for (int others = kOtherChasers; hasPiece && others > 0; hasPiece = walk.next(piece)) {
    if (board.pieceAt(piece) == kWreckGlyph) continue;
    addPiece(sentence, board, piece);
    --others;
  }
}

void addStatus(Sentence& sentence, const ShownBoard& board) {
  sentence.startPart();
  sentence.add("Energy ");
  sentence.add(board.energy.view());
  sentence.add(", safe teleports ");
  sentence.add(board.safeTeleports.view());
}

// The level's first words or a turn's; the place and the status only where told says the
// listener does not know them.
std::string describeBoard(const ShownBoard& board, ToldBoard& told, bool isLevelStart) {
  Sentence sentence;
  if (isLevelStart) {
    addCount(sentence, board.chasers, " chaser");
    addPlace(sentence, board.player);
  }
  NearnessWalk walk(board);
  Position piece;
  const bool hasPiece = addUrgentPieces(sentence, board, walk, piece);
  // A move is one step: the Q anywhere else has been teleported, or the listener missed turns.
  if (!isLevelStart && stepsBetween(told.player, board.player) > 1) addPlace(sentence, board.player);
  const std::uint8_t sides = wallSidesOf(board.player);
  if (sides != 0 && (isLevelStart || sides != told.wallSides)) addWalls(sentence, sides);
  addOtherChasers(sentence, board, walk, piece, hasPiece);
  if (isLevelStart) {
    addStatus(sentence, board);
  } else {
    if (board.chasers != told.chasers) {
      sentence.startPart();
      addCount(sentence, board.chasers, " chaser");
      sentence.add(" left");
    }
    if (board.energy != told.energy) {
      sentence.startPart();
      sentence.add("Energy ");
      sentence.add(board.energy.view());
    }
    if (board.safeTeleports != told.safeTeleports) {
      sentence.startPart();
      sentence.add("Safe teleports ");
      sentence.add(board.safeTeleports.view());
    }
  }
  told = ToldBoard{true, board.player, sides, board.chasers, board.energy, board.safeTeleports};
  return sentence.finish();
}

}  // namespace

int stepsBetween(Position from, Position to) {
  const int rows = std::abs(from.row - to.row);
  const int columns = std::abs(from.column - to.column);
  return rows > columns ? rows : columns;
}

std::string wayTo(Position player, Position cell) {
  Sentence way;
  addWay(way, player, cell);
  std::string text = way.finish();
  text.pop_back();
  return text;
}

std::string describeTurn(const ShownBoard& board, ToldBoard& told) {
  if (!told.hasBoard) told.player = {0, 0};
  return describeBoard(board, told, false);
}

std::string describeLevelStart(const ShownBoard& board, ToldBoard& told) {
  return describeBoard(board, told, true);
}

std::string describeCallout(ShownCallout callout) {
  if (callout == ShownCallout::Caught) return "AIEEEEEE!? Caught.";
  if (callout == ShownCallout::Cleared) return "Yahoo! Level cleared.";
  return "";
}

std::string describeBoardPage(const ShownBoard& board, int& from) {
  Sentence sentence;
  if (from == 0) {
    if (board.callout == ShownCallout::Caught) sentence.add("AIEEEEEE!? Caught");
    if (board.callout == ShownCallout::Cleared) sentence.add("Yahoo! Level cleared");
    addPlace(sentence, board.player);
    sentence.add(", of 78 by 21");
    sentence.startPart();
    addCount(sentence, board.chasers, " chaser");
    sentence.add(", ");
    addCount(sentence, board.wrecks, " wreck");
    addStatus(sentence, board);
  } else {
    sentence.add("More");
  }
  NearnessWalk walk(board);
  Position piece;
  int counted = 0;
  bool hasPiece = walk.next(piece);
  for (; hasPiece && counted < from; hasPiece = walk.next(piece)) ++counted;
  for (; hasPiece; hasPiece = walk.next(piece), ++counted) {
    Sentence item;
    addPiece(item, board, piece);
    if (counted > from && sentence.words() + item.words() > kPageWords) break;
    addPiece(sentence, board, piece);
  }
  from = hasPiece ? counted : 0;
  if (hasPiece) {
    sentence.startPart();
    sentence.add("More on F2");
  }
  return sentence.finish();
}

}  // namespace zarnovik
