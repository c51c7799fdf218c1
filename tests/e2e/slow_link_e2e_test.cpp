// The game behind a slow link: the emulator takes the output at 9600 baud, the rest waits in
// the pseudo-terminal. Keys typed ahead and then Esc: the end prompt must not wait for all of
// the typed-ahead turns' frames to trickle through, and once the link has drained the screen
// must show the board those turns left, under the prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/board.hpp"
#include "e2e/e2e_checks.hpp"
#include "e2e/screen_expectations.hpp"
#include "headless/headless_console.hpp"
#include "rules/chaser_advance.hpp"
#include "rules/collisions.hpp"
#include "rules/player_commands.hpp"

namespace zarnovik::e2e {
namespace {

constexpr double kNineSixHundredBaud = 960.0;  // bytes a second
constexpr int kTypedAhead = 8;
constexpr int kAttempts = 6;
constexpr auto kLinkIdle = 300ms;

// The board after each of the keys, played by the rules as the game plays them; none when the
// bot would not move (a teleport or a wait) or a turn does not leave the level in play.
std::optional<GameState> planMoves(GameState board, int count, std::string& keys) {
  HeadlessConsole console;
  for (int turn = 0; turn < count; ++turn) {
    const std::string key = chooseKey(board);
    if (key.size() != 1 || key[0] < '1' || key[0] > '9') return std::nullopt;
    keys += key;
    board.lastKey = key;
    applyPlayerCommand(board, console);
    advanceChasers(board);
    resolveCollisions(board);
    if (board.playState != PlayState::Playing) return std::nullopt;
  }
  return board;
}

bool isBefore(const Position& left, const Position& right) {
  return left.row != right.row ? left.row < right.row : left.column < right.column;
}

std::vector<Position> positionsOf(const GameState& state, ChaserStatus status) {
  std::vector<Position> positions;
  for (std::size_t slot = 1; slot < state.chaserStatus.size(); ++slot) {
    const Position at = chaserPosition(state, slot);
    if (state.chaserStatus[slot] == status && at != playerPosition(state)) positions.push_back(at);
  }
  std::sort(positions.begin(), positions.end(), isBefore);
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}

bool showsPrompt(const TerminalSession& session) {
  return session.rowText(promptRow(session)).starts_with("Press any key to continue");
}

// One board: the typed-ahead keys and Esc. The terminal's picture is dropped mid-way through
// those frames, so the prompt and the board after it are painted over whatever part of them
// the link had carried. False when the board does not let the bot plan its moves.
//
// How soon the prompt comes is the bench's to measure: on Linux a flush cannot reach the 4095
// bytes already in the reading side's line discipline, more than these turns' frames.
bool checkTypedAheadThenEsc(TerminalSession& session) {
  std::string keys;
  const std::optional<GameState> after = planMoves(readBoard(session), kTypedAhead, keys);
  if (!after) return false;
  session.sendBytes(keys + "\x1b");
  EXPECT_TRUE(session.waitUntil([&] { return showsPrompt(session); })) << session.screenDump();
  session.waitForQuiet(kLinkIdle, kPatience);
  EXPECT_TRUE(showsPrompt(session));
  EXPECT_TRUE(frameArrived(session));
  const GameState shown = readBoard(session);
  EXPECT_EQ(playerPosition(shown), playerPosition(*after)) << session.screenDump();
  EXPECT_EQ(positionsOf(shown, ChaserStatus::Active), positionsOf(*after, ChaserStatus::Active))
      << session.screenDump();
  EXPECT_EQ(positionsOf(shown, ChaserStatus::Wreck), positionsOf(*after, ChaserStatus::Wreck))
      << session.screenDump();
  // A key ends the game, and the modes the drop may have cut short are given back.
  session.sendBytes("y");
  const std::optional<ExitStatus> status = session.waitForExit();
  EXPECT_TRUE(status.has_value() && status->shellStatus() == 0) << session.screenDump();
  session.waitForQuiet(kLinkIdle, kPatience);
  expectTerminalGivenBack(session);
  return true;
}

TEST(SlowLinkE2eTest, EscBehindTypedAheadFramesLeavesPromptAndBoardRight) {
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    TerminalSetup setup;
    setup.linkBytesPerSecond = kNineSixHundredBaud;
    TerminalSession session(setup);
    ASSERT_TRUE(startPlaying(session)) << session.screenDump();
    session.waitForQuiet(kLinkIdle, kPatience);
    if (checkTypedAheadThenEsc(session)) return;
    if (testing::Test::HasFailure()) return;
  }
  FAIL() << "no board let the bot plan its moves";
}

}  // namespace
}  // namespace zarnovik::e2e
