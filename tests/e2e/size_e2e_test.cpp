// Terminal sizes: smaller than 80 x 24 the game waits behind a notice and no frame passes;
// large enough again, the whole screen comes back and play goes on; larger, the 80 x 24
// screen stands whole in the top-left corner and a resize leaves nothing of the old picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cell.hpp"
#include "core/board.hpp"
#include "e2e/e2e_checks.hpp"
#include "e2e/screen_expectations.hpp"

namespace zarnovik::e2e {
namespace {

using e2e::PrintTo;

bool showsSizeNotice(const TerminalSession& session, int columns, int rows) {
  const std::string prose = screenProse(session);
  return prose.find("80 x 24") != std::string::npos &&
         prose.find(std::to_string(columns) + " x " + std::to_string(rows)) != std::string::npos;
}

bool showsNoticeAnywhere(const TerminalSession& session) {
  return screenProse(session).find("80 x 24") != std::string::npos;
}

// Nothing outside the 80 x 24 screen: no trace of a notice or of an earlier layout.
bool blankOutsideTheScreen(const TerminalSession& session) {
  for (int row = 1; row <= session.rows(); ++row) {
    for (int column = 1; column <= session.columns(); ++column) {
      if ((row > 25 || column > 80) && session.cell(row, column).character != U' ') return false;
    }
  }
  return true;
}

std::vector<std::string> boardRows(const TerminalSession& session) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kBoardRows; ++row) rows.push_back(session.rowText(row).substr(0, kBoardColumns));
  return rows;
}

bool showsWholeTitle(const TerminalSession& session) {
  // Row 22 is the picture's last: the whole title has arrived.
  return showsTitle(session) && session.cell(22, 26).character == U'#';
}

TEST(SizeE2eTest, TooSmallAtStartWaitsBehindANoticeUntilLargeEnough) {
  TerminalSetup setup;
  setup.rows = 20;
  setup.columns = 60;
  TerminalSession session(setup);
  ASSERT_TRUE(session.waitUntil([&] { return showsSizeNotice(session, 60, 20); })) << session.screenDump();

  session.resize(22, 70);
  ASSERT_TRUE(session.waitUntil([&] { return showsSizeNotice(session, 70, 22); })) << session.screenDump();
  // Were frames passing behind the notice, this key would start a game.
  ASSERT_TRUE(session.sendBytesAndWaitUntilRead("x"));

  session.resize(25, 80);
  ASSERT_TRUE(session.waitUntil([&] { return showsWholeTitle(session) && !showsNoticeAnywhere(session); }))
      << session.screenDump();
  // Esc on the title ends the program over the title: no game had started.
  session.sendBytes("\x1b");
  ASSERT_TRUE(session.waitUntil([&] { return showsEndPrompt(session); })) << session.screenDump();
  EXPECT_TRUE(showsWholeTitle(session)) << session.screenDump();
  session.sendBytes("y");
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->shellStatus(), 0) << status->describe();
}

TEST(SizeE2eTest, ShrunkDuringPlayHoldsTheGameAndGrownBackPlaysOn) {
  TerminalSession session;
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  const std::vector<std::string> before = boardRows(session);
  const Position player = *findPlayer(session);

  session.resize(25, 79);  // one column short is enough
  ASSERT_TRUE(session.waitUntil([&] { return showsSizeNotice(session, 79, 25); })) << session.screenDump();
  // A key read behind the notice passes no turn: no frame runs there.
  ASSERT_TRUE(session.sendBytesAndWaitUntilRead("5"));

  session.resize(25, 80);
  ASSERT_TRUE(session.waitUntil([&] {
    return boardRows(session) == before && !showsNoticeAnywhere(session);
  })) << "the board should come back as it was\n"
      << session.screenDump();

  const bool roomOnTheRight = player.column < 79;
  const Position target{player.row, player.column + (roomOnTheRight ? 1 : -1)};
  session.sendBytes(roomOnTheRight ? "6" : "4");
  EXPECT_TRUE(session.waitUntil([&] { return findPlayer(session) == target; })) << session.screenDump();
}

TEST(SizeE2eTest, LargerTerminalShowsTheWholeScreenAndResizesLeaveNoTrace) {
  TerminalSetup setup;
  setup.rows = 30;
  setup.columns = 100;
  TerminalSession session(setup);
  ASSERT_TRUE(session.waitUntil([&] { return showsWholeTitle(session); })) << session.screenDump();
  EXPECT_TRUE(blankOutsideTheScreen(session)) << session.screenDump();

  session.sendBytes("x");
  ASSERT_TRUE(session.waitUntil([&] { return showsBoard(session); })) << session.screenDump();
  const std::vector<std::string> board = boardRows(session);

  // Too short but wide: the notice runs past column 80, where the game never draws, and
  // must be gone once the terminal is tall enough again.
  session.resize(20, 120);
  ASSERT_TRUE(session.waitUntil([&] { return showsSizeNotice(session, 120, 20); })) << session.screenDump();
  session.resize(30, 120);
  ASSERT_TRUE(session.waitUntil([&] {
    return boardRows(session) == board && !showsNoticeAnywhere(session) && blankOutsideTheScreen(session);
  })) << session.screenDump();
}

// The notice is a frame in the start colour, whatever the game drew last: bright white (bold
// where only 8 colours exist) on the title, the caught level's colours at its end.
struct NoticePenCase {
  const char* name;
  const char* term;
  bool fromTheLevelEnd;
};

const NoticePenCase kNoticePenCases[] = {
    {"AfterTheTitleOnEightColours", "xterm", false},
    {"AfterTheTitle", "xterm-256color", false},
    {"AfterALevelEndOnEightColours", "xterm", true},
    {"AfterALevelEnd", "xterm-256color", true},
};

class NoticePenE2eTest : public testing::TestWithParam<NoticePenCase> {};

TEST_P(NoticePenE2eTest, DrawsTheNoticeInTheStartColour) {
  TerminalSetup setup;
  setup.term = GetParam().term;
  TerminalSession session(setup);
  ASSERT_TRUE(session.waitUntil([&] { return showsWholeTitle(session); })) << session.screenDump();
  if (GetParam().fromTheLevelEnd) {
    ASSERT_TRUE(startPlaying(session)) << session.screenDump();
    // Waiting, the turns pass on their own until the level ends.
    session.sendBytes("0");
    ASSERT_TRUE(session.waitUntil([&] { return shownLevelEnd(session) != LevelEnd::None; }, 30s))
        << session.screenDump();
  }
  session.resize(20, 60);
  ASSERT_TRUE(session.waitUntil([&] { return showsSizeNotice(session, 60, 20); })) << session.screenDump();
  int letters = 0;
  std::string wrong;
  for (int row = 1; row <= session.rows(); ++row) {
    for (int column = 1; column <= session.columns(); ++column) {
      const ScreenCell cell = session.cell(row, column);
      if (cell.character == U' ') continue;
      ++letters;
      if (wrong.empty() && (cell.foreground != kStartColor || cell.bold))
        wrong = "row " + std::to_string(row) + " column " + std::to_string(column) + " in colour " +
                std::to_string(cell.foreground) + (cell.bold ? ", bold" : "");
    }
  }
  EXPECT_GT(letters, 0) << session.screenDump();
  EXPECT_EQ(wrong, "") << "the notice is not in the start colour";
}

INSTANTIATE_TEST_SUITE_P(Pens, NoticePenE2eTest, testing::ValuesIn(kNoticePenCases), CaseName());

}  // namespace
}  // namespace zarnovik::e2e
