// The game's screen read as a sighted player reads it: from its 80 x 25 characters alone, never
// from the game's state. A board is the walled field of rows 1-23 with the Q on it, the
// chasers' letters, the wrecks, the status line over the bottom wall and the callout at a
// level's end; any other screen (the title, the end prompt) is only its words. The narrator
// reads every frame through this.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "console/position.hpp"

namespace zarnovik {

class ScreenBuffer;

// The board's walls: rows 1 and 23, columns 1 and 80.
inline constexpr int kBoardLastRow = 23;
inline constexpr int kBoardLastColumn = 80;
inline constexpr int kInsideRows = kBoardLastRow - 2;
inline constexpr int kInsideColumns = kBoardLastColumn - 2;

enum class ShownCallout { None, Caught, Cleared };

// What a cell inside the walls shows, as the screen draws it: ' ' for nothing (and for the
// callout's letters, which cover the pieces beneath), 'M', 'S', 'K' or 'H' for a chaser, '@'
// for a wreck. The Q's own cell is ' ': the Q is drawn over whatever stands there.
[[nodiscard]] constexpr bool isChaserGlyph(char glyph) {
  return glyph == 'M' || glyph == 'S' || glyph == 'K' || glyph == 'H';
}
inline constexpr char kWreckGlyph = '@';

struct ShownBoard {
  Position player;
  // The cells inside the walls, row by row.
  std::array<char, kInsideRows * kInsideColumns> pieces{};
  int chasers = 0;
  int wrecks = 0;
  // The status line's numbers as written there, "?" where one cannot be read.
  std::string energy;
  std::string safeTeleports;
  ShownCallout callout = ShownCallout::None;

  // A screen position; ' ' outside the walls' inside.
  [[nodiscard]] char pieceAt(Position at) const;
  friend bool operator==(const ShownBoard&, const ShownBoard&) = default;
};

// The board the screen shows, or nothing when it shows none: no wall along row 1, no status
// line on row 23, or no Q.
[[nodiscard]] std::optional<ShownBoard> readBoard(const ScreenBuffer& screen);

// What a screen says besides a board, one text a line ("Hit Any Key\n"): each run of
// characters between walls or wider gaps one text, in reading order. Below a board only its
// prompt rows; on any other screen all its words, the status line a last game left under the
// title read as such.
[[nodiscard]] std::string readScreenWords(const ScreenBuffer& screen, bool showsBoard);

}  // namespace zarnovik
