// Player commands: the key table, the border step, teleports, the safe-teleport request and the
// switch to the waiting mode.
#include "rules/player_commands.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/random_source.hpp"
#include "headless/headless_console.hpp"
#include "rules_fixture.hpp"

namespace zarnovik {
namespace {

using tests::kSentinel;
using tests::makeBoard;
using tests::rndForColumn;
using tests::rndForRow;

// One step below 1.0, the top of the random range used here. Scaled by 78 columns it stays just
// under 78, so the whole part is 77 and the column 2 + 77 = 79, the last one before the wall.
constexpr double kLargestRnd = 1.0 - RandomSource::kStep;

struct Fixture {
  HeadlessConsole console;
  GameState state = makeBoard();

  // The sentinel is the first scripted value, so a command that draws even one random number uses
  // it up.
  Fixture() { console.scriptRandom({kSentinel}); }
  void press(const std::string& key) {
    state.lastKey = key;
    applyPlayerCommand(state, console);
  }
  // The check itself draws from the console and so consumes the sentinel. Call it once per
  // fixture, after the last key press.
  [[nodiscard]] bool tookNoRandomValue() { return console.rnd() == kSentinel; }
};

TEST(PlayerCommandsTest, KeysMoveThePlayerAndTheBorderStopsIt) {
  struct Case {
    std::string key;
    int startColumn, startRow;
    int endColumn, endRow;
  };
  // The "7" from column 2, row 10 shows the two coordinates being limited separately: the column
  // would become 1 and stays at 2, while the row still goes from 10 to 9.
  const Case cases[] = {
      {"1", 40, 10, 39, 11},
      {"2", 40, 10, 40, 11},
      {"3", 40, 10, 41, 11},
      {"4", 40, 10, 39, 10},
      {"6", 40, 10, 41, 10},
      {"7", 40, 10, 39, 9},
      {"8", 40, 10, 40, 9},
      {"9", 40, 10, 41, 9},
      // Into a wall: that coordinate stays, a diagonal slides along the wall.
      {"4", 2, 10, 2, 10},
      {"7", 2, 2, 2, 2},
      {"3", 79, 22, 79, 22},
      {"7", 2, 10, 2, 9},
      {"1", 2, 22, 2, 22},
      {"9", 79, 2, 79, 2},
      {"6", 79, 10, 79, 10},
      {"8", 40, 2, 40, 2},
      {"2", 40, 22, 40, 22},
      {"3", 79, 10, 79, 11},
      {"9", 40, 2, 41, 2},
      // No command: the turn passes with the player in place.
      {"5", 40, 10, 40, 10},
      {"a", 40, 10, 40, 10},
      {" ", 40, 10, 40, 10},
      {"12", 40, 10, 40, 10},
      {"66", 40, 10, 40, 10},
      {std::string("\0H", 2), 40, 10, 40, 10},
      {"#", 40, 10, 40, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("key \"" + c.key + "\" from column " + std::to_string(c.startColumn) + " row " +
                 std::to_string(c.startRow));
    // A new fixture for each case, because the check at the end of the loop body uses up the
    // sentinel.
    Fixture f;
    f.state.playerColumn = static_cast<std::int16_t>(c.startColumn);
    f.state.playerRow = static_cast<std::int16_t>(c.startRow);
    // A stock above zero makes a key wrongly handled as "+" visible: the count would drop to 2.
    f.state.safeTeleports = 3;
    f.press(c.key);
    EXPECT_EQ(f.state.playerColumn, c.endColumn);
    EXPECT_EQ(f.state.playerRow, c.endRow);
    EXPECT_EQ(f.state.safeTeleports, 3);
    EXPECT_EQ(f.state.safeTeleportRequested, 0);
    EXPECT_EQ(f.state.playState, PlayState::Playing);
    EXPECT_TRUE(f.tookNoRandomValue());
  }
}

TEST(PlayerCommandsTest, ZeroSwitchesToWaitingAtOnceAndThePlayerStays) {
  Fixture f;
  f.press("0");
  EXPECT_EQ(f.state.playState, PlayState::Waiting);
  EXPECT_EQ(f.state.playerColumn, 40);
  EXPECT_EQ(f.state.playerRow, 12);
  EXPECT_TRUE(f.tookNoRandomValue());
}

// The stock is paid in the same call that sets the request, while the move is still to come. That
// is why the cell is unchanged and no random value has been taken.
TEST(PlayerCommandsTest, PlusWithStockRequestsALandingAndLeavesThePlayerForNow) {
  Fixture f;
  f.state.safeTeleports = 3;
  f.press("+");
  EXPECT_EQ(f.state.safeTeleports, 2);
  EXPECT_EQ(f.state.safeTeleportRequested, 1);
  EXPECT_EQ(f.state.playerColumn, 40);
  EXPECT_EQ(f.state.playerRow, 12);
  EXPECT_TRUE(f.tookNoRandomValue());
}

// "+" without stock and "*" teleport alike; the extremes of rnd must stay off the border.
TEST(PlayerCommandsTest, RandomTeleportDrawsColumnThenRowAndStaysInTheInterior) {
  struct Case {
    std::string key;
    double columnValue, rowValue;
    int column, row;
  };
  // Column 60 gets (60 - 2 + 0.5) / 78 = 0.75, and 0.75 * 78 = 58.5 leads back to 58 + 2 = 60.
  // Unequal pairs such as 0.0 with the largest value show up a swapped drawing order.
  const Case cases[] = {
      {"*", 0.0, 0.0, 2, 2},
      {"*", kLargestRnd, kLargestRnd, 79, 22},
      {"*", 0.0, kLargestRnd, 2, 22},
      {"*", rndForColumn(60), rndForRow(7), 60, 7},
      {"+", rndForColumn(60), rndForRow(7), 60, 7},
      {"+", kLargestRnd, 0.0, 79, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " to column " + std::to_string(c.column) + " row " + std::to_string(c.row));
    HeadlessConsole console;
    console.scriptRandom({c.columnValue, c.rowValue, kSentinel});
    GameState state = makeBoard();
    state.lastKey = c.key;
    applyPlayerCommand(state, console);
    EXPECT_EQ(state.playerColumn, c.column);
    EXPECT_EQ(state.playerRow, c.row);
    // The board starts with a stock of 0, so "+" must not take it down to -1.
    EXPECT_EQ(state.safeTeleports, 0);
    EXPECT_EQ(state.safeTeleportRequested, 0);
    // The sentinel is third in the script, so reading it here means exactly two values were drawn.
    EXPECT_EQ(console.rnd(), kSentinel);
  }
}

TEST(PlayerCommandsTest, WhileWaitingOnlyTheRequestIsCleared) {
  for (const char* key : {"1", "2", "3", "4", "6", "7", "8", "9", "0", "*", "+", "5", "x"}) {
    SCOPED_TRACE(key);
    Fixture f;
    f.state.playState = PlayState::Waiting;
    f.state.safeTeleports = 3;
    // Both the request and the stock are set beforehand, so the test can tell clearing the request
    // apart from using up or refunding a teleport.
    f.state.safeTeleportRequested = 1;
    f.press(key);
    EXPECT_EQ(f.state.safeTeleportRequested, 0);
    EXPECT_EQ(f.state.playerColumn, 40);
    EXPECT_EQ(f.state.playerRow, 12);
    EXPECT_EQ(f.state.safeTeleports, 3);
    EXPECT_EQ(f.state.playState, PlayState::Waiting);
    EXPECT_TRUE(f.tookNoRandomValue());
  }
}

TEST(PlayerCommandsTest, RequestIsGoneInTheNextTurn) {
  Fixture f;
  f.state.safeTeleports = 1;
  f.press("+");
  ASSERT_EQ(f.state.safeTeleportRequested, 1);
  // An ordinary step follows the request. The flag must fall even though this key has nothing to
  // do with teleports, and the stock stays at the 0 left by "+".
  f.press("6");
  EXPECT_EQ(f.state.safeTeleportRequested, 0);
  EXPECT_EQ(f.state.playerColumn, 41);
  EXPECT_EQ(f.state.safeTeleports, 0);
}

}  // namespace
}  // namespace zarnovik
