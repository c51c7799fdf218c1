/*
 * Checks, without touching a real terminal, the terminal modes and the signal handling a game runs
 * under. One test passes termios values built in memory to gameModesOf and looks at single flags
 * of the result. The other builds sets of caught signals from bits and asks which member would end
 * the process by default.
 */
#include "terminal/terminal_modes.hpp"

#include <gtest/gtest.h>

#include <csignal>

#include "terminal/terminal_signals.hpp"

namespace zarnovik {
namespace {

// A shell's usual modes: a cooked line with echo, signals, flow control and CR-to-NL.
termios shellModes() {
  termios shell{};
  shell.c_iflag = ICRNL | IXON | IXANY | IMAXBEL | IUTF8;
  shell.c_oflag = OPOST | ONLCR;
  shell.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN | ECHOCTL | ECHOKE;
  // Zero here, so the 1 the test expects can only have been set by gameModesOf.
  shell.c_cc[VMIN] = 0;
  shell.c_cc[VINTR] = 3;
  return shell;
}

TEST(TerminalModesTest, GameModesKeepSignalsAndDropEchoLinesAndFlowControl) {
  const termios game = TerminalModes::gameModesOf(shellModes());
  struct FlagCase {
    const char* name;
    tcflag_t flags;
    tcflag_t flag;
    bool set;
  };
  // Each flag asked about is on in shellModes, so a false shows that it was cleared.
  const FlagCase cases[] = {
      {"Ctrl+C, Ctrl+Z and Ctrl+\\ stay signals", game.c_lflag, ISIG, true},
      {"no echo", game.c_lflag, ECHO, false},
      {"keys arrive one by one", game.c_lflag, ICANON, false},
      {"Ctrl+V is a key", game.c_lflag, IEXTEN, false},
      {"Ctrl+S never freezes the game", game.c_iflag, IXON, false},
      {"Enter arrives as it is sent", game.c_iflag, ICRNL, false},
      {"a line feed only moves down", game.c_oflag, ONLCR, false},
  };
  for (const FlagCase& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ((test.flags & test.flag) != 0, test.set);
  }
  EXPECT_EQ(game.c_cc[VMIN], 1);
  EXPECT_EQ(game.c_cc[VINTR], 3);
}

TEST(TerminalSignalsTest, EveryEndingSignalIsCaughtAndRealTimeOnesEndByDefault) {
  struct SignalCase {
    int signal;
    bool byDefault;
  };
  const SignalCase cases[] = {{SIGUSR1, true},  {SIGPIPE, true},  {SIGRTMIN, true}, {SIGRTMIN + 5, true},
                              {SIGRTMAX, true}, {SIGTERM, false}, {SIGINT, false},  {SIGWINCH, false},
                              {SIGTSTP, false}, {SIGCONT, false}, {SIGSEGV, false}};
  for (const SignalCase& test : cases) {
    SCOPED_TRACE(test.signal);
    EXPECT_EQ(endsByDefault(test.signal), test.byDefault);
    // SIGWINCH is in each set beside the signal under test. For SIGTERM the answer is 0, as
    // neither member ends by default.
    const CaughtSignals caught(CaughtSignals::bitOf(test.signal) | CaughtSignals::bitOf(SIGWINCH));
    EXPECT_TRUE(caught.contains(test.signal));
    EXPECT_EQ(caught.firstEndingByDefault(), test.byDefault ? test.signal : 0);
  }
  // 0 and 65 lie just outside signals 1 to 64, and must add nothing to a set.
  EXPECT_EQ(CaughtSignals::bitOf(0), 0U);
  EXPECT_EQ(CaughtSignals::bitOf(65), 0U);
}

}  // namespace
}  // namespace zarnovik
