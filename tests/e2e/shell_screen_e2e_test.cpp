// Nothing of the game stays on the shell's screen, however the game ends and whatever size
// the window had meanwhile: the screen is read cell by cell once the game has given the
// terminal back. A terminal with an alternate screen must be back on the main one, with
// nothing written there; one without (the Linux console) must have had the game's picture
// erased. The size notice offers Esc as the way out that Esc is everywhere else.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>

#include "e2e/e2e_checks.hpp"
#include "e2e/screen_expectations.hpp"

namespace zarnovik::e2e {
namespace {

using e2e::PrintTo;

bool showsNotice(const TerminalSession& session) {
  return session.rowText(1).starts_with("Zarnovik needs a terminal of at least 80 x 24");
}

bool isBlank(const TerminalSession& session) {
  for (int row = 1; row <= session.rows(); ++row) {
    if (session.rowText(row).find_first_not_of(' ') != std::string::npos) return false;
  }
  return true;
}

enum class Room : std::uint8_t { Larger, TooSmall };

struct WayOut {
  const char* name;
  Room room;  // where the window was resized to, from 80 x 24, before the way out
  std::function<void(TerminalSession&)> take;
  std::optional<int> shellStatus;  // nothing: the game is stopped, not ended
};

const WayOut kWaysOut[] = {
    {"EscAndAKey", Room::Larger,
     [](TerminalSession& session) {
       session.sendBytes("\x1b");
       if (session.waitUntil([&] { return showsEndPrompt(session); })) session.sendBytes("y");
     },
     0},
    {"CtrlC", Room::Larger, [](TerminalSession& session) { session.typeCharacter(U'c', VTERM_MOD_CTRL); },
     130},
    {"Sigterm", Room::Larger, [](TerminalSession& session) { session.sendSignal(SIGTERM); }, 143},
    {"Sigusr1", Room::Larger, [](TerminalSession& session) { session.sendSignal(SIGUSR1); }, 128 + SIGUSR1},
    {"CtrlZ", Room::Larger, [](TerminalSession& session) { session.typeCharacter(U'z', VTERM_MOD_CTRL); },
     std::nullopt},
    {"EscBehindTheNotice", Room::TooSmall, [](TerminalSession& session) { session.sendBytes("\x1b"); }, 0},
    {"CtrlCBehindTheNotice", Room::TooSmall,
     [](TerminalSession& session) { session.typeCharacter(U'c', VTERM_MOD_CTRL); }, 130},
};

struct ShellScreenCase {
  std::string name;
  const char* term;
  bool alternateScreen;
  WayOut way;
};

std::vector<ShellScreenCase> shellScreenCases() {
  std::vector<ShellScreenCase> cases;
  for (const WayOut& way : kWaysOut) {
    cases.push_back({std::string("Xterm") + way.name, "xterm-256color", true, way});
    cases.push_back({std::string("LinuxConsole") + way.name, "linux", false, way});
  }
  return cases;
}

class ShellScreenE2eTest : public testing::TestWithParam<ShellScreenCase> {};

TEST_P(ShellScreenE2eTest, HoldsNothingOfTheGameAfterwards) {
  const ShellScreenCase& test = GetParam();
  TerminalSetup setup;
  setup.term = test.term;
  TerminalSession session(setup);
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  if (test.way.room == Room::Larger) {
    session.resize(30, 100);
    // A turn after the resize: the game has drawn at the new size.
    ASSERT_TRUE(sendKeyAndWaitForFrame(session, "5")) << session.screenDump();
  } else {
    session.resize(20, 60);
    // The notice ends by naming Esc as a way out, and stands whole.
    ASSERT_TRUE(session.waitUntil([&] {
      return showsNotice(session) && screenProse(session).ends_with(" or press Esc to quit.");
    })) << session.screenDump();
  }

  test.way.take(session);
  if (test.way.shellStatus) {
    const std::optional<ExitStatus> status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << session.screenDump();
    EXPECT_EQ(status->shellStatus(), *test.way.shellStatus) << status->describe();
  } else {
    ASSERT_TRUE(session.waitUntilStopped()) << session.screenDump();
    session.waitUntil([] { return false; }, 100ms);  // anything written late is in
  }
  EXPECT_FALSE(session.alternateScreen());
  EXPECT_EQ(session.everUsedAlternateScreen(), test.alternateScreen);
  EXPECT_TRUE(isBlank(session)) << session.screenDump();
}

INSTANTIATE_TEST_SUITE_P(WaysOut, ShellScreenE2eTest, testing::ValuesIn(shellScreenCases()), CaseName());

}  // namespace
}  // namespace zarnovik::e2e
