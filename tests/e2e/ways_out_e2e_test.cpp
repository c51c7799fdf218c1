// Every way out of the program gives the terminal back: echo and line mode on, the cursor
// shown, the main screen back. Signals end it with 128 + their number, a lost terminal ends
// it promptly, Ctrl+Z suspends and resumes it, and without a usable terminal it refuses to
// start with one line on stderr.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <string>

#include "e2e/game_screen.hpp"
#include "e2e/terminal_harness.hpp"

namespace zarnovik::e2e {
namespace {

using e2e::PrintTo;

void expectTerminalGivenBack(const TerminalSession& session) {
  const termios modes = session.terminalModes();
  EXPECT_NE(modes.c_lflag & ECHO, 0U) << "echo is off";
  EXPECT_NE(modes.c_lflag & ICANON, 0U) << "line mode is off";
  EXPECT_TRUE(session.cursorVisible()) << "the cursor stays hidden";
  EXPECT_FALSE(session.alternateScreen()) << "still on the alternate screen";
  EXPECT_TRUE(session.everUsedAlternateScreen()) << "the check above proves nothing";
}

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

struct SignalCase {
  const char* name;
  int signal;
  int status;
  Phase phase;
  int times = 1;  // sent back to back, the later ones before the game can act on the first
};

const SignalCase kSignalCases[] = {
    {"InterruptOnTheBoard", SIGINT, 130, Phase::Board},
    {"TerminateOnTheBoard", SIGTERM, 143, Phase::Board},
    {"HangUpOnTheBoard", SIGHUP, 129, Phase::Board},
    {"QuitOnTheBoard", SIGQUIT, 131, Phase::Board},
    {"TerminateOnTheTitle", SIGTERM, 143, Phase::Title},
    {"InterruptAtTheEndPrompt", SIGINT, 130, Phase::EndPrompt},
    {"TerminateBehindTheSizeNotice", SIGTERM, 143, Phase::SizeNotice},
    {"InterruptTwiceAtOnce", SIGINT, 130, Phase::Board, 2},
};

class SignalE2eTest : public testing::TestWithParam<SignalCase> {};

TEST_P(SignalE2eTest, EndsWithItsStatusAndGivesTheTerminalBack) {
  TerminalSession session;
  ASSERT_TRUE(reach(session, GetParam().phase)) << session.screenDump();
  for (int time = 0; time < GetParam().times; ++time) session.sendSignal(GetParam().signal);
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.screenDump();
  // An exit, not a death by the signal: the handler ran and the destructors with it.
  EXPECT_TRUE(status->exited) << status->describe();
  EXPECT_EQ(status->shellStatus(), GetParam().status) << status->describe();
  expectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalE2eTest, testing::ValuesIn(kSignalCases),
                         [](const testing::TestParamInfo<SignalCase>& tested) {
                           return std::string(tested.param.name);
                         });

TEST(WaysOutE2eTest, CtrlCEndsTheGameAtOnceWithStatus130) {
  TerminalSession session;
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  session.typeCharacter(U'c', VTERM_MOD_CTRL);
  const std::optional<ExitStatus> status = session.waitForExit(3s);
  ASSERT_TRUE(status.has_value()) << session.screenDump();
  EXPECT_TRUE(status->exited) << status->describe();
  EXPECT_EQ(status->shellStatus(), 130) << status->describe();
  expectTerminalGivenBack(session);
}

TEST(WaysOutE2eTest, EscThenAKeyEndsWithStatusZero) {
  TerminalSession session;
  ASSERT_TRUE(reach(session, Phase::EndPrompt)) << session.screenDump();
  session.sendBytes(" ");
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.screenDump();
  EXPECT_EQ(status->shellStatus(), 0) << status->describe();
  expectTerminalGivenBack(session);
}

TEST(WaysOutE2eTest, CtrlZSuspendsCleanlyAndTheScreenComesBackOnResume) {
  TerminalSession session;
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  std::vector<std::string> board;
  for (int row = 1; row <= kBoardRows; ++row) board.push_back(session.rowText(row));
  const Spot player = *findPlayer(session);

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
  const Spot target{player.row, player.column + (roomOnTheRight ? 1 : -1)};
  EXPECT_TRUE(session.waitUntil([&] { return findPlayer(session) == target; })) << session.screenDump();
}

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

INSTANTIATE_TEST_SUITE_P(HangUps, HangUpE2eTest, testing::ValuesIn(kHangUpCases),
                         [](const testing::TestParamInfo<HangUpCase>& tested) {
                           return std::string(tested.param.name);
                         });

int lineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Without a terminal on both sides the game does not start: one line on stderr, status 1,
// and not one byte where the screen would be.
struct RedirectCase {
  const char* name;  // as a shell would start it
  Stream input;
  Stream output;
};

const RedirectCase kRedirectCases[] = {
    {"InputFromDevNull", Stream::DevNull, Stream::Terminal},
    {"OutputIntoAPipe", Stream::Terminal, Stream::Pipe},
    {"NeitherATerminal", Stream::DevNull, Stream::Pipe},
};

class NotATerminalE2eTest : public testing::TestWithParam<RedirectCase> {};

TEST_P(NotATerminalE2eTest, RefusesWithOneLineAndStatusOne) {
  TerminalSetup setup;
  setup.input = GetParam().input;
  setup.output = GetParam().output;
  setup.errors = Stream::Pipe;
  TerminalSession session(setup);
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->shellStatus(), 1) << status->describe();
  EXPECT_EQ(lineCount(session.errorPipeText()), 1) << session.errorPipeText();
  EXPECT_TRUE(session.errorPipeText().starts_with("zarnovik: ")) << session.errorPipeText();
  EXPECT_EQ(session.received(), "");
  EXPECT_EQ(session.outputPipeText(), "");
}

INSTANTIATE_TEST_SUITE_P(Redirections, NotATerminalE2eTest, testing::ValuesIn(kRedirectCases),
                         [](const testing::TestParamInfo<RedirectCase>& tested) {
                           return std::string(tested.param.name);
                         });

struct TermCase {
  const char* name;
  std::optional<std::string> term;
  const char* named;  // what the message must name
};

const TermCase kTermCases[] = {
    {"UnknownType", "no-such-terminal", "'no-such-terminal'"},
    {"Unset", std::nullopt, "TERM"},
    {"Empty", "", "TERM"},
    {"CannotMoveTheCursor", "dumb", "'dumb'"},
    {"ControlCharactersInTheName", "x\x1b]2;title\x07\nnext", "'x?]2;title??next'"},
};

class UnusableTermE2eTest : public testing::TestWithParam<TermCase> {};

TEST_P(UnusableTermE2eTest, RefusesWithOneClearLineAndStatusOne) {
  TerminalSetup setup;
  setup.term = GetParam().term;
  setup.errors = Stream::Pipe;
  TerminalSession session(setup);
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->shellStatus(), 1) << status->describe();
  EXPECT_EQ(lineCount(session.errorPipeText()), 1) << session.errorPipeText();
  EXPECT_NE(session.errorPipeText().find(GetParam().named), std::string::npos) << session.errorPipeText();
  EXPECT_EQ(session.received(), "") << "the terminal was written to";
}

INSTANTIATE_TEST_SUITE_P(Types, UnusableTermE2eTest, testing::ValuesIn(kTermCases),
                         [](const testing::TestParamInfo<TermCase>& tested) {
                           return std::string(tested.param.name);
                         });

}  // namespace
}  // namespace zarnovik::e2e
