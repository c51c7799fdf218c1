// The numeric keypad, with NumLock on and off, as Windows delivers it: a pseudo-terminal has no
// keypad of its own to tell wine about, so the key driver (tests/windows/key_driver.cpp) types
// the exact keys into the game's console from inside it, and reports what the game did.
#include <gtest/gtest.h>

#include <optional>

#include "windows_e2e/windows_game.hpp"

namespace zarnovik::e2e {
namespace {

TEST(KeypadE2eTest, NumLockOnMovesAndNumLockOffStandsAsWindowsSendsTheKeys) {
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
