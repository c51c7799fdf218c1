// The game behind slow links of both kinds: a serial line, where the output waits in the
// pseudo-terminal, and a link that buffers like ssh, where a relay drains the pseudo-terminal at
// once and shows the bytes at the link's rate a round trip's half later, the emulator's answers
// coming back after the other half. Keys typed ahead and then Esc: the end prompt must not wait
// for the typed-ahead turns' frames, and once the link has drained the screen must show the
// board those turns left, under the prompt. Waiting behind 9600 baud: the link never holds
// much more than a frame. Answers cut after their Esc, or never given, end nothing; and after
// every way out nothing is left for the shell to read.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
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
// The chasers of a first level. One may be placed on the Q's own cell, hidden under it, where it
// catches the first move: such a board shows a letter fewer, and another one is dealt.
constexpr std::size_t kFirstLevelChasers = 10;
constexpr int kAttempts = 6;
constexpr auto kLinkIdle = 300ms;
// Longer than the game waits for its first answer.
constexpr auto kFirstAnswerWait = 1200ms;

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

// The links the tests play behind. The game starts at full speed, so that the title and
// the first board do not take seconds each, and the link slows down from then on.
struct LinkCase {
  const char* name;
  LinkKind kind;
  std::chrono::milliseconds roundTrip;
};

const LinkCase kLinks[] = {
    {"Serial", LinkKind::Serial, 0ms},
    {"LikeSsh", LinkKind::Relayed, 40ms},
};

TerminalSetup setupBehind(const LinkCase& link) {
  TerminalSetup setup;
  setup.linkKind = link.kind;
  setup.linkRoundTrip = link.roundTrip;
  return setup;
}

// The board in play, and the link slowed down to 9600 baud behind it.
bool startPlayingBehind(TerminalSession& session) {
  if (!startPlaying(session)) return false;
  session.waitForQuiet(kLinkIdle, kPatience);
  session.setLinkRate(kNineSixHundredBaud);
  return true;
}

// Everything the link still carries has arrived, both ways: what the game wrote last, and the
// emulator's answers to it, which would wait for the shell if the game had not read them.
void drainLink(TerminalSession& session, const LinkCase& link) {
  session.waitForQuiet(kLinkIdle, kPatience);
  std::this_thread::sleep_for(link.roundTrip);
  session.pump();
}

void expectNothingForTheShell(TerminalSession& session, const LinkCase& link) {
  drainLink(session, link);
  EXPECT_EQ(session.takeWaitingInput(), "") << "an answer is left for the shell";
  expectTerminalGivenBack(session);
}

// One board: the typed-ahead keys and Esc, with the board after them checked under the prompt.
// False when the board does not let the bot plan its moves, or hides a chaser under the Q.
//
// How soon the prompt comes is the bench's to measure.
bool checkTypedAheadThenEsc(TerminalSession& session, const LinkCase& link) {
  const GameState board = readBoard(session);
  if (positionsOf(board, ChaserStatus::Active).size() < kFirstLevelChasers) return false;
  std::string keys;
  const std::optional<GameState> after = planMoves(board, kTypedAhead, keys);
  if (!after) return false;
  const std::size_t before = session.bytesReceived();
  session.sendBytes(keys + "\x1b");
  EXPECT_TRUE(session.waitUntil([&] { return showsPrompt(session); })) << session.screenDump();
  // The prompt's row first, whatever the link: before it only what clears the way to it.
  constexpr std::size_t kMostBeforePrompt = 64;
  const std::size_t promptAt = session.received().find("Press any key", before);
  EXPECT_LE(promptAt - before, kMostBeforePrompt) << "the prompt waited behind other rows";
  session.waitForQuiet(kLinkIdle, kPatience);
  EXPECT_TRUE(showsPrompt(session));
  EXPECT_TRUE(frameArrived(session));
  const GameState shown = readBoard(session);
  EXPECT_EQ(playerPosition(shown), playerPosition(*after)) << session.screenDump();
  EXPECT_EQ(positionsOf(shown, ChaserStatus::Active), positionsOf(*after, ChaserStatus::Active))
      << session.screenDump();
  EXPECT_EQ(positionsOf(shown, ChaserStatus::Wreck), positionsOf(*after, ChaserStatus::Wreck))
      << session.screenDump();
  session.sendBytes("y");
  const std::optional<ExitStatus> status = session.waitForExit();
  EXPECT_TRUE(status.has_value() && status->shellStatus() == 0) << session.screenDump();
  expectNothingForTheShell(session, link);
  return true;
}

class SlowLinkE2eTest : public testing::TestWithParam<LinkCase> {};

TEST_P(SlowLinkE2eTest, EscBehindTypedAheadMovesLeavesPromptAndBoardRight) {
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    TerminalSession session(setupBehind(GetParam()));
    ASSERT_TRUE(startPlayingBehind(session)) << session.screenDump();
    if (checkTypedAheadThenEsc(session, GetParam())) return;
    if (testing::Test::HasFailure()) return;
  }
  FAIL() << "no board let the bot plan its moves";
}

// Waiting, a turn every frame: the link holds no backlog of frames, only about the last one
// and the request behind it, and the level's end reaches the screen.
TEST_P(SlowLinkE2eTest, WaitingKeepsNoBacklogOfFrames) {
  // Level 1's frames of play are a few hundred bytes at most; a backlog is several of them.
  constexpr std::size_t kMostInFlight = 700;
  TerminalSession session(setupBehind(GetParam()));
  ASSERT_TRUE(startPlayingBehind(session)) << session.screenDump();
  // A move first, so that the game learns how slow the link is before the wait begins.
  ASSERT_TRUE(sendKeyAndWaitForFrame(session, "5")) << session.screenDump();
  session.waitForQuiet(kLinkIdle, kPatience);
  session.restartInFlightCount();
  session.sendBytes("0");
  EXPECT_TRUE(session.waitUntil([&] { return shownLevelEnd(session) != LevelEnd::None; }, 30s))
      << session.screenDump();
  EXPECT_LE(session.mostInFlight(), kMostInFlight);
  session.sendSignal(SIGTERM);
  ASSERT_TRUE(session.waitForExit().has_value());
  expectNothingForTheShell(session, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Links, SlowLinkE2eTest, testing::ValuesIn(kLinks), CaseName());

// The ways out behind a link like ssh, while an answer is due every frame (the wait's turns
// keep the frames coming): none of the answers on their way is left for the shell.
struct WayOutCase {
  const char* name;
  void (*leave)(TerminalSession&);
  int status;
};

const WayOutCase kWaysOut[] = {
    {"EscAndAKey",
     [](TerminalSession& session) {
       session.sendBytes("\x1b");
       session.waitUntil([&] { return showsPrompt(session); });
       session.waitForQuiet(kLinkIdle, kPatience);
       session.sendBytes("y");
     },
     0},
    {"CtrlC", [](TerminalSession& session) { session.typeCharacter(U'c', VTERM_MOD_CTRL); }, 128 + SIGINT},
    {"Sigterm", [](TerminalSession& session) { session.sendSignal(SIGTERM); }, 128 + SIGTERM},
    {"Sighup", [](TerminalSession& session) { session.sendSignal(SIGHUP); }, 128 + SIGHUP},
};

class SlowLinkWayOutE2eTest : public testing::TestWithParam<WayOutCase> {};

TEST_P(SlowLinkWayOutE2eTest, LeavesNoAnswerForTheShell) {
  const LinkCase& link = kLinks[1];
  TerminalSession session(setupBehind(link));
  ASSERT_TRUE(startPlayingBehind(session)) << session.screenDump();
  session.sendBytes("0");
  std::this_thread::sleep_for(300ms);
  session.pump();
  GetParam().leave(session);
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.screenDump();
  EXPECT_EQ(status->shellStatus(), GetParam().status) << status->describe();
  expectNothingForTheShell(session, link);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, SlowLinkWayOutE2eTest, testing::ValuesIn(kWaysOut), CaseName());

// Answers that come cut after their Esc by far more than the escape delay, behind a link with a
// round trip: moves still pass one turn each, and nothing of an answer ends the game.
TEST(AnswerE2eTest, AnAnswerCutAfterItsEscEndsNothing) {
  TerminalSetup setup = setupBehind(kLinks[1]);
  setup.answers = Answers::CutAfterEsc;
  TerminalSession session(setup);
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  for (int move = 0; move < 3; ++move) {
    if (shownLevelEnd(session) != LevelEnd::None) break;
    ASSERT_TRUE(sendKeyAndWaitForFrame(session, "5")) << session.screenDump();
    // Long enough for each frame's answer to come in its two pieces.
    session.waitForQuiet(kAnswerCut + kLinkIdle, kPatience);
    ASSERT_FALSE(showsPrompt(session)) << "an answer's Esc ended the game\n" << session.screenDump();
    ASSERT_FALSE(session.exitStatus().has_value()) << session.exitStatus()->describe();
  }
  expectEndsOnEscAndAKey(session);
  expectNothingForTheShell(session, kLinks[1]);
}

// A terminal that never answers: the game finds out at its first request and paces by the
// terminal driver from then on. An Esc pressed while that first answer is still awaited waits
// for its time-out at most, then ends the game as always.
TEST(AnswerE2eTest, ATerminalThatNeverAnswersStillPlaysAndEnds) {
  TerminalSetup setup;
  setup.answers = Answers::Never;
  TerminalSession session(setup);
  ASSERT_TRUE(session.waitUntil([&] { return showsTitle(session); })) << session.screenDump();
  session.sendBytes("\x1b");
  ASSERT_TRUE(session.waitUntil([&] { return showsPrompt(session); }, 3s)) << session.screenDump();
  session.sendBytes("y");
  std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value() && status->shellStatus() == 0) << session.screenDump();
  // Once found silent, the game plays as on any terminal.
  TerminalSession game(setup);
  ASSERT_TRUE(startPlaying(game)) << game.screenDump();
  std::this_thread::sleep_for(kFirstAnswerWait);
  ASSERT_TRUE(sendKeyAndWaitForFrame(game, "5")) << game.screenDump();
  expectEndsOnEscAndAKey(game);
  expectNothingForTheShell(game, kLinks[0]);
}

}  // namespace
}  // namespace zarnovik::e2e
