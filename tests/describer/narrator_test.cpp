// When the narrator speaks, frame by frame: a turn once the keys pause and never a superseded
// one, Waiting at a calm rate, a callout once and last before the title, the title's words
// once, F2 page by page without a turn. Screens are sketched, or drawn by the game itself.
#include "describer/narrator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/extended_key.hpp"
#include "console/program_end.hpp"
#include "console/screen_buffer.hpp"
#include "console/size_notice.hpp"
#include "core/game_state.hpp"
#include "describer/sketched_screen.hpp"
#include "flow/program_flow.hpp"
#include "headless/headless_console.hpp"
#include "screens/title_screen.hpp"
#include "support/game_board.hpp"

namespace zarnovik {
namespace {

using tests::boardScreen;

const std::string kF2 = extendedKeyText(functionKeyCode(2));

struct Said {
  long frame;
  std::string sentence;
  SpeechKind kind;
};

class RecordingOutput final : public SpeechOutput {
 public:
  explicit RecordingOutput(const long& frame) : frame_(frame) {}
  void say(std::string_view sentence, SpeechKind kind) override {
    said.push_back({frame_, std::string(sentence), kind});
  }
  std::vector<Said> said;

 private:
  const long& frame_;
};

// A board in play: the Q on row 10 at column, one chaser S on row 10 at chaserColumn.
ScreenBuffer playBoard(int column, int chaserColumn = 70, std::string_view energy = "0") {
  return boardScreen({{{10, column}, "Q"}, {{10, chaserColumn}, "S"}}, energy);
}

ScreenBuffer caughtBoard(int column) {
  return boardScreen({{{10, column}, "Q"}, {{10, column + 1}, " < AIEEEEEE!?"}});
}

ScreenBuffer titleScreen(bool withPrompt = false) {
  GameState state = tests::makeBoard();
  loadTitlePicture(state);
  HeadlessConsole console;
  drawTitleScreen(state, console);
  ScreenBuffer screen = console.screen();
  if (withPrompt) tests::writeAt(screen, {25, 1}, "Press any key to continue");
  return screen;
}

class NarratorTest : public testing::Test {
 protected:
  void show(const ScreenBuffer& screen, bool keysWaiting = false) {
    ++frame;
    narrator.screenShown(screen, keysWaiting);
  }
  std::vector<Said> saidOf(SpeechKind kind) const {
    std::vector<Said> found;
    for (const Said& said : output.said)
      if (said.kind == kind) found.push_back(said);
    return found;
  }
  std::vector<std::string> sentences() const {
    std::vector<std::string> found;
    for (const Said& said : output.said) found.push_back(said.sentence);
    return found;
  }

  long frame = 0;
  RecordingOutput output{frame};
  Narrator narrator{output};
};

TEST_F(NarratorTest, ATurnIsSaidOnceTheKeysPauseAndOnlyTheLastOfARun) {
  struct Case {
    const char* name;
    std::set<long> keyFrames;      // a key is taken after these frames' present
    std::set<long> waitingFrames;  // frames presented while keys wait
    long saidAt;
    const char* said;
  };
  // The Q starts at column 19 as the player counts; a run of moves tells where it ended.
  const Case cases[] = {
      {"one key", {2}, {}, 2 + kSettleFrames, "S 49 right."},
      {"a run of keys two frames apart",
       {2, 4, 6, 8},
       {},
       8 + kSettleFrames,
       "Q at column 23, row 9. S 46 right."},
      {"keys waiting behind the turn", {2}, {3, 4, 5, 6, 7, 8, 9}, 10, "S 49 right."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingOutput recorded{frame};
    Narrator listened(recorded);
    frame = 0;
    int column = 20;
    for (long shown = 1; shown <= 30; ++shown) {
      ++frame;
      listened.screenShown(playBoard(column), c.waitingFrames.contains(shown));
      if (c.keyFrames.contains(shown)) {
        EXPECT_FALSE(listened.claimsKey("6"));
        ++column;
      }
    }
    ASSERT_EQ(recorded.said.size(), 2U);
    EXPECT_EQ(recorded.said[0].kind, SpeechKind::Callout) << "the level's start";
    EXPECT_EQ(recorded.said[1].kind, SpeechKind::Turn);
    EXPECT_EQ(recorded.said[1].frame, c.saidAt);
    EXPECT_EQ(recorded.said[1].sentence, c.said);
  }
}

TEST_F(NarratorTest, WaitingIsSaidAtACalmRate) {
  show(playBoard(20));
  narrator.claimsKey("0");
  for (int turn = 0; turn < 400; ++turn) show(playBoard(20, 60 - turn % 30));
  const std::vector<Said> turns = saidOf(SpeechKind::Turn);
  ASSERT_GE(turns.size(), 4U);
  EXPECT_EQ(turns.front().frame, 1 + kSettleFrames) << "the key's own turn";
  for (std::size_t at = 1; at < turns.size(); ++at)
    EXPECT_GE(turns[at].frame - turns[at - 1].frame, kCalmFrames) << turns[at].sentence;
}

TEST_F(NarratorTest, ACalloutOnceOverItsHoldAndLastBeforeTheTitleNoTurnOverIt) {
  struct Case {
    const char* name;
    int waitingTurns;  // turns run by themselves before the catch, after a key's
  };
  // The catch comes on the key after a turn still settling, or in Waiting just as a calm
  // sentence falls due.
  const Case cases[] = {{"a key's turn settling", 0}, {"Waiting", kCalmFrames - 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    output.said.clear();
    show(titleScreen());
    show(playBoard(20));
    narrator.claimsKey("6");
    show(playBoard(21));
    for (int turn = 0; turn < c.waitingTurns; ++turn) show(playBoard(21, 60 - turn % 30));
    narrator.claimsKey("6");
    for (int hold = 0; hold < 60; ++hold) show(caughtBoard(22));
    show(titleScreen());
    std::vector<std::string> said = sentences();
    ASSERT_GE(said.size(), 4U);
    EXPECT_EQ(said.back(), "Zarnovik. Hit Any Key.");
    EXPECT_EQ(said[said.size() - 2], "AIEEEEEE!? Caught.");
    EXPECT_EQ(std::count(said.begin(), said.end(), "AIEEEEEE!? Caught."), 1);
    const auto callout = std::find_if(output.said.begin(), output.said.end(),
                                      [](const Said& each) { return each.sentence == "AIEEEEEE!? Caught."; });
    for (const Said& turn : saidOf(SpeechKind::Turn)) EXPECT_LT(turn.frame, callout->frame) << turn.sentence;
  }
}

TEST_F(NarratorTest, ScreenWordsOnceAndOnlyTheNewBelowThem) {
  struct Step {
    ScreenBuffer screen;
    std::vector<std::string> said;  // what this screen adds to what has been said
  };
  ScreenBuffer afterGame = titleScreen();
  tests::writeAt(afterGame, {23, 1}, boardScreen({}, "30", "1").rowText(23));
  ScreenBuffer endPrompt = playBoard(20);
  tests::writeAt(endPrompt, {25, 1}, "Press any key to continue");
  const Step steps[] = {
      {titleScreen(), {"Zarnovik. Hit Any Key."}},
      {titleScreen(), {}},
      {titleScreen(true), {"Press any key to continue."}},
      {playBoard(20), {"1 chaser. Q at column 19, row 9. S 50 right. Energy 0, safe teleports 0."}},
      {endPrompt, {"Press any key to continue."}},
      {endPrompt, {}},
      {afterGame, {"Zarnovik. Hit Any Key. Last game: Energy 30, safe teleports 1."}},
  };
  for (const Step& step : steps) {
    const std::size_t before = output.said.size();
    show(step.screen);
    const std::vector<std::string> all = sentences();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), step.said)
        << "frame " << frame;
  }
  for (const Said& said : output.said) EXPECT_EQ(said.kind, SpeechKind::Callout) << said.sentence;
}

// The size notice, drawn as the console draws it while the device is too small.
ScreenBuffer sizeNotice(DeviceSize size) {
  ScreenBuffer screen;
  int row = 1;
  for (const std::string& line : sizeNoticeLines(size, "terminal")) tests::writeAt(screen, {row++, 1}, line);
  return screen;
}

// The console shows the notice every 100 ms while the terminal is too small: it is said once
// for each size, and the board that comes back once there is room is said whole.
TEST_F(NarratorTest, TheSizeNoticeOnceForEachSizeThenTheBoardWhole) {
  show(playBoard(20));
  for (int look = 0; look < 30; ++look) show(sizeNotice({20, 60}));
  for (int look = 0; look < 30; ++look) show(sizeNotice({20, 100}));
  show(playBoard(20));
  const std::vector<std::string> said = sentences();
  ASSERT_EQ(said.size(), 4U);
  const std::string start = "1 chaser. Q at column 19, row 9. S 50 right. Energy 0, safe teleports 0.";
  EXPECT_EQ(said[0], start);
  // Wrapped at 60 columns, the notice is still said as its two sentences.
  for (const auto& [at, size] :
       {std::pair{std::size_t{1}, "60 x 20"}, std::pair{std::size_t{2}, "100 x 20"}}) {
    EXPECT_EQ(said[at], std::string("Zarnovik needs a terminal of at least 80 x 24; this one is ") + size +
                            ". Enlarge it to go on, or press Esc to quit.");
    EXPECT_EQ(output.said[at].kind, SpeechKind::Callout);
  }
  EXPECT_EQ(said[3], start);
}

TEST_F(NarratorTest, AnUnchangedStatusIsNotSaidAgain) {
  show(playBoard(20, 70, "0"));
  const char* energies[] = {"0", "0", "10", "10", "10"};
  int column = 20;
  for (const char* energy : energies) {
    narrator.claimsKey("6");
    ++column;
    for (int settle = 0; settle < kSettleFrames; ++settle) show(playBoard(column, 70, energy));
  }
  std::vector<std::string> turns;
  for (const Said& said : saidOf(SpeechKind::Turn)) turns.push_back(said.sentence);
  EXPECT_EQ(turns, (std::vector<std::string>{"S 49 right.", "S 48 right.", "S 47 right. Energy 10.",
                                             "S 46 right.", "S 45 right."}));
}

TEST_F(NarratorTest, F2DescribesPageByPageWithoutATurnAndBeginsAgainAfterOne) {
  show(titleScreen());
  EXPECT_TRUE(narrator.claimsKey(kF2));
  EXPECT_EQ(output.said.back().sentence, "Zarnovik. Hit Any Key.");
  std::vector<tests::SketchedText> crowd{{{10, 40}, "Q"}};
  for (int column = 2; column <= 79; column += 2) crowd.push_back({{20, column}, "K"});
  show(boardScreen(crowd));
  const std::string first = (narrator.claimsKey(kF2), output.said.back().sentence);
  const std::string second = (narrator.claimsKey(kF2), output.said.back().sentence);
  EXPECT_TRUE(first.starts_with("Q at column 39, row 9, of 78 by 21. 39 chasers, 0 wrecks.")) << first;
  EXPECT_TRUE(second.starts_with("More. ")) << second;
  EXPECT_EQ(output.said.back().kind, SpeechKind::Turn);
  // A turn between: the board is new, so F2 begins it again.
  narrator.claimsKey("5");
  crowd.back().text = " ";
  show(boardScreen(crowd));
  narrator.claimsKey(kF2);
  EXPECT_TRUE(output.said.back().sentence.starts_with("Q at column 39, row 9, of 78 by 21. 38 chasers"))
      << output.said.back().sentence;
  // The turn pending when F2 came is not said over the description.
  for (int settle = 0; settle < kSettleFrames + 2; ++settle) show(boardScreen(crowd));
  EXPECT_TRUE(output.said.back().sentence.starts_with("Q at column")) << output.said.back().sentence;
}

// The game itself, on the headless console: what the narrator reads is what the screens draw.
TEST(NarratedGameTest, TheGamesOwnScreensAreReadAndF2PassesNoTurn) {
  HeadlessConsole console(7);
  long frame = 0;
  RecordingOutput output{frame};
  Narrator narrator(output);
  console.watchScreen(&narrator);
  std::vector<std::string> boardAt;
  console.onFrame([&](long shown) {
    frame = shown;
    boardAt.push_back(console.screen().rowText(10) + console.screen().rowText(15));
  });
  console.pressKeyAtFrame(2, "x");
  console.pressKeyAtFrame(10, kF2);
  console.pressKeyAtFrame(20, "\x1b");
  console.pressKeyAtFrame(25, "y");
  GameState state;
  try {
    runGame(state, console);
  } catch (const ProgramEnd&) {
  }
  ASSERT_GE(output.said.size(), 4U);
  EXPECT_EQ(output.said[0].sentence, "Zarnovik. Hit Any Key.");
  const std::string place = "Q at column " + std::to_string(state.playerColumn - 1) + ", row " +
                            std::to_string(state.playerRow - 1);
  EXPECT_TRUE(output.said[1].sentence.starts_with("10 chasers. " + place + ".")) << output.said[1].sentence;
  EXPECT_TRUE(output.said[2].sentence.starts_with(place + ", of 78 by 21. 10 chasers, 0 wrecks."))
      << output.said[2].sentence;
  EXPECT_EQ(output.said[3].sentence, "Press any key to continue.");
  ASSERT_GE(boardAt.size(), 19U);
  EXPECT_EQ(boardAt[8], boardAt[18]) << "no turn passed on F2";
}

}  // namespace
}  // namespace zarnovik
