// The wait every device backend makes while its window is smaller than the game needs: the
// size notice shown (drawn again whenever the size changes), a look every 100 ms, and Esc
// ending the program at once with status 0, as it does at any moment of the game; there is no
// room for the end prompt. The backend lends it three operations through RoomWaitHook.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_size.hpp"

namespace zarnovik {

inline constexpr std::chrono::milliseconds kRoomPoll{100};

class RoomWaitHook {
 public:
  RoomWaitHook() = default;
  RoomWaitHook(const RoomWaitHook&) = delete;
  RoomWaitHook& operator=(const RoomWaitHook&) = delete;
  RoomWaitHook(RoomWaitHook&&) = delete;
  RoomWaitHook& operator=(RoomWaitHook&&) = delete;

  // The device's size as the backend knows it now.
  [[nodiscard]] virtual DeviceSize readRoomSize() = 0;
  // Replaces whatever the device shows with these lines from its top left.
  virtual void drawRoomNotice(const std::vector<std::string>& lines) = 0;
  // Waits at most `wait` for input or an event, answers the events (which may end the
  // program), and puts the keys that have arrived into keys.
  virtual void pollRoomKeys(std::chrono::milliseconds wait, std::vector<std::string>& keys) = 0;

 protected:
  ~RoomWaitHook() = default;
};

// Returns once the device is playable; at once when it already is. No key reaches the game
// from inside: the keys typed meanwhile are dropped. Throws ProgramEnd(0) on Esc.
// device names it in the notice (see sizeNoticeLines).
void waitForRoom(RoomWaitHook& hook, std::string_view device);

}  // namespace zarnovik
