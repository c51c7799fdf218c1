// Signals whose default action ends a process, but which no terminal sends: anything else may
// (kill, a timer, a pipe). The game gives the terminal back first and is then ended by the
// signal itself, so the shell shows 128 + its number; one the game was started with ignored
// stays ignored. The signals of a fault do the same from wherever the game is.
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_checks.hpp"
#include "e2e/screen_expectations.hpp"

namespace zarnovik::e2e {
namespace {

using e2e::PrintTo;

bool showsNotice(const TerminalSession& session) {
  return session.rowText(1).starts_with("Zarnovik needs a terminal of at least 80 x 24");
}

enum class Phase : std::uint8_t { Title, Board, SizeNotice, LevelEnd, EndPrompt };

bool reach(TerminalSession& session, Phase phase) {
  switch (phase) {
    case Phase::Title:
      return session.waitUntil([&] { return showsTitle(session); });
    case Phase::Board:
      return startPlaying(session);
    case Phase::SizeNotice:
      if (!startPlaying(session)) return false;
      session.resize(20, 60);
      return session.waitUntil([&] { return showsNotice(session); });
    case Phase::LevelEnd:
      // Waiting, the turns pass on their own until the level ends, caught or cleared.
      if (!startPlaying(session)) return false;
      session.sendBytes("0");
      return session.waitUntil([&] { return shownLevelEnd(session) != LevelEnd::None; }, 30s);
    case Phase::EndPrompt:
      if (!startPlaying(session)) return false;
      session.sendBytes("\x1b");
      return session.waitUntil([&] { return showsEndPrompt(session); });
  }
  return false;
}

struct EndingSignalCase {
  const char* name;
  int signal;
  Phase phase = Phase::Board;
  int times = 1;  // sent back to back, the later ones before the game can act on the first
};

const EndingSignalCase kEndingSignalCases[] = {
    {"Sigusr1", SIGUSR1},
    {"Sigusr2", SIGUSR2},
    {"Sigalrm", SIGALRM},
    {"Sigpipe", SIGPIPE},
    {"Sigvtalrm", SIGVTALRM},
    {"Sigprof", SIGPROF},
    {"Sigxcpu", SIGXCPU},
    {"Sigxfsz", SIGXFSZ},
    {"Sigpoll", SIGPOLL},
    {"Sigpwr", SIGPWR},
    {"Sigstkflt", SIGSTKFLT},
    {"Sigrtmin", SIGRTMIN},
    {"SigrtminPlusFive", SIGRTMIN + 5},
    {"Sigrtmax", SIGRTMAX},
    {"Sigusr1OnTheTitle", SIGUSR1, Phase::Title},
    {"SigalrmBehindTheSizeNotice", SIGALRM, Phase::SizeNotice},
    {"Sigusr2TwiceAtOnce", SIGUSR2, Phase::Board, 2},
};

class EndingSignalE2eTest : public testing::TestWithParam<EndingSignalCase> {};

TEST_P(EndingSignalE2eTest, GivesTheTerminalBackThenEndsByTheSignal) {
  const EndingSignalCase& test = GetParam();
  TerminalSession session;
  ASSERT_TRUE(reach(session, test.phase)) << session.screenDump();
  for (int time = 0; time < test.times; ++time) session.sendSignal(test.signal);
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.screenDump();
  EXPECT_FALSE(status->exited) << status->describe();
  EXPECT_EQ(status->code, test.signal) << status->describe();
  EXPECT_EQ(status->shellStatus(), 128 + test.signal) << status->describe();
  expectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalE2eTest, testing::ValuesIn(kEndingSignalCases), CaseName());

struct FaultCase {
  std::string name;
  int signal;
  Phase phase;
};

std::vector<FaultCase> faultCases() {
  const std::pair<const char*, int> signals[] = {
      {"Sigsegv", SIGSEGV}, {"Sigbus", SIGBUS},   {"Sigill", SIGILL}, {"Sigfpe", SIGFPE},
      {"Sigabrt", SIGABRT}, {"Sigtrap", SIGTRAP}, {"Sigsys", SIGSYS}};
  const std::pair<const char*, Phase> phases[] = {{"OnTheTitle", Phase::Title},
                                                  {"InPlay", Phase::Board},
                                                  {"AtTheLevelEnd", Phase::LevelEnd},
                                                  {"AtTheEndPrompt", Phase::EndPrompt}};
  std::vector<FaultCase> cases;
  for (const auto& [signalName, signal] : signals) {
    for (const auto& [phaseName, phase] : phases)
      cases.push_back({std::string(signalName) + phaseName, signal, phase});
  }
  return cases;
}

class FaultSignalE2eTest : public testing::TestWithParam<FaultCase> {};

// A fault cannot wait for the game to reach a point where it could unwind: the terminal is
// given back from the handler (the shell's modes, the main screen, the cursor) and the game
// dies by the signal, as a shell reports it.
TEST_P(FaultSignalE2eTest, GivesTheTerminalBackThenDiesByTheSignal) {
  const FaultCase& test = GetParam();
  TerminalSetup setup;
  // No core file left behind by the test; the death is the same.
  setup.program = "/bin/sh";
  setup.arguments = {"-c", "ulimit -c 0; exec \"$0\"", gameBinaryPath()};
  TerminalSession session(setup);
  ASSERT_TRUE(reach(session, test.phase)) << session.screenDump();
  session.sendSignal(test.signal);
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.screenDump();
  EXPECT_FALSE(status->exited) << status->describe();
  EXPECT_EQ(status->code, test.signal) << status->describe();
  expectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultSignalE2eTest, testing::ValuesIn(faultCases()), CaseName());

// Started with SIGUSR1 ignored (a shell's trap '' does that, and exec keeps it), the game
// leaves it ignored: the signal changes nothing, and the game ends as it always does.
TEST(EndingSignalE2eTest, OneStartedIgnoredStaysIgnored) {
  TerminalSetup setup;
  setup.program = "/bin/sh";
  setup.arguments = {"-c", "trap '' USR1; exec \"$0\"", gameBinaryPath()};
  TerminalSession session(setup);
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  session.sendSignal(SIGUSR1);
  ASSERT_TRUE(sendKeyAndWaitForFrame(session, "5")) << session.screenDump();
  ASSERT_FALSE(session.exitStatus().has_value()) << session.exitStatus()->describe();
  expectEndsOnEscAndAKey(session);
}

// A SIGPIPE right after the terminal went away: the game ends at once, by the hang-up or by
// the signal, and does not go round writing to a terminal that is not there.
TEST(EndingSignalE2eTest, SigpipeAfterTheTerminalWentAwayEndsPromptly) {
  TerminalSetup setup;
  setup.shellForwardsHangUp = false;
  TerminalSession session(setup);
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  session.hangUp();
  session.sendSignal(SIGPIPE);
  const std::optional<ExitStatus> status = session.waitForExit(2s);
  ASSERT_TRUE(status.has_value()) << "still running after the terminal went away";
  EXPECT_TRUE(status->shellStatus() == 129 || status->shellStatus() == 128 + SIGPIPE) << status->describe();
}

}  // namespace
}  // namespace zarnovik::e2e
