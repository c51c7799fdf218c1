// The game's screen read as a sighted player reads it: from its 80 x 25 characters alone, never
// from the game's state. A board is the walled field of rows 1-23 with the Q on it, the
// chasers' letters, the wrecks, the status line over the bottom wall and the callout at a
// level's end; any other screen (the title, the end prompt) is only its words. The narrator
// reads every frame through this.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "console/position.hpp"
#include "core/board.hpp"
#include "describer/spoken_text.hpp"

namespace zarnovik {

class ScreenBuffer;

// The board's walls: its first and last rows and columns.
inline constexpr int kBoardLastRow = kBoardRows;
inline constexpr int kBoardLastColumn = kBoardColumns;
inline constexpr int kInsideRows = kBoardLastRow - 2;
inline constexpr int kInsideColumns = kBoardLastColumn - 2;

enum class ShownCallout { None, Caught, Cleared };

inline constexpr char kWreckGlyph = '@';

[[nodiscard]] constexpr bool isChaserGlyph(char glyph) {
  return glyph == 'M' || glyph == 'S' || glyph == 'K' || glyph == 'H';
}

// A number on the status line as it is written there, "?" where none can be read.
struct ShownNumber {
  std::array<char, 8> text{};
  std::size_t size = 0;
  [[nodiscard]] std::string_view view() const { return {text.data(), size}; }
  friend bool operator==(const ShownNumber&, const ShownNumber&) = default;
};

struct ShownBoard {
  Position player;
  // The cells inside the walls, row by row: ' ' for nothing (and under the callout's letters),
  // a chaser's letter, or '@' for a wreck. The Q's own cell is ' ': the Q hides what is there.
  std::array<char, static_cast<std::size_t>(kInsideRows) * kInsideColumns> pieces{};
  int chasers = 0;
  int wrecks = 0;
  ShownNumber energy;
  ShownNumber safeTeleports;
  ShownCallout callout = ShownCallout::None;

  // ' ' for any cell outside the walls' inside.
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
void readScreenWords(const ScreenBuffer& screen, bool showsBoard, SpokenText& words);

}  // namespace zarnovik
