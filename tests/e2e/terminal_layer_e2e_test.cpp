// What a terminal sends besides keys, and what it does to a game's output: the keypad in
// application mode plays, reports, replies and strings start no game and pass no turn, whole
// or split by a slow link, a key's sequence split by a slow link is neither Esc twice nor a
// move, Ctrl+S is a key, a terminal that stops reading cannot hold the game past a
// terminating signal, and 80 x 24 plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/board.hpp"
#include "e2e/e2e_checks.hpp"
#include "e2e/screen_expectations.hpp"

namespace zarnovik::e2e {
namespace {

using e2e::PrintTo;

// A chaser next to the player ends the level in the first turn; another board is tried then.
constexpr int kAttempts = 6;

// Runs check on a board in play, trying new games until one is not caught at once; check
// returns false when its board was spoilt by a catch.
template <typename Check>
void onAFreshBoard(Check check) {
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    TerminalSession session;
    ASSERT_TRUE(startPlaying(session)) << session.screenDump();
    if (check(session)) return;
    if (testing::Test::HasFatalFailure()) return;
  }
  FAIL() << "caught in the first turn on every board tried";
}

struct SilentInputCase {
  const char* name;
  // Written one after another, a slow link's gap apart.
  std::vector<std::string> pieces;
};

constexpr auto kLinkGap = 50ms;

// Sends the pieces and waits until the game has read each of them.
bool sendPieces(TerminalSession& session, const std::vector<std::string>& pieces) {
  bool read = true;
  for (std::size_t at = 0; at < pieces.size(); ++at) {
    if (at > 0) std::this_thread::sleep_for(kLinkGap);
    read = session.sendBytesAndWaitUntilRead(pieces[at]) && read;
  }
  return read;
}

// None of these is a key: the game must pass no turn for them.
const SilentInputCase kSilentInputCases[] = {
    {"X10MouseReportWithStarAndZero", {"\x1b[M*0*"}},
    {"X10MouseReportWithHighBytes", {std::string("\x1b[M\xe0\xa1\xb2")}},
    {"SgrMouseReport", {"\x1b[<0;10;10M\x1b[<0;10;10m"}},
    {"UrxvtMouseReport", {"\x1b[32;10;10M"}},
    {"FocusReports", {"\x1b[I\x1b[O"}},
    {"OscTitleUpToBel", {"\x1b]0;88\x07"}},
    {"DcsUpToStringTerminator", {"\x1bP1$r0m\x1b\\"}},
    // Replies to queries, as a terminal sends them late for a shell that asked before the game.
    {"Replies", {"\x1b[?62;22c\x1b[>41;354;0c\x1b[?2026;2$y\x1b[12;40R\x1b[0n\x1b[?0u\x1b[8;24;80t"}},
    // The same form as a cursor position report: it is taken for one.
    {"ShiftF3AsXtermSendsIt", {"\x1b[1;2R"}},
    {"SgrMouseReportSplitAfterItsCsi", {"\x1b[", "<0;10;5M"}},
    {"SgrMouseReportSplitInItsNumbers", {"\x1b[<0;1", "0;5M"}},
    {"SgrMouseReportSplitBeforeItsEnd", {"\x1b[<0;10;5", "M"}},
    {"X10MouseReportSplitAfterItsCsi", {"\x1b[", "M*0*"}},
};

class SilentInputE2eTest : public testing::TestWithParam<SilentInputCase> {};

// The input, then a key that passes one turn, then Esc: exactly one turn has passed and the
// player stands where it stood.
TEST_P(SilentInputE2eTest, PassesNoTurnAndMovesNothing) {
  onAFreshBoard([&](TerminalSession& session) {
    const Position player = *findPlayer(session);
    const int farthest = farthestPieceSteps(session, player);
    EXPECT_TRUE(sendPieces(session, GetParam().pieces));
    session.sendBytes("5");
    EXPECT_TRUE(session.waitUntil([&] { return farthestPieceSteps(session, player) != farthest; }))
        << session.screenDump();
    session.sendBytes("\x1b");
    EXPECT_TRUE(session.waitUntil([&] { return showsEndPrompt(session); })) << session.screenDump();
    if (showsCaught(session, ColorDepth::Palette)) return false;
    EXPECT_EQ(findPlayer(session), player) << session.screenDump();
    EXPECT_EQ(farthestPieceSteps(session, player), farthest - 1) << "more than one turn\n"
                                                                 << session.screenDump();
    session.sendBytes("y");
    const std::optional<ExitStatus> status = session.waitForExit();
    EXPECT_TRUE(status.has_value() && status->shellStatus() == 0);
    return true;
  });
}

// On the title any key starts a game: none of these may.
TEST_P(SilentInputE2eTest, StartsNoGameFromTheTitle) {
  TerminalSession session;
  ASSERT_TRUE(session.waitUntil([&] { return showsTitle(session); })) << session.screenDump();
  EXPECT_TRUE(sendPieces(session, GetParam().pieces));
  session.waitForQuiet(300ms, 1s);
  EXPECT_TRUE(showsTitle(session)) << "a game started\n" << session.screenDump();
  session.sendBytes("x");
  EXPECT_TRUE(session.waitUntil([&] { return showsBoard(session); })) << session.screenDump();
}

INSTANTIATE_TEST_SUITE_P(Inputs, SilentInputE2eTest, testing::ValuesIn(kSilentInputCases), CaseName());

struct MoveCase {
  const char* name;
  std::function<void(TerminalSession&)> press;
  int rowStep;
  int columnStep;
};

MoveCase bytesMove(const char* name, std::string bytes, int rowStep, int columnStep) {
  return {name, [=](TerminalSession& session) { session.sendBytes(bytes); }, rowStep, columnStep};
}

// The keypad as terminals in application mode send it, whatever the game asked for, the
// keypad as the emulator sends it in the modes the game set, and the keys that flow control
// would have taken, each a turn of its own before a move.
const MoveCase kMoveCases[] = {
    bytesMove("ApplicationKeypadEightMovesUp", "\x1bOx", -1, 0),
    bytesMove("ApplicationKeypadTwoMovesDown", "\x1bOr", 1, 0),
    bytesMove("ApplicationKeypadFourMovesLeft", "\x1bOt", 0, -1),
    {"KeypadSixAsTheEmulatorSendsIt", [](TerminalSession& session) { session.pressKey(VTERM_KEY_KP_6); }, 0,
     1},
    bytesMove("CtrlSThenSixMovesRight",
              "\x13"
              "6",
              0, 1),
    bytesMove("CtrlQThenSixMovesRight",
              "\x11"
              "6",
              0, 1),
};

class MoveE2eTest : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveE2eTest, MovesThePlayerOneCell) {
  const MoveCase& move = GetParam();
  onAFreshBoard([&](TerminalSession& session) {
    const Position player = *findPlayer(session);
    const Position moved{player.row + move.rowStep, player.column + move.columnStep};
    // The player never steps onto the wall: a board that puts it beside one is no test.
    if (moved.row < 2 || moved.row >= kBoardRows || moved.column < 2 || moved.column >= kBoardColumns)
      return false;
    move.press(session);
    const bool arrived = session.waitUntil(
        [&] { return findPlayer(session) == moved || shownLevelEnd(session) != LevelEnd::None; });
    if (shownLevelEnd(session) == LevelEnd::Caught) return false;
    EXPECT_TRUE(arrived) << session.screenDump();
    expectEndsOnEscAndAKey(session);
    return true;
  });
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveE2eTest, testing::ValuesIn(kMoveCases), CaseName());

TEST(ApplicationKeypadE2eTest, KeypadZeroStartsTheWait) {
  TerminalSession session;
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  session.sendBytes("\x1bOp");
  // Waiting, turns pass on their own until the level ends.
  EXPECT_TRUE(session.waitUntil([&] { return shownLevelEnd(session) != LevelEnd::None; }, 30s))
      << session.screenDump();
}

// Esc reaches the game alone; the rest of its sequence follows a slow link's delay later. The
// Esc opens the end prompt, and the rest is neither the prompt's key nor a move.
TEST(SplitSequenceE2eTest, TheRestOfASequenceAfterItsEscIsNoKey) {
  TerminalSession session;
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  session.sendBytes("\x1b");
  std::this_thread::sleep_for(100ms);
  session.sendBytes("[A");
  ASSERT_TRUE(session.waitUntil([&] { return showsEndPrompt(session); })) << session.screenDump();
  session.waitForQuiet(300ms, 1s);
  EXPECT_FALSE(session.exitStatus().has_value()) << "the rest of the sequence ended the program";
  expectEndsOnEscAndAKey(session);
}

TEST(SplitSequenceE2eTest, TheParametersOfASplitSequenceAreNoMove) {
  onAFreshBoard([&](TerminalSession& session) {
    const Position player = *findPlayer(session);
    session.sendBytes("\x1b[");
    std::this_thread::sleep_for(100ms);
    session.sendBytes("1;5A");
    session.waitForQuiet(300ms, 1s);
    if (shownLevelEnd(session) == LevelEnd::Caught) return false;
    EXPECT_EQ(findPlayer(session), player) << "a digit of the sequence moved the player\n"
                                           << session.screenDump();
    expectEndsOnEscAndAKey(session);
    return true;
  });
}

// A terminal that takes nothing more (stopped, or its reader gone quiet) while the game
// writes its frames: a terminating signal still ends the game within a second, with its
// status and the shell's modes back.
struct HeldOutputCase {
  const char* name;
  int times;
};

const HeldOutputCase kHeldOutputCases[] = {{"SigtermOnce", 1}, {"SigtermTwice", 2}};

class HeldOutputE2eTest : public testing::TestWithParam<HeldOutputCase> {};

TEST_P(HeldOutputE2eTest, SigtermEndsTheGameWithinASecond) {
  TerminalSession session;
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  session.holdOutput(true);
  // Waiting draws a frame each turn, 30 a second, into the held terminal.
  session.sendBytes("0");
  std::this_thread::sleep_for(300ms);
  const auto signalled = Clock::now();
  for (int time = 0; time < GetParam().times; ++time) session.sendSignal(SIGTERM);
  std::optional<ExitStatus> status;
  while (!status && Clock::now() - signalled < 1s) {
    session.pump();
    status = session.exitStatus();
    if (!status) std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(status.has_value()) << "still running a second after SIGTERM";
  EXPECT_EQ(status->shellStatus(), 128 + SIGTERM) << status->describe();
  const termios modes = session.terminalModes();
  EXPECT_NE(modes.c_lflag & ECHO, 0U) << "echo is off";
  EXPECT_NE(modes.c_lflag & ICANON, 0U) << "line mode is off";
  session.holdOutput(false);
}

INSTANTIATE_TEST_SUITE_P(Signals, HeldOutputE2eTest, testing::ValuesIn(kHeldOutputCases), CaseName());

// The window most terminal emulators open with: the game plays, and the end prompt takes the
// last row.
TEST(TwentyFourRowsE2eTest, PlaysWithTheEndPromptOnTheLastRow) {
  TerminalSetup setup;
  setup.rows = 24;
  TerminalSession session(setup);
  ASSERT_TRUE(session.waitUntil([&] { return showsTitle(session); })) << session.screenDump();
  session.sendBytes("x");
  ASSERT_TRUE(session.waitUntil([&] { return showsBoard(session); })) << session.screenDump();
  session.sendBytes("\x1b");
  ASSERT_TRUE(session.waitUntil([&] { return showsEndPrompt(session); })) << session.screenDump();
  EXPECT_TRUE(session.rowText(24).starts_with("Press any key to continue")) << session.screenDump();
  EXPECT_TRUE(showsBoard(session)) << "the prompt took a row of the board\n" << session.screenDump();
  session.sendBytes("y");
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->shellStatus(), 0) << status->describe();
  expectTerminalGivenBack(session);
}

struct CursorRestCase {
  const char* name;
  const char* term;
  int rows;
  bool parks;  // false where civis hides the cursor
};

const CursorRestCase kCursorRestCases[] = {
    {"HiddenOnXterm256", "xterm-256color", 25, false},
    {"HiddenOnLinux", "linux", 25, false},
    {"ParkedOnVt100", "vt100", 25, true},
    {"ParkedOnVt100On24Rows", "vt100", 24, true},
};

class CursorRestE2eTest : public testing::TestWithParam<CursorRestCase> {};

// After the title, the board and a move, a cursor that shows stands in the last cell of the
// prompt's row, out of the player's way; a hidden one is left where the frame ended.
TEST_P(CursorRestE2eTest, ParksOnlyACursorThatShows) {
  const CursorRestCase& rest = GetParam();
  TerminalSetup setup;
  setup.rows = rest.rows;
  setup.term = rest.term;
  TerminalSession session(setup);
  const std::pair<int, int> park{promptRow(session), kScreenColumns};
  const auto expectRest = [&](const char* frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(session.cursorVisible(), rest.parks);
    EXPECT_EQ(session.cursorPosition() == park, rest.parks) << session.screenDump();
  };
  ASSERT_TRUE(session.waitUntil([&] { return showsTitle(session); })) << session.screenDump();
  expectRest("title");
  session.sendBytes("x");
  ASSERT_TRUE(session.waitUntil([&] { return showsBoard(session) && findPlayer(session); }))
      << session.screenDump();
  expectRest("board");
  ASSERT_TRUE(sendKeyAndWaitForFrame(session, "5")) << session.screenDump();
  expectRest("a turn");
  expectEndsOnEscAndAKey(session);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CursorRestE2eTest, testing::ValuesIn(kCursorRestCases), CaseName());

}  // namespace
}  // namespace zarnovik::e2e
