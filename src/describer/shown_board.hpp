// The game's screen read as a sighted player reads it: from its 80 x 25 characters alone, never
// from the game's state. A board is the walled field of rows 1-23 with the Q on it, the
// chasers' letters, the wrecks, the status line over the bottom wall and the callout at a
// level's end; any other screen (the title, the end prompt) is only its words. The narrator
// reads every frame through this.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/position.hpp"

namespace zarnovik {

class ScreenBuffer;

// The board's walls: rows 1 and 23, columns 1 and 80.
inline constexpr int kBoardLastRow = 23;
inline constexpr int kBoardLastColumn = 80;

enum class ShownCallout { None, Caught, Cleared };

struct ShownPiece {
  char glyph;  // 'M', 'S', 'K', 'H' for a chaser, '@' for a wreck
  Position at;
  [[nodiscard]] bool isWreck() const { return glyph == '@'; }
  friend bool operator==(const ShownPiece&, const ShownPiece&) = default;
};

struct ShownBoard {
  Position player;
  // Row by row from the top, each row from the left, as the screen holds them.
  std::vector<ShownPiece> pieces;
  // The status line's numbers as written there, "?" where one cannot be read.
  std::string energy;
  std::string safeTeleports;
  ShownCallout callout = ShownCallout::None;

  [[nodiscard]] int chaserCount() const;
  [[nodiscard]] int wreckCount() const;
};

// The board the screen shows, or nothing when it shows none: no wall along row 1, no status
// line on row 23, or no Q.
[[nodiscard]] std::optional<ShownBoard> readBoard(const ScreenBuffer& screen);

// The texts of rows first to last, each run of characters between walls or wider gaps one
// text ("Hit Any Key"), in reading order.
[[nodiscard]] std::vector<std::string> readWords(const ScreenBuffer& screen, int first, int last);

// What a screen says besides a board: below a board, its prompt rows; on any other screen all
// its words, the status line a last game left under the title read as such.
[[nodiscard]] std::vector<std::string> readScreenWords(const ScreenBuffer& screen, bool showsBoard);

}  // namespace zarnovik
