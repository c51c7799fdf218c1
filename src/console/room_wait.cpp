/*
 * Reads the size, draws the notice if that size has none yet, polls for keys, and repeats until
 * the device is playable. Reading the size again after each poll lets a change noticed during the
 * poll count at once.
 */
#include "console/room_wait.hpp"

#include <algorithm>

#include "console/extended_key.hpp"
#include "console/program_end.hpp"
#include "console/size_notice.hpp"

namespace zarnovik {

void waitForRoom(RoomWaitHook& hook, std::string_view device) {
  DeviceSize drawnFor{};
  std::vector<std::string> keys;
  for (DeviceSize size = hook.readRoomSize(); !isPlayable(size); size = hook.readRoomSize()) {
    if (size != drawnFor) {
      hook.drawRoomNotice(sizeNoticeLines(size.columns, size.rows, kSmallestPlayableSize.columns,
                                          kSmallestPlayableSize.rows, device));
      drawnFor = size;
    }
    // The vector is reused, so it is emptied before each poll; keys other than Esc end here.
    keys.clear();
    hook.pollRoomKeys(kRoomPoll, keys);
    if (std::any_of(keys.begin(), keys.end(), [](const std::string& key) { return isEsc(key); })) {
      throw ProgramEnd(0);
    }
  }
}

}  // namespace zarnovik
