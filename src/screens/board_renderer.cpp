// The board and the status line, painted anew from the game state in every frame of a level.
// Nothing is remembered between frames: every one of the 1840 cells is written each time,
// blanks included, so whatever the last frame or the title left is always covered. What each
// cell shows is first laid out in a grid from one pass over the chasers, so that a frame costs
// cells plus chasers, not cells times chasers.
#include "screens/board_renderer.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/format_integer.hpp"
#include "screens/palette.hpp"

namespace zarnovik {

namespace {

constexpr std::size_t at(int index) {
  return static_cast<std::size_t>(index);
}

// What a cell shows, in the order the cell's tests are made: the border before the player, the
// player before any chaser or wreck, a chaser by its cellCode mod 5.
enum Look : std::uint8_t {
  kBlank = 0,
  kWreck = 1,
  kChaser = 2,  // kChaser + cellCode mod 5, for the five remainders
  kPlayer = kChaser + 5,
  kBorder,
  kLookCount
};

// Indexed by look. The remainders follow slot k + 2: slots 1, 2, 3, 4, 5 draw "K", "H", "M",
// "M", "S". Two remainders share "M" in different colours; there are only four letters.
constexpr std::array<char, kLookCount> kGlyphs = {' ', '@', 'M', 'M', 'S', 'K', 'H', 'Q', '#'};
constexpr std::array<int, kLookCount> kColors = {0,         kBrown,   kLightMagenta, kYellow, kCyan,
                                                 kLightRed, kMagenta, kWhite,        kWhite};

// The colours of this frame: while Caught the border and every active chaser turn red; the
// player and the wrecks never do.
std::array<int, kLookCount> frameColors(bool caught) {
  std::array<int, kLookCount> colors = kColors;
  if (caught) {
    for (int look = kChaser; look < kPlayer; ++look) colors[at(look)] = kRed;
    colors[kBorder] = kRed;
  }
  return colors;
}

// 0 for no chaser, 2 for a wreck, k + 2 for the active chaser of slot k.
std::int16_t cellCodeOf(const GameState& state, int k) {
  if (state.chaserStatus[at(k)] == ChaserStatus::Active) return static_cast<std::int16_t>(k + 2);
  return static_cast<std::int16_t>(state.chaserStatus[at(k)]);
}

Look lookOfCode(std::int16_t cellCode) {
  if (cellCode >= 3) return static_cast<Look>(kChaser + cellCode % 5);
  return cellCode == 2 ? kWreck : kBlank;
}

bool isBorderCell(const GameState& state, int row, int column) {
  return column == 1 || column == state.boardWidth || row == 1 || row == state.boardHeight;
}

// One cell judged on its own, every slot tested and a later match overwriting an earlier one,
// so the highest slot on the cell decides. Only for a board larger than the screen, which the
// game never plays.
Look lookOfCell(const GameState& state, int row, int column) {
  if (isBorderCell(state, row, column)) return kBorder;
  if (column == state.playerColumn && row == state.playerRow) return kPlayer;
  std::int16_t cellCode = 0;
  for (int k = 1; k <= state.chaserCount; ++k) {
    if (state.chaserColumn[at(k)] == column && state.chaserRow[at(k)] == row) cellCode = cellCodeOf(state, k);
  }
  return lookOfCode(cellCode);
}

// The look of every cell of the screen at once. Each write wins over the ones before it, so
// the slots go in ascending order (the highest slot on a cell decides, as the scan per cell
// finds it), then the player, then the border. Built afresh for each frame and dropped with it.
class BoardLooks {
 public:
  explicit BoardLooks(const GameState& state) {
    // cellCode mod 5 of an active slot k is (k + 2) mod 5, kept as a running remainder. The
    // look comes from arithmetic, not branches: after a pile-up the statuses are well mixed.
    int remainder = 3;
    for (int k = 1; k <= state.chaserCount; ++k) {
      const int column = state.chaserColumn[at(k)];
      const int row = state.chaserRow[at(k)];
      const auto status = static_cast<int>(state.chaserStatus[at(k)]);
      const int active = static_cast<int>(status == static_cast<int>(ChaserStatus::Active));
      const int wreck = static_cast<int>(status == static_cast<int>(ChaserStatus::Wreck));
      const int absent = static_cast<int>(status == static_cast<int>(ChaserStatus::Absent));
      const auto look = static_cast<Look>(active * (kChaser + remainder) + wreck * kWreck);
      if (isOnScreen(row, column)) {
        // A value outside the three statuses is its own cellCode, as the scan per cell reads it.
        looks_[index(row, column)] = active + wreck + absent == 1 ? look : lookOfCode(cellCodeOf(state, k));
      }
      remainder = remainder == 4 ? 0 : remainder + 1;
    }
    if (isOnScreen(state.playerRow, state.playerColumn))
      looks_[index(state.playerRow, state.playerColumn)] = kPlayer;
    for (int column = 1; column <= state.boardWidth; ++column) {
      looks_[index(1, column)] = kBorder;
      looks_[index(state.boardHeight, column)] = kBorder;
    }
    for (int row = 1; row <= state.boardHeight; ++row) {
      looks_[index(row, 1)] = kBorder;
      looks_[index(row, state.boardWidth)] = kBorder;
    }
  }

  [[nodiscard]] Look cell(int row, int column) const { return looks_[index(row, column)]; }

  // The grid holds every board that fits on the screen (an empty one paints nothing anyway).
  // Slots past 32765 would wrap cellCode k + 2 in 16 bits, which the running remainder does not.
  static bool holds(const GameState& state) {
    return state.boardHeight >= 1 && state.boardHeight <= kScreenRows && state.boardWidth >= 1 &&
           state.boardWidth <= kScreenColumns && state.chaserCount <= 32765;
  }

 private:
  static bool isOnScreen(int row, int column) {
    return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
  }
  static std::size_t index(int row, int column) {
    return zarnovik::at((row - 1) * kScreenColumns + (column - 1));
  }

  static constexpr std::size_t kCells = zarnovik::at(kScreenRows * kScreenColumns);

  std::array<Look, kCells> looks_{};
};

// The cells one at a time, each with one locate, one setColor and one printLine, so that a
// cell past the screen's edge is clipped onto it exactly as the console clips a locate. A blank
// keeps the colour set last, the nearest non-blank cell's to its left, so it sets that colour
// again, which changes nothing.
void paintCells(const GameState& state, Console& console) {
  const std::array<int, kLookCount> colors = frameColors(state.playState == PlayState::Caught);
  int color = console.screen().color();
  for (int row = 1; row <= state.boardHeight; ++row) {
    for (int column = 1; column <= state.boardWidth; ++column) {
      const Look look = lookOfCell(state, row, column);
      color = look == kBlank ? color : colors[look];
      console.locate(row, column);
      console.setColor(color);
      console.printLine(std::string_view(&kGlyphs[look], 1));
    }
  }
}

// The same cells, a run at a time: a run is a row's cells from a non-blank one up to the next
// non-blank one in another colour, blanks included, since a blank takes the colour set last.
// One locate, one setColor and one printLine per run write exactly the characters and colours
// that one call of each per cell would, and leave the same cursor and colour behind; a board
// of blanks and wrecks then takes a few dozen calls rather than 1840 of each.
void paintRuns(const GameState& state, Console& console, const BoardLooks& looks) {
  const std::array<int, kLookCount> colors = frameColors(state.playState == PlayState::Caught);
  std::array<char, kScreenColumns> text{};
  int color = console.screen().color();
  for (int row = 1; row <= state.boardHeight; ++row) {
    int column = 1;
    while (column <= state.boardWidth) {
      const int first = column;
      const Look firstLook = looks.cell(row, column);
      const int runColor = firstLook == kBlank ? color : colors[firstLook];
      std::size_t length = 0;
      do {
        const Look look = looks.cell(row, column);
        if (look != kBlank && colors[look] != runColor) break;
        text[length++] = kGlyphs[look];
        ++column;
      } while (column <= state.boardWidth);
      color = runColor;
      console.locate(row, first);
      console.setColor(color);
      console.printLine(std::string_view(text.data(), length));
    }
  }
}

}  // namespace

void drawBoard(const GameState& state, Console& console) {
  if (BoardLooks::holds(state)) {
    paintRuns(state, console, BoardLooks(state));
  } else {
    paintCells(state, console);
  }
}

// Written over the bottom wall that drawBoard has just drawn; the wall shows between and after
// the two texts. White whatever the state of the level.
void drawStatusLine(const GameState& state, Console& console) {
  console.locate(state.boardHeight, 3);
  console.setColor(kWhite);
  console.printLine(" Energy =" + formatInteger(state.energy) + " ");
  console.locate(state.boardHeight, 43);
  console.setColor(kWhite);
  console.printLine(" Safe Teleports =" + formatInteger(state.safeTeleports) + " ");
}

}  // namespace zarnovik
