// The sentences said of a board: after a turn, at a level's start, at its end, and the whole
// board page by page when the player asks. Urgent first: every piece that can reach the Q's
// cell on the next turn; then the nearest few others; the Q's place, the walls beside it and
// the status line only when they are news to the listener. The narrator decides when each is
// said.
#pragma once

#include <cstdint>
#include <string>

#include "describer/shown_board.hpp"

namespace zarnovik {

// Pieces this many king's steps from the Q, or fewer, can be on its cell after one turn: each
// is named, however many there are.
inline constexpr int kUrgentSteps = 2;
// The further chasers named after a turn.
inline constexpr int kOtherChasers = 2;
// A page of the whole board's description stops adding pieces at about this many words.
inline constexpr int kPageWords = 40;

// What the listener was last told of a board, so that a sentence says only what changed.
struct ToldBoard {
  bool hasBoard = false;
  Position player;
  std::uint8_t wallSides = 0;
  int chasers = 0;
  ShownNumber energy;
  ShownNumber safeTeleports;
};

// Steps as a king moves, a diagonal step counting one, as the game's moves do.
[[nodiscard]] int stepsBetween(Position from, Position to);
// Where a cell lies from the Q: "left", "2 down right", "3 up 1 left".
[[nodiscard]] std::string wayTo(Position player, Position cell);

// After a turn; told becomes what this sentence leaves the listener knowing.
[[nodiscard]] std::string describeTurn(const ShownBoard& board, ToldBoard& told);
// The first frame of a level: how many chasers, where the Q stands, the turn's words and the
// status line.
[[nodiscard]] std::string describeLevelStart(const ShownBoard& board, ToldBoard& told);
[[nodiscard]] std::string describeCallout(ShownCallout callout);
// One page of the whole board, pieces nearest first from the one numbered from (0: the first
// page, which begins with the Q's place and the counts). from becomes the first piece of the
// next page, or 0 once every piece has been said.
[[nodiscard]] std::string describeBoardPage(const ShownBoard& board, int& from);

}  // namespace zarnovik
