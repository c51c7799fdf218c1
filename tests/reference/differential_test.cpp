// The fast rules and board renderer against their literal forms, on seeded states of every kind
// play can reach and some it cannot: crowded boards, cells shared by several slots, wrecks under
// the player, absent slots, the full 1630 chasers, Waiting and Playing. Each case must leave the
// same GameState, paint the same screen and take the same random values.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_buffer.hpp"
#include "core/game_state.hpp"
#include "flow/program_flow.hpp"
#include "headless/headless_console.hpp"
#include "literal_board.hpp"
#include "literal_rules.hpp"
#include "rules/chaser_advance.hpp"
#include "rules/collisions.hpp"
#include "rules/level_setup.hpp"
#include "screens/board_renderer.hpp"
#include "support/game_board.hpp"

namespace zarnovik {
namespace {

using Random = std::mt19937_64;
using tests::makeBoard;

int uniform(Random& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

bool chance(Random& random, double probability) {
  return std::bernoulli_distribution(probability)(random);
}

// The first field in which two states differ, or "" when they are the same.
std::string describeDifference(const GameState& fast, const GameState& literal) {
  std::ostringstream out;
  auto compare = [&out](const char* name, auto a, auto b) {
    if (out.tellp() == 0 && a != b) out << name << ": fast " << +a << ", literal " << +b;
  };
  compare("playerColumn", fast.playerColumn, literal.playerColumn);
  compare("playerRow", fast.playerRow, literal.playerRow);
  compare("chaserCount", fast.chaserCount, literal.chaserCount);
  compare("energy", fast.energy, literal.energy);
  compare("safeTeleports", fast.safeTeleports, literal.safeTeleports);
  compare("playState", static_cast<int>(fast.playState), static_cast<int>(literal.playState));
  compare("holdFrames", fast.holdFrames, literal.holdFrames);
  compare("safeTeleportRequested", fast.safeTeleportRequested, literal.safeTeleportRequested);
  compare("table size", fast.chaserStatus.size(), literal.chaserStatus.size());
  if (out.tellp() == 0 && (fast.chaserColumn.size() != literal.chaserColumn.size() ||
                           fast.chaserRow.size() != literal.chaserRow.size())) {
    out << "table sizes";
  }
  for (std::size_t slot = 0; out.tellp() == 0 && slot < fast.chaserStatus.size(); ++slot) {
    if (fast.chaserColumn[slot] != literal.chaserColumn[slot] ||
        fast.chaserRow[slot] != literal.chaserRow[slot] ||
        fast.chaserStatus[slot] != literal.chaserStatus[slot]) {
      out << "slot " << slot << ": fast (" << fast.chaserColumn[slot] << ", " << fast.chaserRow[slot] << ", "
          << static_cast<int>(fast.chaserStatus[slot]) << "), literal (" << literal.chaserColumn[slot] << ", "
          << literal.chaserRow[slot] << ", " << static_cast<int>(literal.chaserStatus[slot]) << ")";
    }
  }
  if (out.tellp() == 0 && fast.lastKey != literal.lastKey) out << "lastKey";
  return out.str();
}

// The first cell or cursor detail in which two screens differ, or "".
std::string describeDifference(const ScreenBuffer& fast, const ScreenBuffer& literal) {
  std::ostringstream out;
  for (int row = 1; row <= kScreenRows && out.tellp() == 0; ++row) {
    for (int column = 1; column <= kScreenColumns && out.tellp() == 0; ++column) {
      const Cell& a = fast.cell(row, column);
      const Cell& b = literal.cell(row, column);
      if (a != b) {
        out << "cell (" << row << ", " << column << "): fast '" << a.character << "' " << +a.foreground
            << ", literal '" << b.character << "' " << +b.foreground;
      }
    }
  }
  if (out.tellp() == 0 &&
      (fast.cursorRow() != literal.cursorRow() || fast.cursorColumn() != literal.cursorColumn()))
    out << "cursor";
  if (out.tellp() == 0 && fast.color() != literal.color()) out << "colour";
  if (out.tellp() == 0 && fast.revision() != literal.revision()) out << "revision";
  return out.str();
}

// Two consoles on one seed, one for each form: as long as both forms take the same number of
// values, the next values agree.
struct ConsolePair {
  explicit ConsolePair(std::uint64_t seed) : fast(seed), literal(seed) {}

  void expectSameRandomLeft() {
    for (int i = 0; i < 3; ++i)
      ASSERT_EQ(fast.rnd(), literal.rnd()) << "the forms took different numbers of values";
  }

  HeadlessConsole fast;
  HeadlessConsole literal;
};

// Paints both forms over the same leftover screen and compares everything a frame leaves.
void expectSameBoard(const GameState& state, Random& random) {
  ConsolePair consoles(1);
  const int leftover = uniform(random, 0, 15);
  for (Console* console : {static_cast<Console*>(&consoles.fast), static_cast<Console*>(&consoles.literal)}) {
    console->setColor(leftover);
    for (int row = 1; row <= kScreenRows; ++row) {
      console->locate(row, 1);
      console->printLine(std::string(kScreenColumns, '%'));
    }
  }
  drawBoard(state, consoles.fast);
  reference::drawBoard(state, consoles.literal);
  EXPECT_EQ(describeDifference(consoles.fast.screen(), consoles.literal.screen()), "");
}

struct Crowd {
  const char* what;
  int chasers;
  int spread;          // chasers stand within this many cells of the board's middle
  double wreckShare;   // share of the slots that are wrecks
  double underPlayer;  // share of the slots put on the player's cell
  double absentShare;  // share of Absent slots, which play never has mid-level
};

constexpr std::array<Crowd, 7> kCrowds = {{
    {"a few chasers spread out", 10, 40, 0.0, 0.0, 0.0},
    {"a small crowd on a few cells", 12, 1, 0.2, 0.1, 0.0},
    {"a hundred in a 9 x 9 square", 100, 4, 0.3, 0.05, 0.0},
    {"wrecks under the player", 30, 3, 0.5, 0.3, 0.0},
    {"a full board of 1630", 1630, 40, 0.1, 0.002, 0.0},
    {"1630 on a quarter of the board", 1630, 12, 0.2, 0.01, 0.0},
    {"absent slots", 60, 6, 0.2, 0.05, 0.1},
}};

// A hand-made state around a random player: every slot in the square of the crowd's spread
// about the middle, clipped to the interior, unless it is sent under the player.
GameState makeCrowd(const Crowd& crowd, Random& random) {
  GameState state = makeBoard();
  state.playerColumn = static_cast<std::int16_t>(uniform(random, 2, 79));
  state.playerRow = static_cast<std::int16_t>(uniform(random, 2, 22));
  state.chaserCount = static_cast<std::int16_t>(crowd.chasers);
  const auto slots = static_cast<std::size_t>(crowd.chasers) + 1;
  state.chaserColumn.assign(slots, 0);
  state.chaserRow.assign(slots, 0);
  state.chaserStatus.assign(slots, ChaserStatus::Absent);
  const int middleColumn = uniform(random, 2, 79);
  const int middleRow = uniform(random, 2, 22);
  for (std::size_t slot = 1; slot < slots; ++slot) {
    int column = std::clamp(middleColumn + uniform(random, -crowd.spread, crowd.spread), 2, 79);
    int row = std::clamp(middleRow + uniform(random, -crowd.spread, crowd.spread), 2, 22);
    if (chance(random, crowd.underPlayer)) {
      column = state.playerColumn;
      row = state.playerRow;
    }
    state.chaserColumn[slot] = static_cast<std::int16_t>(column);
    state.chaserRow[slot] = static_cast<std::int16_t>(row);
    state.chaserStatus[slot] = chance(random, crowd.wreckShare) ? ChaserStatus::Wreck : ChaserStatus::Active;
    if (chance(random, crowd.absentShare)) state.chaserStatus[slot] = ChaserStatus::Absent;
  }
  state.playState = chance(random, 0.5) ? PlayState::Waiting : PlayState::Playing;
  state.safeTeleports = static_cast<std::int16_t>(uniform(random, 0, 10));
  // Now and then a score at the top of its range, where every pay saturates.
  state.energy = chance(random, 0.2) ? std::numeric_limits<std::int32_t>::max() - uniform(random, 0, 40)
                                     : uniform(random, 0, 30000);
  static constexpr std::array<std::string_view, 14> kKeys = {"1", "2", "3", "4", "5", "6", "7",
                                                             "8", "9", "0", "*", "+", "x", {"\0H", 2}};
  state.lastKey = kKeys[static_cast<std::size_t>(uniform(random, 0, static_cast<int>(kKeys.size()) - 1))];
  return state;
}

std::string describeCase(const char* what, std::uint64_t seed) {
  return std::string(what) + ", seed " + std::to_string(seed);
}

TEST(DifferentialTest, LevelSetupPlacesTheSameChasersFromTheSameDraws) {
  // Chaser counts on entry: level 1, a middle level, and the last levels, where the draws crowd.
  const std::array<int, 5> countsBefore = {0, 90, 1000, 1620, 1630};
  for (const int countBefore : countsBefore) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(describeCase(("chaserCount " + std::to_string(countBefore) + " before").c_str(), seed));
      GameState fast = makeBoard();
      fast.chaserCount = static_cast<std::int16_t>(countBefore);
      GameState literal = fast;
      ConsolePair consoles(seed);
      setUpLevel(fast, consoles.fast);
      reference::setUpLevel(literal, consoles.literal);
      ASSERT_EQ(describeDifference(fast, literal), "");
      consoles.expectSameRandomLeft();
    }
  }
}

TEST(DifferentialTest, EachStepOfATurnLeavesTheSameStateOnCrowdedBoards) {
  for (const Crowd& crowd : kCrowds) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(describeCase(crowd.what, seed));
      Random random(seed);
      GameState fast = makeCrowd(crowd, random);
      GameState literal = fast;
      ConsolePair consoles(seed);

      // The collision step alone first, on cells shared straight from the hand-made table.
      resolveCollisions(fast);
      reference::resolveCollisions(literal);
      ASSERT_EQ(describeDifference(fast, literal), "") << "resolveCollisions";

      fast.playState = literal.playState = PlayState::Waiting;
      advanceChasers(fast);
      reference::advanceChasers(literal);
      ASSERT_EQ(describeDifference(fast, literal), "") << "advanceChasers";

      fast.safeTeleportRequested = literal.safeTeleportRequested = 1;
      landSafeTeleport(fast, consoles.fast);
      reference::landSafeTeleport(literal, consoles.literal);
      ASSERT_EQ(describeDifference(fast, literal), "") << "landSafeTeleport";
      consoles.expectSameRandomLeft();
    }
  }
}

TEST(DifferentialTest, TheBoardPaintsTheSameCellsOnCrowdedBoards) {
  for (const Crowd& crowd : kCrowds) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(describeCase(crowd.what, seed));
      Random random(seed);
      GameState state = makeCrowd(crowd, random);
      // Before any collision step the table still holds active chasers and wrecks on one cell,
      // where only the highest slot may show.
      expectSameBoard(state, random);
      state.playState = PlayState::Caught;
      expectSameBoard(state, random);
    }
  }
}

// Whole levels in lockstep: the fast forms and the literal forms each play the same keys on the
// same seed from setUpLevel to the level's end, and every turn and every frame must agree.
TEST(DifferentialTest, WholeLevelsPlayTheSameTurnByTurnAndFrameByFrame) {
  struct Level {
    int chaserCountBefore;
    double waitShare;  // chance that the next key is "0"
  };
  const std::array<Level, 5> levels = {{{0, 0.0}, {0, 0.05}, {40, 0.02}, {400, 0.01}, {1620, 0.01}}};
  for (const Level& level : levels) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(
          describeCase(("chaserCount " + std::to_string(level.chaserCountBefore) + " before").c_str(), seed));
      Random random(seed);
      GameState fast = makeBoard();
      fast.chaserCount = static_cast<std::int16_t>(level.chaserCountBefore);
      fast.safeTeleports = static_cast<std::int16_t>(uniform(random, 0, 10));
      GameState literal = fast;
      ConsolePair consoles(seed);
      setUpLevel(fast, consoles.fast);
      reference::setUpLevel(literal, consoles.literal);
      static constexpr std::array<const char*, 12> kKeys = {"1", "2", "3", "4", "5", "6",
                                                            "7", "8", "9", "*", "+", "q"};
      for (int turn = 0;
           turn < 400 && (fast.playState == PlayState::Playing || fast.playState == PlayState::Waiting);
           ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        const std::string key =
            chance(random, level.waitShare)
                ? "0"
                : kKeys[static_cast<std::size_t>(uniform(random, 0, static_cast<int>(kKeys.size()) - 1))];
        fast.lastKey = literal.lastKey = key;
        runTurn(fast, consoles.fast);
        reference::runTurn(literal, consoles.literal);
        ASSERT_EQ(describeDifference(fast, literal), "");
        drawBoard(fast, consoles.fast);
        reference::drawBoard(literal, consoles.literal);
        ASSERT_EQ(describeDifference(consoles.fast.screen(), consoles.literal.screen()), "");
      }
      consoles.expectSameRandomLeft();
    }
  }
}

}  // namespace
}  // namespace zarnovik
