// The Windows console's sleep between frames. Windows' timer ticks every 15.6 ms unless asked
// otherwise, too coarse for 30 frames a second: a high-resolution waitable timer where Windows
// has one (Windows 10 1803 and later), else a plain one with the tick set to 1 ms for as long
// as the game runs (winmm's timeBeginPeriod, loaded from the system folder only then).
#pragma once

#include <windows.h>

#include "console/frame_limiter.hpp"

namespace zarnovik {

class FrameTimer {
 public:
  FrameTimer();
  ~FrameTimer();
  FrameTimer(const FrameTimer&) = delete;
  FrameTimer& operator=(const FrameTimer&) = delete;
  FrameTimer(FrameTimer&&) = delete;
  FrameTimer& operator=(FrameTimer&&) = delete;

  // Waits until wakeTime, or less when wake is signalled first.
  void waitUntil(Clock::time_point wakeTime, HANDLE wake);

 private:
  void shortenTick();

  HANDLE timer_ = nullptr;
  // Loaded while the tick is shortened.
  HMODULE winmm_ = nullptr;
};

}  // namespace zarnovik
