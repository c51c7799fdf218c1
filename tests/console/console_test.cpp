// The console operations as the game sees them, through the headless console.
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/extended_key.hpp"
#include "console/format_integer.hpp"
#include "console/program_end.hpp"
#include "console/screen_buffer.hpp"
#include "headless/headless_console.hpp"

namespace zarnovik {
namespace {

// The text for zero and positive values begins with a blank where a negative one has its minus, so
// 5 and -5 both give two characters. 35100 lies past the signed 16-bit range and must come out
// unwrapped.
TEST(FormatIntegerTest, LeadingBlankForNonNegativeMinusOtherwise) {
  struct Case {
    std::int32_t value;
    const char* text;
  };
  // The two ends of the range fill the whole buffer of the allocation-free form.
  const Case cases[] = {{0, " 0"},
                        {5, " 5"},
                        {-5, "-5"},
                        {32767, " 32767"},
                        {-32768, "-32768"},
                        {35100, " 35100"},
                        {INT32_MAX, " 2147483647"},
                        {INT32_MIN, "-2147483648"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(formatInteger(c.value), c.text);
  }
}

TEST(ConsoleTest, InkeyNeverWaitsAndReturnsKeysInOrder) {
  HeadlessConsole console;
  EXPECT_EQ(console.inkey(), "");
  console.pressKey("4");
  console.pressKey("6");
  EXPECT_EQ(console.inkey(), "4");
  EXPECT_EQ(console.inkey(), "6");
  EXPECT_EQ(console.inkey(), "");
}

// Keys 'a' to 'p' are all due in frame 2. The first limitFrames completes frame 1, so inkey still
// finds nothing; the second brings the keys in, and 'p', the sixteenth, is lost while the fifteen
// before it keep their order.
TEST(ConsoleTest, KeysArriveInTheirScriptedFrameAndTheSixteenthIsDropped) {
  HeadlessConsole console;
  for (int i = 0; i < 16; ++i) console.pressKeyAtFrame(2, std::string(1, static_cast<char>('a' + i)));
  console.limitFrames(30);
  EXPECT_EQ(console.inkey(), "");
  console.limitFrames(30);
  std::string read;
  for (std::string key = console.inkey(); !key.empty(); key = console.inkey()) read += key;
  EXPECT_EQ(read, "abcdefghijklmno");
}

TEST(ConsoleTest, LimitFramesPacesThirtyFramesASecondOnTheVirtualClock) {
  HeadlessConsole console;
  // One frame passes before the clock is read, so the measured span holds exactly 60 frame
  // intervals: 60 / 30 = 2 seconds.
  console.limitFrames(30);
  const auto start = console.virtualNow();
  for (int i = 0; i < 60; ++i) console.limitFrames(30);
  const auto elapsed = std::chrono::duration<double>(console.virtualNow() - start).count();
  EXPECT_NEAR(elapsed, 2.0, 1e-6);
}

TEST(ConsoleTest, RndStaysInUnitIntervalInStepsOfTwoToTheMinus24AndFollowsItsSeed) {
  HeadlessConsole first(42);
  HeadlessConsole second(42);
  HeadlessConsole other(43);
  bool anyDifferent = false;
  for (int i = 0; i < 10'000; ++i) {
    const double r = first.rnd();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    // 16,777,216 is 2 to the 24th, and scaling a double by a power of two is exact here. The cast
    // to long drops any fraction, so the equality below holds only if r is a whole number of
    // steps.
    const double steps = r * 16'777'216.0;
    ASSERT_EQ(steps, static_cast<double>(static_cast<long>(steps)));
    EXPECT_EQ(second.rnd(), r);
    // Once a difference is found, the short circuit stops drawing from the third console; one
    // differing value is enough. The first two consoles draw once each per round and so stay in
    // step.
    anyDifferent = anyDifferent || other.rnd() != r;
  }
  EXPECT_TRUE(anyDifferent);
}

// Writes down what the console tells it, and claims one key text.
class RecordingWatcher final : public ScreenWatcher {
 public:
  struct Shown {
    long frame;
    std::string firstRow;
    bool keysWaiting;
  };

  // Keeps a reference to the console, which must outlive the watcher. Constructing it does not
  // register it: each test passes it to watchScreen itself.
  RecordingWatcher(const HeadlessConsole& console, std::string claimed)
      : console_(console), claimed_(std::move(claimed)) {}

  void screenShown(const ScreenBuffer& screen, bool keysWaiting) override {
    shown.push_back({console_.frames(), screen.rowText(1).substr(0, 3), keysWaiting});
    lastRow = screen.rowText(kScreenRows);
  }
  bool claimsKey(std::string_view key) override {
    // Noted before the decision, so the list holds refused keys as well as claimed ones, in the
    // order they were offered.
    offered.emplace_back(key);
    return key == claimed_;
  }

  std::vector<Shown> shown;
  std::vector<std::string> offered;
  std::string lastRow;

 private:
  const HeadlessConsole& console_;
  std::string claimed_;
};

const std::string kF2 = extendedKeyText(functionKeyCode(2));

TEST(ScreenWatcherTest, ToldOfEachFrameOnceAfterItsPresentAndWhetherKeysWait) {
  HeadlessConsole console;
  RecordingWatcher watcher(console, kF2);
  console.watchScreen(&watcher);
  struct Case {
    const char* drawn;
    std::vector<long> keyFrames;  // frames after this one's number at which keys arrive
    bool keysWaiting;
  };
  // A key already queued, one arriving during the present, and one due a frame later.
  const Case cases[] = {{"aaa", {}, false}, {"bbb", {0}, true}, {"ccc", {1}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn);
    // An offset of 0 means the frame that the limitFrames below completes. For "bbb" one frame has
    // passed, so its key is due in frame 2 and waits when frame 2 is shown; for "ccc" the key is
    // due in frame 4, while frame 3 is shown.
    for (const long after : c.keyFrames) console.pressKeyAtFrame(console.frames() + 1 + after, "4");
    console.locate(1, 1);
    console.printLine(c.drawn);
    const long frame = console.frames() + 1;
    console.limitFrames(30);
    // The watcher was set before the first frame, so one call per frame makes the number of
    // records equal the frame number.
    ASSERT_EQ(watcher.shown.size(), static_cast<std::size_t>(frame));
    EXPECT_EQ(watcher.shown.back().frame, frame);
    EXPECT_EQ(watcher.shown.back().firstRow, c.drawn);
    EXPECT_EQ(watcher.shown.back().keysWaiting, c.keysWaiting);
    // Empties the queue, or the key of "bbb" would still be waiting when "ccc" expects none.
    while (!console.inkey().empty()) {
    }
  }
}

TEST(ScreenWatcherTest, AClaimedKeyReachesTheGameAsNoKeyAndTheNextComesOnTheNextCall) {
  HeadlessConsole console;
  RecordingWatcher watcher(console, kF2);
  for (const std::string& key : {std::string("4"), kF2, kF2, std::string("6")}) console.pressKey(key);
  console.watchScreen(&watcher);
  std::vector<std::string> taken;
  // Five calls for four keys: each claimed key uses up a call and reads as empty, and the fifth
  // call finds the queue empty. That last call offers the watcher nothing, so only four keys are
  // recorded.
  for (int call = 0; call < 5; ++call) taken.push_back(console.inkey());
  EXPECT_EQ(taken, (std::vector<std::string>{"4", "", "", "6", ""}));
  EXPECT_EQ(watcher.offered, (std::vector<std::string>{"4", kF2, kF2, "6"}));
}

TEST(ScreenWatcherTest, WatchingNoneTellsNothingAndEveryKeyIsTheGames) {
  HeadlessConsole console;
  RecordingWatcher watcher(console, kF2);
  console.watchScreen(&watcher);
  console.watchScreen(nullptr);
  console.pressKey(kF2);
  console.limitFrames(30);
  EXPECT_EQ(console.inkey(), kF2);
  EXPECT_TRUE(watcher.shown.empty());
  EXPECT_TRUE(watcher.offered.empty());
}

class EndProgramTest : public testing::Test {
 protected:
  // Runs endProgram and returns the exit status it ends with.
  int endProgram() {
    // endProgram leaves by throwing ProgramEnd, which carries the exit status. Getting past the
    // try block means it returned, which is recorded as a failure, with -1 to differ from the
    // expected 0.
    try {
      console.endProgram();
    } catch (const ProgramEnd& end) {
      return end.exitStatus();
    }
    ADD_FAILURE() << "endProgram returned";
    return -1;
  }
  HeadlessConsole console;
};

TEST_F(EndProgramTest, PromptsOnRow25DiscardsWaitingKeysAndEndsOnANewKey) {
  console.locate(25, 1);
  // Fills all 80 columns, so the check below also proves that the prompt's 25 characters are
  // followed by 55 blanks and no leftover 'x'.
  console.printLine(std::string(80, 'x'));
  console.setColor(15);
  console.pressKey("8");  // already waiting: must not count as the answer
  const long framesBefore = console.frames();
  console.pressKeyAtFrame(framesBefore + 3, "z");
  EXPECT_EQ(endProgram(), 0);
  EXPECT_EQ(console.screen().rowText(25), "Press any key to continue" + std::string(55, ' '));
  for (int column = 1; column <= 25; ++column) EXPECT_EQ(console.screen().cell(25, column).foreground, 15);
  // Had the waiting "8" been taken as the answer, the program would have ended before the third
  // frame, when "z" arrives.
  EXPECT_EQ(console.frames(), framesBefore + 3);
}

TEST_F(EndProgramTest, AClaimedKeyIsNoAnswerAndTheWatcherSeesThePrompt) {
  RecordingWatcher watcher(console, kF2);
  console.watchScreen(&watcher);
  const long framesBefore = console.frames();
  console.pressKeyAtFrame(framesBefore + 1, kF2);
  console.pressKeyAtFrame(framesBefore + 3, "z");
  EXPECT_EQ(endProgram(), 0);
  EXPECT_EQ(console.frames(), framesBefore + 3);
  // Read from the watcher's copy rather than from the console, so the prompt must have been on a
  // frame that was actually shown.
  EXPECT_EQ(watcher.lastRow.substr(0, 25), "Press any key to continue");
  EXPECT_EQ(watcher.offered, (std::vector<std::string>{kF2, "z"}));
}

TEST_F(EndProgramTest, LeavesRowsAboveUntouched) {
  console.locate(24, 1);
  console.printLine("keep me");
  console.pressKeyAtFrame(console.frames() + 1, "q");
  EXPECT_EQ(endProgram(), 0);
  // Would fail if writing on the bottom row scrolled the screen, since row 24 would then hold what
  // was below it.
  EXPECT_EQ(console.screen().rowText(24).substr(0, 7), "keep me");
}

}  // namespace
}  // namespace zarnovik
