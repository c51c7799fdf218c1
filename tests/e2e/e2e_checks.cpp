/*
 * Reads the emulated terminal through a TerminalSession and turns what it finds into plain text, a
 * distance or gtest failures. The session stays the caller's, and only the Esc check sends it
 * input.
 */
#include "e2e/e2e_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace zarnovik::e2e {

std::string screenProse(const TerminalSession& session) {
  std::string prose;
  for (int row = 1; row <= session.rows(); ++row) {
    std::string line = session.rowText(row);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased and then skipped.
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) prose += (prose.empty() ? "" : " ") + line;
  }
  return prose;
}

void expectEndsOnEscAndAKey(TerminalSession& session) {
  session.sendBytes("\x1b");
  // The wait also keeps the two keys apart: Esc and y back to back are the bytes a terminal sends
  // for Alt+y. A failed ASSERT leaves only this function, and the caller's test runs on.
  ASSERT_TRUE(session.waitUntil([&] { return showsEndPrompt(session); })) << session.screenDump();
  session.sendBytes("y");
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.screenDump();
  EXPECT_EQ(status->shellStatus(), 0) << status->describe();
}

int farthestPieceSteps(const TerminalSession& session, Position player) {
  int farthest = 0;
  for (const auto& pieces : {findChasers(session), findWrecks(session)}) {
    for (const Piece& piece : pieces) {
      farthest = std::max({farthest, std::abs(piece.position.row - player.row),
                           std::abs(piece.position.column - player.column)});
    }
  }
  return farthest;
}

void expectTerminalGivenBack(const TerminalSession& session) {
  const termios modes = session.terminalModes();
  EXPECT_NE(modes.c_lflag & ECHO, 0U) << "echo is off";
  EXPECT_NE(modes.c_lflag & ICANON, 0U) << "line mode is off";
  EXPECT_TRUE(session.cursorVisible()) << "the cursor stays hidden";
  EXPECT_FALSE(session.alternateScreen()) << "still on the alternate screen";
  EXPECT_TRUE(session.everUsedAlternateScreen()) << "the check above proves nothing";
}

}  // namespace zarnovik::e2e
