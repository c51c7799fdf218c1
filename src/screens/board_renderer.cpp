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
#include "console/screen_buffer.hpp"
#include "core/board.hpp"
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

// The cells a run at a time: a run is a row's cells from a non-blank one up to the next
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
      const Look firstLook = looks.cell({row, column});
      const int runColor = firstLook == kBlank ? color : colors[firstLook];
      std::size_t length = 0;
      do {
        const Look look = looks.cell({row, column});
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
  paintRuns(state, console, BoardLooks(state));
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
