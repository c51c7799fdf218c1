// The game's spoken sentences read back, as a blind player takes them in: the pieces each
// sentence places around the Q, the Q's place, and the whole board from F2's pages, as a
// GameState the rules library can play on. The bot that plays by ear reads only these.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/position.hpp"
#include "core/game_state.hpp"

namespace zarnovik::driver {

// A chaser ("M", "S", "K", "H") or a "wreck", rows and columns from the Q (up and left < 0).
struct HeardPiece {
  std::string name;
  int rows = 0;
  int columns = 0;
  friend bool operator==(const HeardPiece&, const HeardPiece&) = default;
  friend auto operator<=>(const HeardPiece&, const HeardPiece&) = default;
};

// "left", "2 down right", "3 up 1 left", "here": rows and columns from the Q; nothing for
// words that are no way.
std::optional<std::pair<int, int>> readWay(std::string_view way);
// The sentence's parts: what lies between its full stops.
std::vector<std::string> splitParts(std::string_view sentence);
// Every piece the sentence places ("M left; K 2 down right"), in the order said.
std::vector<HeardPiece> readPieces(std::string_view sentence);
// "Q at column 12, row 5" as a screen position (the walls are row 1 and column 1).
std::optional<Position> readPlace(std::string_view sentence);
// Whether F2's page says that another follows.
bool hasMorePages(std::string_view page);
// The board from F2's pages, the first of them first; nothing unless the first page gives
// the Q's place, the energy and the safe teleports.
std::optional<GameState> readHeardBoard(const std::vector<std::string>& pages);

}  // namespace zarnovik::driver
