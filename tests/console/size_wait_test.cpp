// The console's wait while the device is too small, against a device scripted look by look.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/program_end.hpp"
#include "console/screen_buffer.hpp"
#include "console/screen_watcher.hpp"
#include "console/size_notice.hpp"

namespace zarnovik {
namespace {

// sizes[i] is what the device measures after i waits, and keys[i] what the i-th wait brings.
// Every presented frame is kept as its rows' text.
class ScriptedDevice final : public Console {
 public:
  ScriptedDevice(std::vector<DeviceSize> sizes, std::vector<std::vector<std::string>> keys)
      : sizes_(std::move(sizes)), keys_(std::move(keys)) {}

  std::size_t waits = 0;
  std::vector<std::vector<std::string>> frames;

 protected:
  void presentScreen(const ScreenBuffer& screen) override {
    std::vector<std::string> rows;
    for (int row = 1; row <= kScreenRows; ++row) rows.push_back(screen.rowText(row));
    frames.push_back(std::move(rows));
  }
  void gatherKeys(KeyQueue& keys) override {
    for (std::string& key : arrived_) keys.push(std::move(key));
    arrived_.clear();
  }
  DeviceSize measureDevice() override { return sizes_[std::min(waits, sizes_.size() - 1)]; }
  void waitForInput(std::chrono::milliseconds limit) override {
    EXPECT_EQ(limit, std::chrono::milliseconds{100});
    if (waits < keys_.size()) arrived_ = keys_[waits];
    ++waits;
  }
  [[nodiscard]] std::string_view deviceName() const override { return "terminal"; }
  Clock::time_point now() override { return {}; }
  void sleepUntil(Clock::time_point /*wakeTime*/) override {}
  std::uint64_t clockSeed() override { return 1; }

 private:
  std::vector<DeviceSize> sizes_;
  std::vector<std::vector<std::string>> keys_;
  std::vector<std::string> arrived_;
};

std::vector<std::string> noticeFrame(DeviceSize size) {
  std::vector<std::string> rows(kScreenRows, std::string(kScreenColumns, ' '));
  std::size_t row = 0;
  for (const std::string& line : sizeNoticeLines(size, "terminal")) rows[row++].replace(0, line.size(), line);
  return rows;
}

TEST(SizeWaitTest, APlayableDeviceGetsTheGamesFrameAtOnce) {
  ScriptedDevice device({{24, 80}}, {});
  device.printLine("board");
  device.limitFrames(30);
  EXPECT_EQ(device.waits, 0U);
  ASSERT_EQ(device.frames.size(), 1U);
  EXPECT_EQ(device.frames[0][0].substr(0, 5), "board");
}

// The notice is a frame like any other, presented at every look and made again for each new
// size; the keys typed meanwhile never reach the game, and its own frame follows once there
// is room.
TEST(SizeWaitTest, ShowsTheNoticeForEachSizeUntilThereIsRoom) {
  ScriptedDevice device({{20, 60}, {20, 60}, {22, 70}, {24, 80}}, {{"x"}, {std::string("\0H", 2)}, {"q"}});
  device.printLine("board");
  device.limitFrames(30);
  EXPECT_EQ(device.waits, 3U);
  const std::vector<std::vector<std::string>> expected{noticeFrame({20, 60}), noticeFrame({20, 60}),
                                                       noticeFrame({22, 70})};
  ASSERT_EQ(device.frames.size(), expected.size() + 1);
  for (std::size_t frame = 0; frame < expected.size(); ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(device.frames[frame], expected[frame]);
  }
  EXPECT_EQ(device.frames.back()[0].substr(0, 5), "board");
  EXPECT_EQ(device.inkey(), "");
}

// Keeps each screen it is told of as its rows' text, and claims one key.
class NoticeWatcher final : public ScreenWatcher {
 public:
  void screenShown(const ScreenBuffer& screen, bool keysWaiting) override {
    std::vector<std::string> rows;
    for (int row = 1; row <= kScreenRows; ++row) rows.push_back(screen.rowText(row));
    shown.push_back(std::move(rows));
    EXPECT_FALSE(keysWaiting) << "no key typed over the notice reaches the game";
  }
  bool claimsKey(std::string_view key) override {
    offered.emplace_back(key);
    return key == "!";
  }
  std::vector<std::vector<std::string>> shown;
  std::vector<std::string> offered;
};

// A player who listens hears the notice: the watcher is told of every frame the device is
// given, the notices as the game's, and is offered the keys typed over them.
TEST(SizeWaitTest, TheWatcherIsToldOfEveryNoticeAndOfferedItsKeys) {
  ScriptedDevice device({{20, 60}, {20, 60}, {24, 80}}, {{"x", "!"}, {"y"}});
  NoticeWatcher watcher;
  device.watchScreen(&watcher);
  device.printLine("board");
  device.limitFrames(30);
  ASSERT_EQ(device.frames.size(), 3U);
  EXPECT_EQ(device.frames[0], noticeFrame({20, 60}));
  EXPECT_EQ(watcher.shown, device.frames);
  EXPECT_EQ(watcher.offered, (std::vector<std::string>{"x", "!", "y"}));
  EXPECT_EQ(device.inkey(), "");
}

// Esc ends the program at any look, even behind more keys than the game's queue holds.
TEST(SizeWaitTest, EscEndsTheProgramWithStatus0) {
  std::vector<std::string> flood(20, "a");
  flood.emplace_back("\x1b");
  ScriptedDevice device({{10, 40}}, {{"b"}, flood});
  try {
    device.limitFrames(30);
    FAIL() << "returned on a device that never grew";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus(), 0);
  }
  EXPECT_EQ(device.waits, 2U);
}

}  // namespace
}  // namespace zarnovik
