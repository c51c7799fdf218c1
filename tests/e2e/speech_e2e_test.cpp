// The game spoken through a real speech-dispatcher of the test's own, whose only module writes
// each text to a file (driver/speech_service.hpp): a bot plays level 1 to its end from that
// file alone, as a blind player plays by ear; F2 with speech passes no turn and without it
// does; and where speech cannot be had, one line and a terminal left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/board.hpp"
#include "driver/game_bot.hpp"
#include "driver/heard_board.hpp"
#include "driver/screen_reader.hpp"
#include "driver/speech_service.hpp"
#include "e2e/e2e_checks.hpp"

namespace zarnovik::e2e {
namespace {

using namespace std::chrono_literals;
using driver::HeardPiece;
using driver::SpeechService;
using driver::TerminalSession;
using driver::TerminalSetup;

constexpr auto kF2 = static_cast<VTermKey>(VTERM_KEY_FUNCTION(2));
// A level of 10 chasers, played with the whole board in hand, takes 30 to 130 turns of about
// 0.2 s each (the turn's sentence, then F2's pages); a catch (most often a teleport that
// lands on a chaser) is rare, and another game then plays: two in a row were seen once.
constexpr int kMostTurns = 300;
constexpr int kMostGames = 3;

TerminalSetup spokenSetup(const std::vector<std::pair<std::string, std::string>>& speech,
                          std::vector<std::string> arguments = {"--speech"}) {
  TerminalSetup setup;
  setup.arguments = std::move(arguments);
  setup.environment = speech;
  return setup;
}

// What the bot hears, one text after another, and what it pressed, for the record.
class Ears {
 public:
  Ears(TerminalSession& session, const SpeechService& service) : session_(session), service_(service) {}

  // The next text the module was given; nothing when none came in time. The game's output
  // is taken in meanwhile, so that it never waits on the terminal.
  std::optional<std::string> next(std::chrono::milliseconds patience = driver::kPatience) {
    std::vector<driver::HeardText> heard;
    if (!session_.waitUntil(
            [&] {
              heard = service_.heard();
              return heard.size() > taken_;
            },
            patience)) {
      return std::nullopt;
    }
    const std::string text = heard[taken_++].text;
    transcript_.push_back("heard: " + text);
    return text;
  }
  // The next text for which the condition holds, the others passed over.
  std::optional<std::string> nextWhere(const std::function<bool(const std::string&)>& wanted) {
    for (std::optional<std::string> text = next(); text; text = next()) {
      if (wanted(*text)) return text;
    }
    return std::nullopt;
  }
  void press(std::string_view key, std::string_view name) {
    transcript_.push_back("key: " + std::string(name));
    if (key.empty()) {
      session_.pressKey(kF2);
    } else {
      session_.sendBytes(key);
    }
  }
  [[nodiscard]] std::string transcript() const {
    std::string text;
    for (const std::string& line : transcript_) text += line + "\n";
    return text;
  }

 private:
  TerminalSession& session_;
  const SpeechService& service_;
  std::size_t taken_ = 0;
  std::vector<std::string> transcript_;
};

bool isCallout(const std::string& text) {
  return text == "AIEEEEEE!? Caught." || text == "Yahoo! Level cleared.";
}

// The pieces within reach of the Q's cell next turn: every one must be said after a turn.
std::vector<HeardPiece> urgentOf(std::vector<HeardPiece> pieces) {
  std::erase_if(pieces, [](const HeardPiece& piece) {
    return std::max(std::abs(piece.rows), std::abs(piece.columns)) > 2;
  });
  std::sort(pieces.begin(), pieces.end());
  return pieces;
}

// F2's pages, up to the last.
std::optional<std::vector<std::string>> listToTheBoard(Ears& ears) {
  std::vector<std::string> pages;
  do {
    ears.press("", "F2");
    const std::optional<std::string> page = ears.next();
    if (!page) return std::nullopt;
    pages.push_back(*page);
  } while (driver::hasMorePages(pages.back()));
  return pages;
}

enum class Outcome { Cleared, Caught, Lost };

// One level by ear: the board from F2's pages, the key from the driver's bot, the turn's
// sentence checked against the board the pages give next.
Outcome playLevelByEar(Ears& ears, TerminalSession& session) {
  std::optional<std::string> turn = ears.nextWhere([](const std::string& text) {
    return text.ends_with(" chasers.") || text.find(" chasers. Q at column ") != std::string::npos;
  });
  if (!turn) return Outcome::Lost;
  for (int turns = 0; turns < kMostTurns; ++turns) {
    const GameState shown = driver::readBoard(session);
    const std::optional<std::vector<std::string>> pages = listToTheBoard(ears);
    if (!pages) return Outcome::Lost;
    const std::optional<GameState> board = driver::readHeardBoard(*pages);
    if (!board) {
      ADD_FAILURE() << "no board in F2's pages";
      return Outcome::Lost;
    }
    // The whole board as heard is the board as shown, and F2 passed no turn.
    EXPECT_EQ(board->playerRow, shown.playerRow);
    EXPECT_EQ(board->playerColumn, shown.playerColumn);
    EXPECT_EQ(board->chaserCount, shown.chaserCount);
    std::vector<HeardPiece> heardNear;
    for (const std::string& page : *pages) {
      for (const HeardPiece& piece : driver::readPieces(page)) heardNear.push_back(piece);
    }
    EXPECT_EQ(urgentOf(driver::readPieces(*turn)), urgentOf(heardNear)) << "said after the turn: " << *turn;
    const std::string key = driver::chooseKey(*board);
    ears.press(key, key);
    // Waiting runs by itself to the level's end, said every few seconds.
    const auto patience = key == "0" ? 30s : driver::kPatience;
    do {
      turn = ears.next(patience);
    } while (turn && key == "0" && !isCallout(*turn));
    if (!turn) return Outcome::Lost;
    if (*turn == "Yahoo! Level cleared.") return Outcome::Cleared;
    if (*turn == "AIEEEEEE!? Caught.") return Outcome::Caught;
  }
  return Outcome::Lost;
}

TEST(SpeechE2eTest, ABotPlaysLevelOneToItsEndFromWhatItHears) {
  const SpeechService service;
  TerminalSession session(spokenSetup(service.clientEnvironment()));
  Ears ears(session, service);
  Outcome outcome = Outcome::Caught;
  for (int game = 0; game < kMostGames && outcome == Outcome::Caught; ++game) {
    ASSERT_TRUE(ears.nextWhere([](const std::string& text) {
      return text.starts_with("Zarnovik. Hit Any Key.");
    })) << ears.transcript();
    ears.press("x", "x");
    outcome = playLevelByEar(ears, session);
  }
  if (const char* path = std::getenv("ZARNOVIK_SPEECH_TRANSCRIPT")) std::ofstream(path) << ears.transcript();
  EXPECT_EQ(outcome, Outcome::Cleared) << ears.transcript();
  expectEndsOnEscAndAKey(session);
}

// The board as the screen shows it, after F2 and its page have come and gone.
TEST(SpeechE2eTest, F2DescribesWithoutATurnWithSpeechAndIsATurnWithout) {
  const SpeechService service;
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool passesATurn;
  };
  const Case cases[] = {{"with speech", {"--speech"}, false}, {"without speech", {}, true}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TerminalSession session(spokenSetup(service.clientEnvironment(), test.arguments));
    ASSERT_TRUE(driver::startPlaying(session)) << session.screenDump();
    session.waitForQuiet(200ms, 2s);
    const std::string before = session.screenDump();
    const std::size_t heardBefore = service.heard().size();
    session.pressKey(kF2);
    session.waitForQuiet(300ms, 3s);
    EXPECT_EQ(session.screenDump() != before, test.passesATurn) << session.screenDump();
    EXPECT_EQ(service.heard().size() > heardBefore, !test.passesATurn) << service.log();
  }
}

// A service that stops answering mid-game (here stopped by SIGSTOP, as a hung one) stops
// neither the frames nor the keys: every key still passes its turn and is drawn, and Esc and
// a key still end the game and give the terminal back.
TEST(SpeechE2eTest, AStoppedServiceStopsNeitherFramesNorKeysNorTheWayOut) {
  const SpeechService service;
  TerminalSession session(spokenSetup(service.clientEnvironment()));
  Ears ears(session, service);
  ASSERT_TRUE(ears.nextWhere([](const std::string& text) {
    return text.starts_with("Zarnovik. Hit Any Key.");
  })) << ears.transcript();
  service.stop();
  // The level's start is the first sentence the stopped service never takes.
  ASSERT_TRUE(driver::startPlaying(session)) << session.screenDump();
  for (int turn = 0; turn < 5 && driver::shownLevelEnd(session) == driver::LevelEnd::None; ++turn) {
    ASSERT_TRUE(driver::sendKeyAndWaitForFrame(session, driver::chooseKey(driver::readBoard(session))))
        << "turn " << turn << ":\n"
        << session.screenDump();
  }
  expectEndsOnEscAndAKey(session);
  expectTerminalGivenBack(session);
}

// A terminal too small for the game: its notice is heard, once, and the title once there is
// room again.
TEST(SpeechE2eTest, TheSizeNoticeIsHeardOnceAndTheTitleOnceThereIsRoom) {
  const SpeechService service;
  TerminalSetup setup = spokenSetup(service.clientEnvironment());
  setup.rows = 20;
  setup.columns = 60;
  TerminalSession session(setup);
  Ears ears(session, service);
  const std::optional<std::string> notice = ears.next();
  ASSERT_TRUE(notice) << session.screenDump();
  EXPECT_TRUE(notice->starts_with("Zarnovik needs a terminal of at least 80 x 24")) << *notice;
  EXPECT_NE(notice->find("60 x 20"), std::string::npos) << *notice;
  // A dozen looks at the size, none of which says it again.
  EXPECT_FALSE(ears.next(1200ms)) << ears.transcript();
  session.resize(25, 80);
  EXPECT_TRUE(ears.nextWhere([](const std::string& text) {
    return text.starts_with("Zarnovik. Hit Any Key.");
  })) << ears.transcript();
  expectEndsOnEscAndAKey(session);
}

// Before the terminal is touched: nothing written to it, its modes as the shell left them.
TEST(SpeechE2eTest, SpeechThatCannotBeHadIsOneLineAndTheTerminalIsUntouched) {
  const driver::UnreachableSpeech nowhere;
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> arguments;
    const char* line;
  };
  std::vector<std::pair<std::string, std::string>> spokenByVariable = nowhere.clientEnvironment();
  spokenByVariable.emplace_back("ZARNOVIK_SPEECH", "1");
  std::vector<std::pair<std::string, std::string>> withoutLibrary = nowhere.clientEnvironment();
  withoutLibrary.emplace_back("LD_PRELOAD", ZARNOVIK_SPEECHD_MISSING);
  // A sanitized build's runtime would insist on being preloaded first.
  withoutLibrary.emplace_back("ASAN_OPTIONS", "verify_asan_link_order=0");
  const Case cases[] = {
      {"no service",
       nowhere.clientEnvironment(),
       {"--speech"},
       "zarnovik: speech-dispatcher cannot be reached ("},
      {"no service, by the variable",
       spokenByVariable,
       {},
       "zarnovik: speech-dispatcher cannot be reached ("},
      {"no library",
       withoutLibrary,
       {"--speech"},
       "zarnovik: speech-dispatcher's library cannot be loaded ("},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TerminalSetup setup = spokenSetup(test.environment, test.arguments);
    setup.errors = driver::Stream::Pipe;
    TerminalSession session(setup);
    const termios modesBefore = session.terminalModes();
    const std::optional<driver::ExitStatus> exit = session.waitForExit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->shellStatus(), 1) << exit->describe();
    const std::string line = session.errorPipeText();
    EXPECT_TRUE(line.starts_with(test.line)) << line;
    EXPECT_TRUE(line.ends_with("; install the Debian package speech-dispatcher\n")) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_EQ(session.received(), "") << "written to the terminal";
    EXPECT_FALSE(session.everUsedAlternateScreen());
    const termios modesAfter = session.terminalModes();
    EXPECT_EQ(modesAfter.c_lflag, modesBefore.c_lflag);
    EXPECT_EQ(modesAfter.c_iflag, modesBefore.c_iflag);
    EXPECT_EQ(modesAfter.c_oflag, modesBefore.c_oflag);
  }
}

}  // namespace
}  // namespace zarnovik::e2e
