// Every way out of the program gives the terminal back: echo and line mode on, the cursor
// shown, the main screen back. Signals and Ctrl+C end it with 128 + the signal's number, a key
// at the end prompt with 0, a lost terminal ends it promptly, Ctrl+Z suspends and resumes it,
// as SIGSTOP and SIGCONT do, and without a usable terminal it refuses to start with one line
// on stderr.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <string>

#include "core/board.hpp"
#include "e2e/e2e_checks.hpp"
#include "e2e/screen_expectations.hpp"

namespace zarnovik::e2e {
namespace {

using e2e::PrintTo;

enum class Phase : std::uint8_t { Title, Board, SizeNotice, EndPrompt };

// Brings the game to the phase; false when it did not get there.
bool reach(TerminalSession& session, Phase phase) {
  if (!session.waitUntil([&] { return showsTitle(session); })) return false;
  switch (phase) {
    case Phase::Title:
      return true;
    case Phase::SizeNotice:
      session.resize(20, 60);
      return session.waitUntil([&] { return session.rowText(1).starts_with("Zarnovik needs"); });
    case Phase::Board:
      return startPlaying(session);
    case Phase::EndPrompt:
      if (!startPlaying(session)) return false;
      session.sendBytes("\x1b");
      return session.waitUntil([&] { return showsEndPrompt(session); });
  }
  return false;
}

std::function<void(TerminalSession&)> sendSignal(int signal, int times = 1) {
  // Sent back to back, the later ones before the game can act on the first.
  return [=](TerminalSession& session) {
    for (int time = 0; time < times; ++time) session.sendSignal(signal);
  };
}

struct WayOutCase {
  const char* name;
  Phase phase;
  std::function<void(TerminalSession&)> leave;
  int status;
  std::chrono::milliseconds within = kPatience;
};

const WayOutCase kWayOutCases[] = {
    {"InterruptOnTheBoard", Phase::Board, sendSignal(SIGINT), 130},
    {"TerminateOnTheBoard", Phase::Board, sendSignal(SIGTERM), 143},
    {"HangUpOnTheBoard", Phase::Board, sendSignal(SIGHUP), 129},
    {"QuitOnTheBoard", Phase::Board, sendSignal(SIGQUIT), 131},
    {"TerminateOnTheTitle", Phase::Title, sendSignal(SIGTERM), 143},
    {"InterruptAtTheEndPrompt", Phase::EndPrompt, sendSignal(SIGINT), 130},
    {"TerminateBehindTheSizeNotice", Phase::SizeNotice, sendSignal(SIGTERM), 143},
    {"InterruptTwiceAtOnce", Phase::Board, sendSignal(SIGINT, 2), 130},
    // The terminal's own Ctrl+C, which the game reads as a key in raw mode: at once.
    {"CtrlCOnTheBoard", Phase::Board,
     [](TerminalSession& session) { session.typeCharacter(U'c', VTERM_MOD_CTRL); }, 130, 3s},
    {"AKeyAtTheEndPrompt", Phase::EndPrompt, [](TerminalSession& session) { session.sendBytes(" "); }, 0},
};

class WayOutE2eTest : public testing::TestWithParam<WayOutCase> {};

TEST_P(WayOutE2eTest, EndsWithItsStatusAndGivesTheTerminalBack) {
  const WayOutCase& wayOut = GetParam();
  TerminalSession session;
  ASSERT_TRUE(reach(session, wayOut.phase)) << session.screenDump();
  wayOut.leave(session);
  const std::optional<ExitStatus> status = session.waitForExit(wayOut.within);
  ASSERT_TRUE(status.has_value()) << session.screenDump();
  // An exit, not a death by a signal: the handler ran and the destructors with it.
  EXPECT_TRUE(status->exited) << status->describe();
  EXPECT_EQ(status->shellStatus(), wayOut.status) << status->describe();
  expectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, WayOutE2eTest, testing::ValuesIn(kWayOutCases), CaseName());

TEST(WaysOutE2eTest, CtrlZSuspendsCleanlyAndTheScreenComesBackOnResume) {
  TerminalSession session;
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  std::vector<std::string> board;
  for (int row = 1; row <= kBoardRows; ++row) board.push_back(session.rowText(row));
  const Position player = *findPlayer(session);

  session.typeCharacter(U'z', VTERM_MOD_CTRL);
  ASSERT_TRUE(session.waitUntilStopped()) << session.screenDump();
  expectTerminalGivenBack(session);

  session.sendSignal(SIGCONT);  // as the shell's fg does
  const auto boardIsBack = [&] {
    for (int row = 1; row <= kBoardRows; ++row) {
      if (session.rowText(row) != board[static_cast<std::size_t>(row - 1)]) return false;
    }
    return session.alternateScreen() && !session.cursorVisible();
  };
  ASSERT_TRUE(session.waitUntil(boardIsBack)) << session.screenDump();
  EXPECT_EQ(session.terminalModes().c_lflag & (ECHO | ICANON), 0U);

  const bool roomOnTheRight = player.column < 79;
  session.sendBytes(roomOnTheRight ? "6" : "4");
  const Position target{player.row, player.column + (roomOnTheRight ? 1 : -1)};
  EXPECT_TRUE(session.waitUntil([&] { return findPlayer(session) == target; })) << session.screenDump();
}

// Stopped by SIGSTOP (kill -STOP, a debugger) rather than Ctrl+Z, the game has no chance to
// give the terminal back first; the shell takes it back meanwhile, with its own modes and its
// own lines on the screen. Continued, the game takes the terminal over again: its modes, its
// screen, the board whole.
TEST(WaysOutE2eTest, SigstopThenSigcontTakesTheTerminalOverAgain) {
  TerminalSession session;
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  std::vector<std::string> board;
  for (int row = 1; row <= kBoardRows; ++row) board.push_back(session.rowText(row));

  session.sendSignal(SIGSTOP);
  ASSERT_TRUE(session.waitUntilStopped()) << session.screenDump();
  termios shell = session.terminalModes();
  shell.c_lflag |= ECHO | ICANON;
  shell.c_oflag |= OPOST | ONLCR;
  session.setTerminalModes(shell);
  session.writeAsTheShell("\x1b[?1049l\x1b[?25h\n[1]+  Stopped                 zarnovik\n$ ");
  ASSERT_TRUE(session.waitUntil([&] { return !session.alternateScreen(); })) << session.screenDump();

  session.sendSignal(SIGCONT);
  const auto boardIsBack = [&] {
    for (int row = 1; row <= kBoardRows; ++row) {
      if (session.rowText(row) != board[static_cast<std::size_t>(row - 1)]) return false;
    }
    return session.alternateScreen() && !session.cursorVisible();
  };
  EXPECT_TRUE(session.waitUntil(boardIsBack)) << session.screenDump();
  EXPECT_EQ(session.terminalModes().c_lflag & (ECHO | ICANON), 0U) << "the shell's modes stayed";
  expectEndsOnEscAndAKey(session);
}

// The emergency exit: the game cannot reach the points where it acts on signals (here it is
// held stopped while they arrive, and they are delivered back to back as it goes on), and a
// second ending signal, another than the first, has the handler give the terminal back itself
// and end the game at once with the second one's status.
TEST(WaysOutE2eTest, TwoDifferentEndingSignalsTakeTheEmergencyExit) {
  TerminalSession session;
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  session.sendSignal(SIGSTOP);
  ASSERT_TRUE(session.waitUntilStopped()) << session.screenDump();
  session.sendSignal(SIGHUP);
  session.sendSignal(SIGTERM);
  session.sendSignal(SIGCONT);
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.screenDump();
  EXPECT_TRUE(status->exited) << status->describe();
  // Both are delivered before the game runs a line of its own, each handler's frame stacked
  // on the one before: Linux takes the lowest signal first, so SIGTERM's handler runs first
  // and SIGHUP's finds it noted. Without the emergency exit the game would act on both at
  // its next safe point, and SIGTERM ranks first there: 143.
  EXPECT_EQ(status->shellStatus(), 128 + SIGHUP) << status->describe();
  expectTerminalGivenBack(session);
}

// Where the terminal cannot be opened anew by its name (ttyname fails), the game makes its
// standard output non-blocking, and that is one open file with the shell's: the shell's must
// be blocking again however the game ends, or its next read fails.
struct SharedOutputCase {
  const char* name;
  std::function<void(TerminalSession&)> leave;
  int status;
};

const SharedOutputCase kSharedOutputCases[] = {
    {"AKeyAtTheEndPrompt",
     [](TerminalSession& session) {
       session.sendBytes("\x1b");
       session.waitUntil([&] { return showsEndPrompt(session); });
       session.sendBytes("y");
     },
     0},
    {"Terminate", sendSignal(SIGTERM), 128 + SIGTERM},
    {"Segfault", sendSignal(SIGSEGV), 128 + SIGSEGV},
};

class SharedOutputE2eTest : public testing::TestWithParam<SharedOutputCase> {};

TEST_P(SharedOutputE2eTest, LeavesTheShellsDescriptorBlocking) {
  TerminalSetup setup;
  setup.program = "/bin/sh";
  setup.arguments = {"-c", "ulimit -c 0; exec \"$0\"", gameBinaryPath()};
  // A sanitized build's runtime would insist on being preloaded first.
  setup.environment = {{"LD_PRELOAD", ZARNOVIK_TTYNAME_FAILS}, {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
  TerminalSession session(setup);
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  ASSERT_TRUE(session.isTerminalNonBlocking()) << "the game writes on a descriptor of its own: no test";
  GetParam().leave(session);
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.screenDump();
  EXPECT_EQ(status->shellStatus(), GetParam().status) << status->describe();
  EXPECT_FALSE(session.isTerminalNonBlocking()) << "the shell's descriptor is left non-blocking";
  expectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, SharedOutputE2eTest, testing::ValuesIn(kSharedOutputCases), CaseName());

// Closing the terminal: a shell passes the hang-up on as SIGHUP; without one, the program
// must notice in its reads that the terminal is gone, instead of waiting for ever.
struct HangUpCase {
  const char* name;
  bool shellForwardsHangUp;
};

const HangUpCase kHangUpCases[] = {{"ShellPassesSighupOn", true}, {"NoSignalOnlyTheReadsTell", false}};

class HangUpE2eTest : public testing::TestWithParam<HangUpCase> {};

TEST_P(HangUpE2eTest, EndsWithinASecondOrTwo) {
  TerminalSetup setup;
  setup.shellForwardsHangUp = GetParam().shellForwardsHangUp;
  TerminalSession session(setup);
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  session.hangUp();
  const std::optional<ExitStatus> status = session.waitForExit(2s);
  ASSERT_TRUE(status.has_value()) << "still running after the terminal went away";
  EXPECT_EQ(status->shellStatus(), 129) << status->describe();
}

INSTANTIATE_TEST_SUITE_P(HangUps, HangUpE2eTest, testing::ValuesIn(kHangUpCases), CaseName());

int lineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Without a terminal on both sides, or with one of an unusable type, the game does not start:
// one line on stderr that names the problem, status 1, and not one byte where the screen
// would be.
struct RefusalCase {
  const char* name;
  const char* named;  // what the message must name
  Stream input = Stream::Terminal;
  Stream output = Stream::Terminal;
  std::optional<std::string> term = "xterm-256color";
};

constexpr const char* kNeedsATerminal = "a terminal is needed";

const RefusalCase kRefusalCases[] = {
    // As a shell would start it, redirected.
    {"InputFromDevNull", kNeedsATerminal, Stream::DevNull},
    {"OutputIntoAPipe", kNeedsATerminal, Stream::Terminal, Stream::Pipe},
    {"NeitherATerminal", kNeedsATerminal, Stream::DevNull, Stream::Pipe},
    // A terminal, but TERM does not describe one the game can draw on.
    {"UnknownType", "'no-such-terminal'", Stream::Terminal, Stream::Terminal, "no-such-terminal"},
    {"TermUnset", "TERM", Stream::Terminal, Stream::Terminal, std::nullopt},
    {"TermEmpty", "TERM", Stream::Terminal, Stream::Terminal, ""},
    {"CannotMoveTheCursor", "'dumb'", Stream::Terminal, Stream::Terminal, "dumb"},
    {"ControlCharactersInTheName", "'x?]2;title??next'", Stream::Terminal, Stream::Terminal,
     "x\x1b]2;title\x07\nnext"},
    // Longer than terminfo looks up: no entry has the name, and the line names only its start.
    {"NameOfAThousandCharacters", "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' is not known",
     Stream::Terminal, Stream::Terminal, std::string(1000, 'x')},
};

class RefusalE2eTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalE2eTest, RefusesWithOneClearLineAndStatusOne) {
  const RefusalCase& refusal = GetParam();
  TerminalSetup setup;
  setup.input = refusal.input;
  setup.output = refusal.output;
  setup.term = refusal.term;
  setup.errors = Stream::Pipe;
  TerminalSession session(setup);
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->shellStatus(), 1) << status->describe();
  const std::string& message = session.errorPipeText();
  EXPECT_EQ(lineCount(message), 1) << message;
  EXPECT_TRUE(message.starts_with("zarnovik: ")) << message;
  EXPECT_NE(message.find(refusal.named), std::string::npos) << message;
  EXPECT_LT(message.size(), 200U) << message;
  EXPECT_EQ(session.received(), "") << "the terminal was written to";
  EXPECT_EQ(session.outputPipeText(), "");
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusalE2eTest, testing::ValuesIn(kRefusalCases), CaseName());

}  // namespace
}  // namespace zarnovik::e2e
