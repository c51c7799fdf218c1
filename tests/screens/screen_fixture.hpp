// Shared set-up for the screen tests: a game state with the board's and the picture's
// dimensions, chasers placed slot by slot, and readers for texts and colours on the grid.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_buffer.hpp"
#include "core/game_state.hpp"
#include "headless/headless_console.hpp"
#include "support/game_board.hpp"

namespace zarnovik::screen_test {

struct ChaserAt {
  int row;
  int column;
  ChaserStatus status;
};

inline GameState makeGameState() {
  return tests::makeBoard();
}

// Slot k holds chasers[k - 1]; slot 0 stays (0, 0, Absent).
inline void placeChasers(GameState& state, const std::vector<ChaserAt>& chasers) {
  std::vector<tests::Chaser> slots;
  for (const ChaserAt& chaser : chasers) {
    slots.push_back(
        {static_cast<std::int16_t>(chaser.column), static_cast<std::int16_t>(chaser.row), chaser.status});
  }
  tests::placeChasers(state, slots);
}

inline std::string textAt(const ScreenBuffer& screen, int row, int column, std::size_t length) {
  return screen.rowText(row).substr(static_cast<std::size_t>(column - 1), length);
}

// The text stands from the given column on, every character of it in the given colour.
inline void expectTextAt(const ScreenBuffer& screen, int row, int column, std::string_view text, int color) {
  SCOPED_TRACE(::testing::Message() << "text \"" << text << "\" at row " << row << ", column " << column);
  EXPECT_EQ(textAt(screen, row, column, text.size()), text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(screen.cell(row, column + static_cast<int>(i)).foreground, color)
        << "column " << column + static_cast<int>(i);
  }
}

// Every cell of the row from the first column to the last is the glyph in the colour.
inline void expectRunAt(const ScreenBuffer& screen, int row, int firstColumn, int lastColumn, char glyph,
                        int color) {
  for (int column = firstColumn; column <= lastColumn; ++column) {
    SCOPED_TRACE(::testing::Message() << "row " << row << ", column " << column);
    EXPECT_EQ(screen.cell(row, column).character, glyph);
    EXPECT_EQ(screen.cell(row, column).foreground, color);
  }
}

// Fills the whole grid with a character no screen draws, so a cell left unpainted shows.
inline void fillScreen(Console& console, char mark, int color) {
  console.setColor(color);
  for (int row = 1; row <= kScreenRows; ++row) {
    console.locate(row, 1);
    console.printLine(std::string(kScreenColumns, mark));
  }
}

}  // namespace zarnovik::screen_test
