// What is said of a board, on small sketched screens: the order of the pieces, which are
// named, and what is told only when it is news.
#include "describer/board_sentences.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "console/screen_buffer.hpp"
#include "describer/shown_board.hpp"
#include "describer/sketched_screen.hpp"

namespace zarnovik {
namespace {

using tests::boardScreen;
using tests::SketchedText;

// The Q in the middle of the board, at column 39, row 9 as the player counts.
constexpr Position kMiddle{10, 40};

// A sketch that gives no board fails the test but still returns an empty ShownBoard. ASSERT_TRUE
// cannot be used in a function that returns a value, and value_or avoids reading an empty
// optional.
ShownBoard readSketch(const std::vector<SketchedText>& texts, std::string_view energy = "0") {
  const auto board = readBoard(boardScreen(texts, energy));
  EXPECT_TRUE(board.has_value());
  return board.value_or(ShownBoard{});
}

// What a listener knows after hearing of the board with the Q at player: nothing new to
// tell but the pieces.
ShownNumber numberOf(std::string_view text) {
  ShownNumber number;
  for (const char character : text) number.text[number.size++] = character;
  return number;
}

// The third field concerns walls: with 0, a wall beside the Q is still news. The "walls already
// told" case passes 1 instead, and the wall above a Q on screen row 2 goes unsaid. The chaser
// count must match the sketch, or the turn also says how many are left.
ToldBoard toldOf(Position player, int chasers, std::string_view energy = "0") {
  return ToldBoard{true, player, 0, chasers, numberOf(energy), numberOf("0")};
}

// Pieces within two king's steps of the Q, wrecks included, make up one sentence, and chasers
// further off follow in another. The Q's place, walls, chaser count and energy are said only where
// they differ from told, and for the place a single step is not enough. So each case pairs a
// sketch with what the listener already knows.
TEST(TurnSentenceTest, UrgentPiecesNearestFirstThenTheNearestOthersThenOnlyWhatChanged) {
  struct Case {
    const char* name;
    std::vector<SketchedText> texts;
    ToldBoard told;
    const char* said;
  };
  // Offsets are counted from the Q, rows before columns. {12, 42} lies 2 down and 2 right of {10,
  // 40}; equal offsets share one number, "2 down right". {12, 39} has unequal ones and reads "2
  // down 1 left". A piece one step away gets no number, as in "M left".
  const Case cases[] = {
      {"one beside, one two steps off, two further",
       {{kMiddle, "Q"}, {{10, 39}, "M"}, {{12, 42}, "K"}, {{10, 50}, "S"}, {{3, 40}, "H"}},
       toldOf(kMiddle, 4),
       "M left; K 2 down right. H 7 up; S 10 right."},
      // Every one of four chasers and a wreck within two steps, however many.
      {"four chasers and a wreck can reach the Q",
       {{kMiddle, "Q"},
        {{9, 40}, "M"},
        {{11, 41}, "K"},
        {{8, 38}, "S"},
        {{10, 42}, "H"},
        {{12, 39}, "@"},
        {{2, 2}, "M"}},
       toldOf(kMiddle, 5),
       "M up; K down right; S 2 up left; H 2 right; wreck 2 down 1 left. M 8 up 38 left."},
      // Three steps diagonally is nearer than four along a row, though more rows and columns.
      {"nearness in a king's steps",
       {{kMiddle, "Q"}, {{13, 43}, "M"}, {{10, 36}, "K"}},
       toldOf(kMiddle, 2),
       "M 3 down right; K 4 left."},
      // As near: the higher first, then the one further left.
      {"ties by row, then column",
       {{kMiddle, "Q"}, {{12, 38}, "M"}, {{8, 42}, "K"}, {{10, 42}, "S"}, {{10, 38}, "H"}},
       toldOf(kMiddle, 4),
       "K 2 up right; H 2 left; S 2 right; M 2 down left."},
      {"far wrecks are left to the whole board",
       {{kMiddle, "Q"}, {{10, 45}, "@"}, {{10, 46}, "S"}},
       toldOf(kMiddle, 1),
       "S 6 right."},
      {"the Q's place after a teleport",
       {{kMiddle, "Q"}, {{10, 45}, "S"}},
       toldOf({3, 5}, 1),
       "Q at column 39, row 9. S 5 right."},
      {"a step is no teleport", {{kMiddle, "Q"}, {{10, 45}, "S"}}, toldOf({9, 41}, 1), "S 5 right."},
      {"walls beside the Q, once they stand there",
       {{{2, 2}, "Q"}, {{10, 45}, "S"}},
       toldOf({3, 3}, 1),
       "Walls up, left. S 8 down 43 right."},
      {"walls already told",
       {{{2, 3}, "Q"}, {{10, 45}, "S"}},
       ToldBoard{true, {2, 2}, 1, 1, numberOf("0"), numberOf("0")},
       "S 8 down 42 right."},
      {"chasers left and energy when they change",
       {{kMiddle, "Q"}, {{10, 45}, "S"}, {{10, 30}, "@"}},
       toldOf(kMiddle, 3, "10"),
       "S 5 right. 1 chaser left. Energy 0."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // describeTurn writes what it has said into told, so it works on a copy of the constant case.
    // The second call below gets that updated copy with the same board; it may name the pieces
    // again, so the checks look only for the words that belong to news.
    ToldBoard told = c.told;
    const ShownBoard board = readSketch(c.texts);
    EXPECT_EQ(describeTurn(board, told), c.said);
    // Told once, it is not news the next time.
    EXPECT_EQ(told.player, board.player);
    const std::string again = describeTurn(board, told);
    EXPECT_EQ(again.find("Energy"), std::string::npos) << again;
    EXPECT_EQ(again.find("chaser"), std::string::npos) << again;
    EXPECT_EQ(again.find("Q at"), std::string::npos) << again;
    EXPECT_EQ(again.find("Wall"), std::string::npos) << again;
  }
}

TEST(TurnSentenceTest, ChangedEnergyAndStockAreSaidAndUnchangedOnesNot) {
  struct Case {
    const char* energy;
    const char* said;
  };
  const Case cases[] = {{"0", "S 5 right."}, {"20", "S 5 right. Energy 20."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.energy);
    // Each case starts from a listener who knows energy 0, one chaser and the Q's place, so an
    // energy of 20 is the only possible news.
    ToldBoard told = toldOf(kMiddle, 1, "0");
    EXPECT_EQ(describeTurn(readSketch({{kMiddle, "Q"}, {{10, 45}, "S"}}, c.energy), told), c.said);
  }
}

TEST(LevelStartSentenceTest, CountsThePlaceThePiecesAndTheWholeStatus) {
  // Starts out empty and is filled by describeLevelStart. That is why the describeTurn after it,
  // on the same board, leaves out the count, the place, the wall and the status and repeats only
  // the pieces. The Q on screen row 2 is in row 1 as the player counts, directly under the wall.
  ToldBoard told;
  const ShownBoard board = readSketch({{{2, 40}, "Q"}, {{3, 41}, "K"}, {{2, 50}, "M"}, {{20, 40}, "H"}});
  EXPECT_EQ(describeLevelStart(board, told),
            "3 chasers. Q at column 39, row 1. K down right. Wall up. M 10 right; H 18 down. "
            "Energy 0, safe teleports 0.");
  EXPECT_EQ(describeTurn(board, told), "K down right. M 10 right; H 18 down.");
}

int wordsIn(const std::string& text) {
  std::istringstream words(text);
  return static_cast<int>(
      std::distance(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()));
}

TEST(BoardPagesTest, CountsFirstThenEveryPieceOnceNearestFirstAboutFortyWordsAPage) {
  std::vector<SketchedText> texts{{kMiddle, "Q"}};
  // Columns 2, 5, 8 up to 77 make 26 pieces, even columns M and odd ones wrecks, 13 of each. The
  // loop after it adds an S on six rows, 2 to 22, which gives the 19 chasers and 13 wrecks
  // expected on the first page.
  for (int column = 2; column <= 79; column += 3)
    texts.push_back({{15, column}, column % 2 == 0 ? "M" : "@"});
  for (int row = 2; row <= 22; row += 4) texts.push_back({{row, 45}, "S"});
  const ShownBoard board = readSketch(texts);
  std::vector<std::string> pages;
  // Carries the place in the board from one page to the next: describeBoardPage moves it on and
  // sets it back to 0 with the last page. The ASSERT_LT in the loop stops the test if that 0 never
  // comes.
  int from = 0;
  do {
    pages.push_back(describeBoardPage(board, from));
    ASSERT_LT(pages.size(), 10U);
  } while (from != 0);
  ASSERT_GE(pages.size(), 2U);
  EXPECT_EQ(pages.front().rfind(
                "Q at column 39, row 9, of 78 by 21. 19 chasers, 13 wrecks. Energy 0, safe teleports 0. ", 0),
            0U)
      << pages.front();
  std::string said;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    SCOPED_TRACE(pages[page]);
    // Page length is a target rather than a hard limit, so five words more are allowed. The words
    // of "More." and "More on F2." are counted too.
    EXPECT_LE(wordsIn(pages[page]), kPageWords + 5);
    const bool isLast = page + 1 == pages.size();
    EXPECT_EQ(pages[page].ends_with("More on F2."), !isLast);
    if (page > 0) {
      EXPECT_TRUE(pages[page].starts_with("More. "));
    }
    said += pages[page];
  }
  // Every piece once, nearest first in a king's steps, then by row, then by column.
  std::vector<SketchedText> pieces(texts.begin() + 1, texts.end());
  std::sort(pieces.begin(), pieces.end(), [](const SketchedText& a, const SketchedText& b) {
    return std::tuple(stepsBetween(kMiddle, a.at), a.at.row, a.at.column) <
           std::tuple(stepsBetween(kMiddle, b.at), b.at.row, b.at.column);
  });
  // Each search starts where the last match ended, so a piece said out of order is not found and
  // the test stops there. This checks order and completeness in one pass over the joined pages.
  std::size_t at = 0;
  for (const SketchedText& piece : pieces) {
    const std::string named = (piece.text == "@" ? "wreck" : piece.text) + " " + wayTo(kMiddle, piece.at);
    const std::size_t found = said.find(named, at);
    ASSERT_NE(found, std::string::npos) << named;
    at = found + named.size();
    // The semicolon ends the entry: without it "M 5 down" would also match the start of "M 5 down
    // 2 left".
    EXPECT_EQ(said.find(named + ";", at), std::string::npos) << named << " twice";
  }
  // Once every piece is said, F2 begins the board again.
  EXPECT_EQ(describeBoardPage(board, from), pages.front());
}

TEST(ShownBoardTest, ReadsTheSketchesPiecesStatusAndCallout) {
  // One sketched text may cover several cells: "K@" at {5, 5} puts a chaser in column 5 and a
  // wreck in column 6, which are the one chaser and one wreck counted below.
  ScreenBuffer screen =
      boardScreen({{kMiddle, "Q"}, {{10, 41}, " < AIEEEEEE!?"}, {{5, 5}, "K@"}}, "-30", "10");
  const auto board = readBoard(screen);
  ASSERT_TRUE(board.has_value());
  EXPECT_EQ(board->player, kMiddle);
  EXPECT_EQ(board->pieceAt({5, 5}), 'K');
  EXPECT_EQ(board->pieceAt({5, 6}), '@');
  EXPECT_EQ(board->pieceAt({10, 43}), ' ') << "the callout's letters are no pieces";
  EXPECT_EQ(board->chasers, 1);
  EXPECT_EQ(board->wrecks, 1);
  EXPECT_EQ(board->energy.view(), "-30");
  EXPECT_EQ(board->safeTeleports.view(), "10");
  EXPECT_EQ(board->callout, ShownCallout::Caught);
  // The four blanks at the end bring this text to the 13 characters of the first callout, so
  // nothing of the old one is left behind it.
  tests::writeAt(screen, {10, 41}, " < Yahoo!    ");
  EXPECT_EQ(readBoard(screen)->callout, ShownCallout::Cleared);
  // Done last, because once the Q is gone readBoard returns no board to check.
  tests::writeAt(screen, kMiddle, " ");
  EXPECT_FALSE(readBoard(screen).has_value()) << "no Q, no board";
}

}  // namespace
}  // namespace zarnovik
