#include "console/room_wait.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "console/program_end.hpp"

namespace zarnovik {
namespace {

// A device whose size changes along a script: sizes[i] is what it reports after i polls, and
// keys[i] what the i-th poll brings.
class ScriptedDevice final : public RoomWaitHook {
 public:
  ScriptedDevice(std::vector<DeviceSize> sizes, std::vector<std::vector<std::string>> keys)
      : sizes_(std::move(sizes)), keys_(std::move(keys)) {}

  DeviceSize readRoomSize() override { return sizes_[std::min(polls, sizes_.size() - 1)]; }
  void drawRoomNotice(const std::vector<std::string>& lines) override {
    noticesAtPoll.push_back(polls);
    lastNotice = lines;
  }
  void pollRoomKeys(std::chrono::milliseconds wait, std::vector<std::string>& keys) override {
    EXPECT_EQ(wait, std::chrono::milliseconds{100});
    if (polls < keys_.size()) keys.insert(keys.end(), keys_[polls].begin(), keys_[polls].end());
    ++polls;
  }

  std::size_t polls = 0;
  std::vector<std::size_t> noticesAtPoll;
  std::vector<std::string> lastNotice;

 private:
  std::vector<DeviceSize> sizes_;
  std::vector<std::vector<std::string>> keys_;
};

TEST(RoomWaitTest, APlayableDeviceIsNotWaitedFor) {
  ScriptedDevice device({{24, 80}}, {});
  waitForRoom(device, "terminal");
  EXPECT_EQ(device.polls, 0U);
  EXPECT_TRUE(device.noticesAtPoll.empty());
}

// The notice is drawn again only when the size changes, and keys other than Esc are dropped.
TEST(RoomWaitTest, RedrawsTheNoticeForEachNewSizeUntilThereIsRoom) {
  ScriptedDevice device({{20, 60}, {20, 60}, {22, 70}, {22, 70}, {24, 80}}, {{"x"}, {"\x1b["}, {"q"}});
  waitForRoom(device, "terminal");
  EXPECT_EQ(device.polls, 4U);
  EXPECT_EQ(device.noticesAtPoll, (std::vector<std::size_t>{0, 2}));
  ASSERT_FALSE(device.lastNotice.empty());
  for (const std::string& line : device.lastNotice) EXPECT_LE(line.size(), 70U);
}

TEST(RoomWaitTest, EscEndsTheProgramWithStatus0) {
  ScriptedDevice device({{10, 40}}, {{"a"}, {"b", "\x1b", "c"}});
  try {
    waitForRoom(device, "terminal");
    FAIL() << "returned on a device that never grew";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus(), 0);
  }
  EXPECT_EQ(device.polls, 2U);
}

}  // namespace
}  // namespace zarnovik
