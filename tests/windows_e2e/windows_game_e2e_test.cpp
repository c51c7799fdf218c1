// zarnovik.exe under wine in a pseudo-terminal, read through the driver: the title exact in
// characters, keys that move the Q, Esc's prompt and the key that ends the game, Ctrl+C, the
// 80 x 24 window, the size notice, the command line answered as the terminal build does, and
// speech asked for where wine cannot give it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console/screen_buffer.hpp"
#include "console/size_notice.hpp"
#include "driver/screen_reader.hpp"
#include "driver/title_rows.hpp"
#include "e2e/e2e_checks.hpp"
#include "windows_e2e/windows_game.hpp"

namespace zarnovik::e2e {
namespace {

using driver::ExitStatus;
using driver::TerminalSession;
using driver::TerminalSetup;

// wine starts slower than the game: the first frame may take seconds on a loaded machine.
constexpr std::chrono::milliseconds kWinePatience = std::chrono::seconds(30);

bool showsEndPromptOn(const TerminalSession& session, int row) {
  return session.rowText(row).starts_with("Press any key to continue");
}

bool showsPlay(const TerminalSession& session) {
  return session.rowText(1).substr(0, kScreenColumns) == std::string(kScreenColumns, '#') &&
         session.rowText(23).substr(2, 9) == " Energy =" && driver::findPlayer(session).has_value();
}

// wine's console puts the terminal into raw mode only once the game first waits for input, which
// may come after its first frame: a key typed before that is echoed by the terminal (Esc as
// "^["), and an echo after the last row's last cell scrolls the whole screen up a row.
void waitForRawTerminal(TerminalSession& session) {
  ASSERT_TRUE(session.waitUntil([&] { return (session.terminalModes().c_lflag & ECHO) == 0; }))
      << "the terminal still echoes";
}

void startGame(TerminalSession& session) {
  ASSERT_TRUE(session.waitForText(8, 35, "Hit Any Key", kWinePatience)) << session.screenDump();
  waitForRawTerminal(session);
  session.sendBytes("g");
  ASSERT_TRUE(session.waitUntil([&] { return showsPlay(session); })) << session.screenDump();
}

// After a level's end: the next level comes by itself, the title after a catch wants a key.
// A key sent during the level's end would be lost, one too many would be the new board's turn.
bool waitForNewBoard(TerminalSession& session) {
  auto lastKeyAt = driver::Clock::now() - std::chrono::seconds(1);
  return session.waitUntil([&] {
    if (session.rowText(8).substr(34, 11) == "Hit Any Key" &&
        driver::Clock::now() - lastKeyAt > std::chrono::milliseconds(500)) {
      session.sendBytes("g");
      lastKeyAt = driver::Clock::now();
    }
    return showsPlay(session) && driver::shownLevelEnd(session) == driver::LevelEnd::None;
  });
}

void expectExit(TerminalSession& session, int status) {
  const std::optional<ExitStatus> exit = session.waitForExit(kWinePatience);
  ASSERT_TRUE(exit.has_value()) << session.screenDump();
  EXPECT_EQ(exit->shellStatus(), status) << exit->describe() << "\n" << session.errorPipeText();
}

// The console given back, as the terminal shows it through wine: echo and line mode on, the
// cursor shown, and the player's buffer again, which wine starts empty. wine's console host
// puts the terminal's modes back as it ends, which is after the game has ended: they are
// waited for, as the buffer is.
void expectConsoleGivenBack(TerminalSession& session) {
  const auto isCooked = [](const termios& modes) {
    return (modes.c_lflag & ECHO) != 0 && (modes.c_lflag & ICANON) != 0;
  };
  session.waitUntil([&] { return isCooked(session.terminalModes()); });
  const termios modes = session.terminalModes();
  EXPECT_NE(modes.c_lflag & ECHO, 0U) << "echo is off";
  EXPECT_NE(modes.c_lflag & ICANON, 0U) << "line mode is off";
  EXPECT_TRUE(session.cursorVisible()) << "the cursor stays hidden";
  session.waitUntil([&] { return screenProse(session).empty(); });
  EXPECT_EQ(screenProse(session), "") << "the game's buffer is still shown";
}

TEST(WindowsGameE2eTest, ShowsTheTitleExactly) {
  const std::vector<std::string> expected = driver::expectedTitleRows();
  TerminalSession session(windowsGameSetup());
  EXPECT_TRUE(session.waitUntil([&] { return driver::showsTitleRows(session, expected); }, kWinePatience))
      << session.screenDump();
  EXPECT_EQ(session.windowTitle(), "Zarnovik");
}

// A chaser next to the player may end the level in the first turn: then another board is tried.
TEST(WindowsGameE2eTest, DigitsMoveTheQ) {
  struct Move {
    const char* key;
    int rowStep;
    int columnStep;
  };
  const Move moves[] = {{"6", 0, 1}, {"4", 0, -1}, {"2", 1, 0}, {"8", -1, 0}, {"9", -1, 1}, {"1", 1, -1}};
  TerminalSession session(windowsGameSetup());
  startGame(session);
  for (const Move& move : moves) {
    SCOPED_TRACE(move.key);
    bool moved = false;
    for (int attempt = 0; attempt < 6 && !moved; ++attempt) {
      ASSERT_TRUE(waitForNewBoard(session)) << session.screenDump();
      const Position before = *driver::findPlayer(session);
      // A step into a wall leaves that coordinate as it was.
      const Position after{std::clamp(before.row + move.rowStep, 2, 22),
                           std::clamp(before.column + move.columnStep, 2, 79)};
      session.sendBytes(move.key);
      session.waitUntil([&] {
        return driver::findPlayer(session) == after ||
               driver::shownLevelEnd(session) != driver::LevelEnd::None;
      });
      moved =
          driver::findPlayer(session) == after && driver::shownLevelEnd(session) == driver::LevelEnd::None;
    }
    EXPECT_TRUE(moved) << session.screenDump();
  }
  // Between turns, as wine's console shows the game's hidden cursor behind the terminal.
  session.waitForQuiet(std::chrono::milliseconds(200), std::chrono::seconds(2));
  EXPECT_FALSE(session.cursorVisible()) << "the cursor shows during play";
}

TEST(WindowsGameE2eTest, EscShowsThePromptAndAKeyEndsWithStatus0) {
  TerminalSession session(windowsGameSetup());
  startGame(session);
  session.sendBytes("\x1b");
  ASSERT_TRUE(session.waitUntil([&] { return showsEndPromptOn(session, 25); })) << session.screenDump();
  session.sendBytes("y");
  expectExit(session, 0);
  expectConsoleGivenBack(session);
  // wine's console has no title before the game sets its own.
  EXPECT_EQ(session.windowTitle(), "");
}

TEST(WindowsGameE2eTest, CtrlCEndsWithStatus130) {
  TerminalSession session(windowsGameSetup());
  startGame(session);
  session.sendBytes("\x03");
  expectExit(session, 130);
  expectConsoleGivenBack(session);
}

// The game never writes row 24: the end prompt of row 25 shows there.
TEST(WindowsGameE2eTest, PlaysIn80x24WithThePromptOnTheLastRow) {
  TerminalSetup setup = windowsGameSetup();
  setup.rows = 24;
  const std::vector<std::string> expected = driver::expectedTitleRows();
  TerminalSession session(setup);
  ASSERT_TRUE(session.waitUntil([&] { return driver::showsTitleRows(session, expected); }, kWinePatience))
      << session.screenDump();
  waitForRawTerminal(session);
  session.sendBytes("\x1b");
  ASSERT_TRUE(session.waitUntil([&] { return showsEndPromptOn(session, 24); })) << session.screenDump();
  session.sendBytes("y");
  expectExit(session, 0);
}

TEST(WindowsGameE2eTest, ASmallerWindowShowsTheSizeNoticeAndEscEndsIt) {
  TerminalSetup setup = windowsGameSetup();
  setup.rows = 20;
  setup.columns = 60;
  std::string notice;
  for (const std::string& line : sizeNoticeLines({20, 60}, "window"))
    notice += (notice.empty() ? "" : " ") + line;
  TerminalSession session(setup);
  EXPECT_TRUE(session.waitUntil([&] { return screenProse(session).find(notice) != std::string::npos; },
                                kWinePatience))
      << "expected: " << notice << "\n"
      << session.screenDump();
  session.sendBytes("\x1b");
  expectExit(session, 0);
}

// What the terminal build writes for the same arguments, where, and its status.
struct CommandLineAnswer {
  std::string out;
  std::string err;
  int status = -1;
};

CommandLineAnswer answerOf(TerminalSetup setup) {
  setup.input = driver::Stream::DevNull;
  setup.output = driver::Stream::Pipe;
  setup.errors = driver::Stream::Pipe;
  TerminalSession session(setup);
  const std::optional<ExitStatus> exit = session.waitForExit(kWinePatience);
  return {session.outputPipeText(), session.errorPipeText(), exit ? exit->shellStatus() : -1};
}

TEST(WindowsGameE2eTest, AnswersTheCommandLineAsTheTerminalBuildDoes) {
  // An argument beyond ASCII comes back whole only with UTF-8 as the exe's code page (its
  // manifest's), not as '--gr??e'.
  const std::vector<std::vector<std::string>> argumentLists = {
      {"--help"}, {"-h"}, {"--version"}, {"--colour"}, {"extra"}, {"--help", "--version"}, {"--grüße"}};
  for (const std::vector<std::string>& arguments : argumentLists) {
    SCOPED_TRACE(arguments.front() + (arguments.size() > 1 ? " ..." : ""));
    TerminalSetup native;
    native.arguments = arguments;
    const CommandLineAnswer expected = answerOf(native);
    const CommandLineAnswer answer = answerOf(windowsGameSetup(arguments));
    EXPECT_EQ(answer.out, expected.out);
    EXPECT_EQ(answer.err, expected.err);
    EXPECT_EQ(answer.status, expected.status);
  }
}

// wine makes SAPI's voice but does not implement its Speak: the game says so and why, in one
// line, before it takes the console.
TEST(WindowsGameE2eTest, SpeechUnderWineIsOneLineAndTheConsoleIsGivenBack) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> environment;
  };
  const Case cases[] = {{"--speech", {"--speech"}, {}},
                        {"ZARNOVIK_SPEECH=1", {}, {{"ZARNOVIK_SPEECH", "1"}}}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TerminalSetup setup = windowsGameSetup(test.arguments);
    setup.environment.insert(setup.environment.end(), test.environment.begin(), test.environment.end());
    setup.errors = driver::Stream::Pipe;
    TerminalSession session(setup);
    expectExit(session, 1);
    EXPECT_EQ(
        session.errorPipeText(),
        "zarnovik: speech is not available here: SAPI's voice does not speak (ISpVoice::Speak: 0x80004001, "
        "not implemented, as under wine)\n");
    expectConsoleGivenBack(session);
  }
}

// In wine's console, behind the terminal, the lines come out as the terminal build writes them
// to a pipe, every character intact: the console's output code page (437 here, which the game
// leaves alone) would turn the UTF-8 bytes of "ü" into "├╝".
TEST(WindowsGameE2eTest, WritesItsLinesToAConsoleWithEveryCharacter) {
  const std::vector<std::vector<std::string>> argumentLists = {{"--grüße"}, {"--version"}};
  for (const std::vector<std::string>& arguments : argumentLists) {
    SCOPED_TRACE(arguments.front());
    TerminalSetup native;
    native.arguments = arguments;
    const CommandLineAnswer expected = answerOf(native);
    TerminalSession session(windowsGameSetup(arguments));
    const std::optional<ExitStatus> exit = session.waitForExit(kWinePatience);
    ASSERT_TRUE(exit.has_value()) << session.screenDump();
    EXPECT_EQ(exit->shellStatus(), expected.status);
    // The rows down to the last one written, each to its last character and a line end.
    std::string shown;
    std::size_t written = 0;
    for (int row = 1; row <= session.rows(); ++row) {
      const std::string text = session.rowText(row);
      shown += text.substr(0, text.find_last_not_of(' ') + 1) + "\n";
      if (text.find_first_not_of(' ') != std::string::npos) written = shown.size();
    }
    EXPECT_EQ(shown.substr(0, written), expected.out + expected.err) << session.screenDump();
  }
}

}  // namespace
}  // namespace zarnovik::e2e
