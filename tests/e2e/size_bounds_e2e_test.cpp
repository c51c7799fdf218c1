// The size the game works with is the terminal's own, whatever else says otherwise: LINES
// and COLUMNS left in the environment do not count, and a size no real window has (past
// what a 16-bit count holds, or enough to take gigabytes) neither crashes the game nor changes
// its picture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_checks.hpp"
#include "e2e/screen_expectations.hpp"

namespace zarnovik::e2e {
namespace {

using e2e::PrintTo;

bool showsNoticeFor(const TerminalSession& session, int rows, int columns) {
  const std::string prose = screenProse(session);
  return prose.starts_with("Zarnovik needs a terminal of at least 80 x 24; this one is " +
                           std::to_string(columns) + " x " + std::to_string(rows) + ".");
}

bool showsWholeTitle(const TerminalSession& session) {
  // Row 22 is the picture's last: the whole title has arrived.
  return showsTitle(session) && session.cell(22, 26).character == U'#' &&
         screenProse(session).find("80 x 24") == std::string::npos;
}

// Only the kernel's idea of the window changes; the emulator's screen stays as it is. So a
// terminal can claim any size, and the picture shows what the game makes of the claim.
void reportSize(const TerminalSession& session, int rows, int columns) {
  const std::string terminal = "/proc/" + std::to_string(session.programId()) + "/fd/0";
  const int fd = open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(fd, 0) << "cannot open the game's terminal";
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  EXPECT_EQ(ioctl(fd, TIOCSWINSZ, &size), 0);
  close(fd);
}

std::vector<Position> chaserPositions(const TerminalSession& session) {
  std::vector<Position> positions;
  for (const Piece& chaser : findChasers(session)) positions.push_back(chaser.position);
  return positions;
}

// One turn, seen on the board: the chasers move, or the level ends. Drawn after the game has
// taken the size last reported.
bool passATurn(TerminalSession& session) {
  const std::vector<Position> before = chaserPositions(session);
  session.sendBytes("5");
  return session.waitUntil(
      [&] { return chaserPositions(session) != before || shownLevelEnd(session) != LevelEnd::None; });
}

struct ReportedSizeCase {
  const char* name;
  int rows;
  int columns;
};

const ReportedSizeCase kReportedSizeCases[] = {
    {"WiderThanAShortCounts", 25, 32768},
    {"TallerThanAShortCounts", 32768, 80},
    {"LargestAWindowCanReport", 65535, 65535},
    {"FiveThousandSquare", 5000, 5000},
};

class ReportedSizeE2eTest : public testing::TestWithParam<ReportedSizeCase> {};

// The game takes the claim and plays on; once the terminal reports its real size again, the
// frame stands whole where it was. (While the claim lasts, the game may place the cursor by
// steps that only a terminal of the claimed size would follow.)
TEST_P(ReportedSizeE2eTest, PlaysOnAndThePictureComesBackWhole) {
  TerminalSession session;
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  const Position player = *findPlayer(session);
  reportSize(session, GetParam().rows, GetParam().columns);
  ASSERT_TRUE(passATurn(session)) << session.screenDump();
  ASSERT_FALSE(session.exitStatus().has_value()) << session.exitStatus()->describe();

  reportSize(session, 25, 80);
  ASSERT_TRUE(session.waitUntil([&] { return showsBoard(session) && findPlayer(session) == player; }))
      << session.screenDump();
  if (shownLevelEnd(session) == LevelEnd::None) {
    ASSERT_TRUE(passATurn(session)) << session.screenDump();
  }
  expectEndsOnEscAndAKey(session);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReportedSizeE2eTest, testing::ValuesIn(kReportedSizeCases), CaseName());

// Started in a terminal wider than a 16-bit count holds: the title stands whole in the corner.
TEST(ReportedSizeE2eTest, StartsInATerminalWiderThanAShortCounts) {
  TerminalSetup setup;
  setup.columns = 32768;
  TerminalSession session(setup);
  ASSERT_TRUE(session.waitUntil([&] { return showsWholeTitle(session); })) << session.screenDump();
  expectEndsOnEscAndAKey(session);
}

// Too short, and far wider than the game: the notice tells the terminal's own size.
TEST(ReportedSizeE2eTest, NoticeTellsTheSizeTheTerminalReports) {
  TerminalSession session;
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  reportSize(session, 20, 40000);
  ASSERT_TRUE(session.waitUntil([&] { return showsNoticeFor(session, 20, 40000); })) << session.screenDump();
  reportSize(session, 25, 80);
  ASSERT_TRUE(session.waitUntil([&] { return showsBoard(session); })) << session.screenDump();
  expectEndsOnEscAndAKey(session);
}

struct EnvironmentCase {
  const char* name;
  int rows;
  int columns;
  std::vector<std::pair<std::string, std::string>> environment;
};

const EnvironmentCase kEnvironmentCases[] = {
    {"LinesOneShort", 25, 80, {{"LINES", "24"}}},
    {"ColumnsOneShort", 25, 80, {{"COLUMNS", "79"}}},
    {"BothFarTooLarge", 25, 80, {{"LINES", "40000"}, {"COLUMNS", "40000"}}},
    {"LargeEnoughInATooSmallTerminal", 20, 60, {{"LINES", "25"}, {"COLUMNS", "80"}}},
};

class EnvironmentSizeE2eTest : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(EnvironmentSizeE2eTest, TheTerminalsOwnSizeCounts) {
  const EnvironmentCase& test = GetParam();
  TerminalSetup setup;
  setup.rows = test.rows;
  setup.columns = test.columns;
  setup.environment = test.environment;
  TerminalSession session(setup);
  const bool largeEnough = test.rows >= 24 && test.columns >= 80;
  ASSERT_TRUE(session.waitUntil([&] {
    return largeEnough ? showsWholeTitle(session) : showsNoticeFor(session, test.rows, test.columns);
  })) << session.screenDump();
  if (!largeEnough) {
    session.resize(25, 80);
    ASSERT_TRUE(session.waitUntil([&] { return showsWholeTitle(session); })) << session.screenDump();
  }
  expectEndsOnEscAndAKey(session);
}

INSTANTIATE_TEST_SUITE_P(Environments, EnvironmentSizeE2eTest, testing::ValuesIn(kEnvironmentCases),
                         CaseName());

}  // namespace
}  // namespace zarnovik::e2e
