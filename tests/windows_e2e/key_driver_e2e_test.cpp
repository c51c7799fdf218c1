// The game from inside its console, where a pseudo-terminal cannot reach: the key driver
// (tests/windows/key_driver.cpp) types the numeric keypad's exact keys with NumLock on and off
// (a terminal has no keypad of its own to tell wine about), sends Ctrl+C as a control event,
// resizes the console, checks the console given back after each game, and reports.
#include <gtest/gtest.h>

#include <optional>

#include "windows_e2e/windows_game.hpp"

namespace zarnovik::e2e {
namespace {

TEST(KeyDriverE2eTest, KeypadControlEventAndResizeAsWindowsDeliversThem) {
  driver::TerminalSetup setup =
      windowsProgramSetup("ZARNOVIK_WINDOWS_KEY_DRIVER", {windowsProgramPath("ZARNOVIK_WINDOWS_GAME")});
  setup.errors = driver::Stream::Pipe;
  driver::TerminalSession session(setup);
  const std::optional<driver::ExitStatus> exit = session.waitForExit(std::chrono::minutes(2));
  ASSERT_TRUE(exit.has_value()) << session.screenDump();
  EXPECT_EQ(exit->shellStatus(), 0) << session.errorPipeText();
}

}  // namespace
}  // namespace zarnovik::e2e
