// Terminfo entries as the game may meet them, read from a database of the test's own (compiled
// with tic into a temporary directory, TERMINFO pointing there) or from the system's: each
// either refuses with its one line, or plays with a right screen and gives the terminal back.
// The database is input: an entry whose cursor address takes a string parameter must not
// crash the game, one whose colours do is played without colour, one without clear blanks
// the screen with what it has (the size notice, the way out), and one that never answers (a
// FIFO) holds the start for a bounded time only, or until Ctrl+C. The request the game paces
// a slow link by is the one the entry has, and an entry with none plays all the same.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "console/size_notice.hpp"
#include "driver/title_rows.hpp"
#include "e2e/e2e_checks.hpp"
#include "e2e/screen_expectations.hpp"

namespace zarnovik::e2e {
namespace {

using e2e::PrintTo;

// xterm-256color with one thing changed, as a crafted or a broken database could have it.
constexpr const char* kEntries =
    "zk-cup-string|cursor address with string parameters,\n"
    "\tcup=\\E[%p1%s;%p2%sH, use=xterm-256color,\n"
    "zk-setaf-string|foreground with a string parameter,\n"
    "\tsetaf=\\E[%p1%sm, use=xterm-256color,\n"
    "zk-cup-brace|cursor address with a string parameter behind an unclosed constant,\n"
    "\tcup=\\E[%i%p1%d;%p2%dH%{1x%p1%s}, use=xterm-256color,\n"
    "zk-setaf-brace|foreground with a string parameter behind an unclosed constant,\n"
    "\tsetaf=\\E[38;5;%p1%dm%{1x%p1%s}, use=xterm-256color,\n"
    "zk-hpa-brace|column address with a string parameter behind an unclosed constant,\n"
    "\thpa=\\E[%i%p1%dG%{1x%p1%s}, use=xterm-256color,\n"
    "zk-setaf-second|foreground reading a parameter it is not given,\n"
    "\tsetaf=\\E[38;5;%p2%dm, use=xterm-256color,\n"
    "zk-position-only|no identity request, only the cursor's position,\n"
    "\tu8@, u9@, use=xterm-256color,\n"
    "zk-no-requests|no request the terminal answers,\n"
    "\tu6@, u7@, u8@, u9@, use=xterm-256color,\n"
    "zk-no-clear|no clear,\n"
    "\tclear@, use=xterm-256color,\n"
    "zk-no-clear-in-place|no clear and no alternate screen, as avatar,\n"
    "\tclear@, smcup@, rmcup@, use=xterm-256color,\n"
    "zk-wraps-at-once|am without xenl, erasing to the default background,\n"
    "\txenl@, bce@, use=xterm-256color,\n";

class TerminfoDirectory {
 public:
  TerminfoDirectory() {
    std::string name = (std::filesystem::temp_directory_path() / "zarnovik-terminfo-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) return;
    path_ = name;
    std::ofstream(path_ / "entries.src") << kEntries;
    const std::string command =
        "tic -x -o '" + path_.string() + "' '" + (path_ / "entries.src").string() + "' 2>/dev/null";
    isCompiled_ = std::system(command.c_str()) == 0;
    // An entry that never answers: opening a FIFO with no writer waits for one.
    isCompiled_ = isCompiled_ && mkfifo((path_ / "z" / "zk-fifo").c_str(), 0600) == 0;
  }
  ~TerminfoDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TerminfoDirectory(const TerminfoDirectory&) = delete;
  TerminfoDirectory& operator=(const TerminfoDirectory&) = delete;
  TerminfoDirectory(TerminfoDirectory&&) = delete;
  TerminfoDirectory& operator=(TerminfoDirectory&&) = delete;

  [[nodiscard]] bool isCompiled() const { return isCompiled_; }
  [[nodiscard]] std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
  bool isCompiled_ = false;
};

// How many printable characters land in the bottom-right cell of a terminal that wraps at once
// (am without xenl), where each of them scrolls the whole screen up a line. libvterm wraps
// late, as xterm does, and cannot show that scroll; so the bytes are followed here, with the
// moves ansi and its kin use (CSI H, G, d, A-D, CR, LF, BS).
int bottomRightWrites(const std::string& bytes, int rows, int columns) {
  int row = 1;
  int column = 1;
  int writes = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0x1B && at + 1 < bytes.size() && bytes[at + 1] == '[') {
      std::vector<int> numbers{0};
      for (at += 2; at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x3F; ++at) {
        if (bytes[at] == ';') {
          numbers.push_back(0);
        } else if (bytes[at] >= '0' && bytes[at] <= '9') {
          numbers.back() = numbers.back() * 10 + (bytes[at] - '0');
        }
      }
      if (at >= bytes.size()) break;
      const auto nth = [&](std::size_t index) {
        return index < numbers.size() && numbers[index] > 0 ? numbers[index] : 1;
      };
      switch (bytes[at]) {
        case 'H':
        case 'f':
          row = nth(0);
          column = nth(1);
          break;
        case 'G':
          column = nth(0);
          break;
        case 'd':
          row = nth(0);
          break;
        case 'A':
          row -= nth(0);
          break;
        case 'B':
          row += nth(0);
          break;
        case 'C':
          column += nth(0);
          break;
        case 'D':
          column -= nth(0);
          break;
        default:
          break;
      }
    } else if (byte == 0x1B) {
      // A two-byte escape, or a character set's three ("ESC ( B").
      if (at + 1 < bytes.size() && (bytes[at + 1] == '(' || bytes[at + 1] == ')')) ++at;
      ++at;
    } else if (byte == '\r') {
      column = 1;
    } else if (byte == '\n') {
      ++row;
    } else if (byte == '\b') {
      --column;
    } else if (byte >= 0x20 && (byte < 0x80 || byte >= 0xC0)) {
      if (row == rows && column == columns) ++writes;
      if (++column > columns) {
        column = 1;
        ++row;
      }
    }
    row = std::clamp(row, 1, rows);
    column = std::clamp(column, 1, columns);
  }
  return writes;
}

// Plays: the title, the board, the end prompt, all as they should read. Runs: it starts and
// ends cleanly, whatever the screen shows.
enum class Outcome : std::uint8_t { Refuses, Plays, Runs };

struct EntryCase {
  const char* name;
  const char* term;
  Outcome outcome;
  int rows = 25;
  bool hasColors = true;
  bool wrapsAtOnce = false;
  bool hasAlternateScreen = true;
  const char* refusalNames = "";
};

const EntryCase kEntryCases[] = {
    {"CursorAddressWithStringParameters", "zk-cup-string", Outcome::Refuses, 25, true, false, true,
     "cannot move the cursor"},
    {"ForegroundWithAStringParameter", "zk-setaf-string", Outcome::Plays, 25, false},
    {"CursorAddressWithAStringBehindAConstant", "zk-cup-brace", Outcome::Refuses, 25, true, false, true,
     "cannot move the cursor"},
    {"ForegroundWithAStringBehindAConstant", "zk-setaf-brace", Outcome::Plays, 25, false},
    {"ColumnAddressWithAStringBehindAConstant", "zk-hpa-brace", Outcome::Plays},
    {"ForegroundReadingASecondParameter", "zk-setaf-second", Outcome::Plays, 25, false},
    // Drawn without clear, the board blanks what the title left cell by cell.
    {"NoClear", "zk-no-clear", Outcome::Plays},
    // Paced by the cursor's position, or by the terminal driver alone.
    {"OnlyTheCursorPositionRequest", "zk-position-only", Outcome::Plays},
    {"NoRequestAtAll", "zk-no-requests", Outcome::Plays},
    // Without an alternate screen either, the way out must blank the game's picture itself.
    {"NoClearNoAlternateScreen", "zk-no-clear-in-place", Outcome::Plays, 25, true, false, false},
    {"WrapsAtOnceOn25Rows", "zk-wraps-at-once", Outcome::Plays, 25, true, true},
    {"WrapsAtOnceOn24Rows", "zk-wraps-at-once", Outcome::Plays, 24, true, true},
    {"AnsiOn25Rows", "ansi", Outcome::Plays, 25, true, true, false},
    {"AnsiOn24Rows", "ansi", Outcome::Plays, 24, true, true, false},
    {"EntryThatNeverAnswers", "zk-fifo", Outcome::Refuses, 25, true, false, true, "terminfo did not answer"},
};

class TerminfoEntryE2eTest : public testing::TestWithParam<EntryCase> {
 protected:
  static void SetUpTestSuite() { directory_ = new TerminfoDirectory; }
  static void TearDownTestSuite() {
    delete directory_;
    directory_ = nullptr;
  }
  static TerminfoDirectory* directory_;
};

TerminfoDirectory* TerminfoEntryE2eTest::directory_ = nullptr;

void expectRefusal(TerminalSession& session, const EntryCase& test) {
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.screenDump();
  EXPECT_EQ(status->shellStatus(), 1) << status->describe();
  const std::string& message = session.errorPipeText();
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_NE(message.find(test.refusalNames), std::string::npos) << message;
  EXPECT_EQ(session.received(), "") << "the terminal was written to";
}

// Colour where the entry has it, none where it has none: the first wall cell of the board.
void expectWallLook(const TerminalSession& session, const EntryCase& test) {
  const ScreenCell wall = session.cell(1, 1);
  if (test.hasColors) {
    EXPECT_NE(wall.foreground, ScreenCell::kDefaultColor) << "the wall shows no colour";
  } else {
    EXPECT_EQ(wall.foreground, ScreenCell::kDefaultColor) << "a colour from an entry without setaf";
  }
}

bool showsNothing(const TerminalSession& session) {
  for (int row = 1; row <= session.rows(); ++row) {
    if (session.rowText(row).find_first_not_of(' ') != std::string::npos) return false;
  }
  return true;
}

void expectPlay(TerminalSession& session, const EntryCase& test) {
  const std::vector<std::string> title = expectedTitleRows();
  ASSERT_TRUE(session.waitUntil([&] { return showsTitleRows(session, title); })) << session.screenDump();
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  expectWallLook(session, test);
  ASSERT_TRUE(sendKeyAndWaitForFrame(session, "5")) << session.screenDump();
  session.sendBytes("\x1b");
  ASSERT_TRUE(session.waitUntil([&] { return showsEndPrompt(session); })) << session.screenDump();
  EXPECT_TRUE(showsBoard(session)) << session.screenDump();
  session.sendBytes("y");
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.screenDump();
  EXPECT_EQ(status->shellStatus(), 0) << status->describe();
  if (test.hasAlternateScreen) {
    expectTerminalGivenBack(session);
  } else {
    const termios modes = session.terminalModes();
    EXPECT_NE(modes.c_lflag & ECHO, 0U) << "echo is off";
    EXPECT_NE(modes.c_lflag & ICANON, 0U) << "line mode is off";
    EXPECT_TRUE(session.cursorVisible()) << "the cursor stays hidden";
    // Played on the shell's own screen, the game must not leave its picture there.
    EXPECT_TRUE(showsNothing(session)) << "the game's picture stays\n" << session.screenDump();
  }
  if (test.wrapsAtOnce) {
    EXPECT_EQ(bottomRightWrites(session.received(), test.rows, session.columns()), 0)
        << "the bottom-right cell was written, which scrolls this terminal";
  }
}

void expectRun(TerminalSession& session) {
  ASSERT_TRUE(session.waitForText(6, 36, "Zarnovik")) << session.screenDump();
  session.sendBytes("x");
  ASSERT_TRUE(session.waitUntil([&] { return session.rowText(23).find("Energy") != std::string::npos; }))
      << session.screenDump();
  session.sendSignal(SIGTERM);
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.screenDump();
  EXPECT_EQ(status->shellStatus(), 128 + SIGTERM) << status->describe();
  expectTerminalGivenBack(session);
}

TEST_P(TerminfoEntryE2eTest, RefusesWithOneLineOrPlaysRight) {
  const EntryCase& test = GetParam();
  ASSERT_TRUE(directory_->isCompiled()) << "tic could not compile the test's entries";
  TerminalSetup setup;
  setup.term = test.term;
  setup.rows = test.rows;
  setup.errors = Stream::Pipe;
  setup.environment = {{"TERMINFO", directory_->path()}};
  TerminalSession session(setup);
  switch (test.outcome) {
    case Outcome::Refuses:
      expectRefusal(session, test);
      break;
    case Outcome::Plays:
      expectPlay(session, test);
      break;
    case Outcome::Runs:
      expectRun(session);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, TerminfoEntryE2eTest, testing::ValuesIn(kEntryCases), CaseName());

// What the game asks the terminal to learn what it has shown: the identity request where the
// entry has it with its answer's form, else the cursor's position, else nothing.
TEST_F(TerminfoEntryE2eTest, AsksWithTheRequestTheEntryHas) {
  ASSERT_TRUE(directory_->isCompiled()) << "tic could not compile the test's entries";
  struct RequestCase {
    const char* term;
    const char* request;  // nullptr: none
  };
  const std::string identity = "\x1b[c";
  const std::string position = "\x1b[6n";
  for (const RequestCase& test :
       {RequestCase{"xterm-256color", "\x1b[c"}, RequestCase{"vt100", "\x1bZ"},
        RequestCase{"zk-position-only", "\x1b[6n"}, RequestCase{"zk-no-requests", nullptr}}) {
    SCOPED_TRACE(test.term);
    TerminalSetup setup;
    setup.term = test.term;
    setup.environment = {{"TERMINFO", directory_->path()}};
    TerminalSession session(setup);
    ASSERT_TRUE(session.waitUntil([&] { return session.rowText(6).find("Zarnovik") != std::string::npos; }))
        << session.screenDump();
    const std::string& sent = session.received();
    for (const std::string& request : {identity, position, std::string("\x1bZ")}) {
      const bool expected = test.request != nullptr && request == test.request;
      EXPECT_EQ(sent.find(request) != std::string::npos, expected) << testing::PrintToString(request);
    }
    session.sendSignal(SIGTERM);
    ASSERT_TRUE(session.waitForExit().has_value());
  }
}

// The size notice on a type without clear: each notice stands alone, with nothing left of the
// title nor of a wider notice before it.
TEST_F(TerminfoEntryE2eTest, SizeNoticeWithoutClearStandsAlone) {
  ASSERT_TRUE(directory_->isCompiled()) << "tic could not compile the test's entries";
  TerminalSetup setup;
  setup.term = "zk-no-clear";
  setup.environment = {{"TERMINFO", directory_->path()}};
  TerminalSession session(setup);
  const std::vector<std::string> title = expectedTitleRows();
  ASSERT_TRUE(session.waitUntil([&] { return showsTitleRows(session, title); })) << session.screenDump();
  // Shorter, then wider than the game, then narrower again.
  for (const auto& [rows, columns] : {std::pair{20, 79}, std::pair{22, 120}, std::pair{23, 60}}) {
    session.resize(rows, columns);
    const std::vector<std::string> notice = sizeNoticeLines({rows, columns}, "terminal");
    const auto showsOnlyTheNotice = [&] {
      for (int row = 1; row <= rows; ++row) {
        std::string text = session.rowText(row);
        text.erase(text.find_last_not_of(' ') + 1);
        const std::size_t line = static_cast<std::size_t>(row - 1);
        if (text != (line < notice.size() ? notice[line] : std::string())) return false;
      }
      return true;
    };
    EXPECT_TRUE(session.waitUntil(showsOnlyTheNotice)) << "at " << columns << " x " << rows << ":\n"
                                                       << session.screenDump();
  }
}

// A crash takes the emergency way out, whose reset text must hold the whole blank as well.
TEST_F(TerminfoEntryE2eTest, CrashWithoutClearOrAlternateScreenLeavesNoPicture) {
  ASSERT_TRUE(directory_->isCompiled()) << "tic could not compile the test's entries";
  TerminalSetup setup;
  setup.term = "zk-no-clear-in-place";
  setup.environment = {{"TERMINFO", directory_->path()}};
  setup.program = "/bin/sh";
  setup.arguments = {"-c", "ulimit -c 0; exec \"$0\"", gameBinaryPath()};
  TerminalSession session(setup);
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  session.sendSignal(SIGSEGV);
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.screenDump();
  EXPECT_EQ(status->code, SIGSEGV) << status->describe();
  EXPECT_TRUE(showsNothing(session)) << "the game's picture stays\n" << session.screenDump();
  EXPECT_TRUE(session.cursorVisible()) << "the cursor stays hidden";
}

// Ctrl+C while the lookup waits ends the program as Ctrl+C does anywhere, not as a refusal.
TEST_F(TerminfoEntryE2eTest, CtrlCWhileTheLookupWaitsEndsWithItsStatus) {
  ASSERT_TRUE(directory_->isCompiled()) << "tic could not compile the test's entries";
  TerminalSetup setup;
  setup.term = "zk-fifo";
  setup.errors = Stream::Pipe;
  setup.environment = {{"TERMINFO", directory_->path()}};
  TerminalSession session(setup);
  std::this_thread::sleep_for(300ms);
  ASSERT_FALSE(session.exitStatus().has_value()) << session.exitStatus()->describe();
  session.typeCharacter(U'c', VTERM_MOD_CTRL);
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->shellStatus(), 130) << status->describe() << "\n" << session.errorPipeText();
  EXPECT_EQ(session.errorPipeText(), "") << "a refusal where Ctrl+C ended the program";
}

}  // namespace
}  // namespace zarnovik::e2e
