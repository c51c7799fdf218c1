// The board and the status line, painted anew from the game state in every frame of a level.
// Nothing is remembered between frames: every one of the 1840 cells is written each time,
// blanks included, so whatever the last frame or the title left is always covered. What each
// cell shows is first laid out in a grid from one pass over the chasers, so that a frame costs
// cells plus chasers, not cells times chasers.
#include "screens/board_renderer.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/format_integer.hpp"
#include "console/screen_buffer.hpp"
#include "core/board.hpp"
#include "screens/board_looks.hpp"
#include "screens/palette.hpp"

namespace zarnovik {

namespace {

constexpr std::size_t at(int index) {
  return static_cast<std::size_t>(index);
}

// The colours of this frame: while Caught the border and every active chaser turn red; the
// player and the wrecks never do.
std::array<int, kLookCount> frameColors(bool caught) {
  std::array<int, kLookCount> colors = kLookColors;
  if (caught) {
    for (int look = kChaser; look < kPlayer; ++look) colors[at(look)] = kRed;
    colors[kBorder] = kRed;
  }
  return colors;
}

// The look of every cell of the board at once. Each write wins over the ones before it, so
// the slots go in ascending order (the highest slot on a cell decides, as a scan of every slot
// per cell would find), then the player, then the border. Built afresh for each frame.
class BoardLooks {
 public:
  explicit BoardLooks(const GameState& state) {
    // An active slot k has cellCode k + 2, so its remainder mod 5 runs 3, 4, 0, 1, 2, ...
    int remainder = 3;
    for (int k = 1; k <= state.chaserCount; ++k) {
      const ChaserStatus status = state.chaserStatus[at(k)];
      // Written as selections, not branches: after a pile-up the statuses are well mixed.
      const Look chaserLook = static_cast<Look>(kChaser + remainder);
      const Look wreckOrBlank = status == ChaserStatus::Wreck ? kWreck : kBlank;
      looks_[chaserPosition(state, at(k))] = status == ChaserStatus::Active ? chaserLook : wreckOrBlank;
      remainder = remainder == 4 ? 0 : remainder + 1;
    }
    looks_[playerPosition(state)] = kPlayer;
    for (int column = 1; column <= state.boardWidth; ++column) {
      looks_[{1, column}] = kBorder;
      looks_[{state.boardHeight, column}] = kBorder;
    }
    for (int row = 1; row <= state.boardHeight; ++row) {
      looks_[{row, 1}] = kBorder;
      looks_[{row, state.boardWidth}] = kBorder;
    }
  }

  [[nodiscard]] Look cell(Position position) const { return looks_[position]; }

 private:
  BoardGrid<Look> looks_;
};

// The cells a row at a time, each in its colour; a blank takes the colour set last, as one
// locate, setColor and printLine per cell would leave it (and leave the cursor and colour).
// One call per row, however often the colour changes along it: on a crowded board it changes
// at almost every cell.
void paintRows(const GameState& state, Console& console, const BoardLooks& looks) {
  const std::array<int, kLookCount> colors = frameColors(state.playState == PlayState::Caught);
  std::array<Cell, kScreenColumns> cells{};
  auto color = static_cast<std::uint8_t>(console.screen().color());
  const auto width = static_cast<std::size_t>(state.boardWidth);
  for (int row = 1; row <= state.boardHeight; ++row) {
    for (std::size_t column = 0; column < width; ++column) {
      const Look look = looks.cell({row, static_cast<int>(column) + 1});
      if (look != kBlank) color = static_cast<std::uint8_t>(colors[look]);
      cells[column] = Cell{kLookGlyphs[look], color};
    }
    console.printCells(row, 1, std::span<const Cell>(cells.data(), width));
  }
}

// The label, the number and a closing blank, put together on the stack: drawn every frame, and
// a 32-bit std::string holds no more than 10 characters without the heap.
void printStatusField(Console& console, std::string_view label, std::int32_t value) {
  constexpr std::size_t kLongestLabel = 24;
  std::array<char, kLongestLabel + kFormattedIntegerSize + 1> text{};
  std::array<char, kFormattedIntegerSize> number{};
  const std::string_view digits = formatInteger(value, number);
  char* end = std::copy(label.begin(), label.begin() + std::min(label.size(), kLongestLabel), text.begin());
  end = std::copy(digits.begin(), digits.end(), end);
  *end++ = ' ';
  console.printLine(std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
}

}  // namespace

void drawBoard(const GameState& state, Console& console) {
  paintRows(state, console, BoardLooks(state));
}

// Written over the bottom wall that drawBoard has just drawn; the wall shows between and after
// the two texts. White whatever the state of the level.
void drawStatusLine(const GameState& state, Console& console) {
  console.locate(state.boardHeight, 3);
  console.setColor(kWhite);
  printStatusField(console, " Energy =", state.energy);
  console.locate(state.boardHeight, 43);
  console.setColor(kWhite);
  printStatusField(console, " Safe Teleports =", state.safeTeleports);
}

}  // namespace zarnovik
