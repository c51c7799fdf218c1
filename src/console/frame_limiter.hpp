// The frame schedule behind limitFrames. It keeps one mark time for the whole program and
// decides, for a given "now", whether the caller must sleep and until when. It never reads a
// clock itself, so tests drive it with any times they like.
#pragma once

#include <chrono>
#include <optional>

namespace zarnovik {

using Clock = std::chrono::steady_clock;

class FrameLimiter {
 public:
  // How far past its due time a frame may start and still keep the schedule.
  static constexpr std::chrono::milliseconds kSlack{16};

  // Returns the time to sleep until, or nothing when the frame may begin at once.
  std::optional<Clock::time_point> schedule(Clock::time_point now, int perSecond);

  [[nodiscard]] std::optional<Clock::time_point> mark() const { return mark_; }

 private:
  std::optional<Clock::time_point> mark_;
};

// 1000 / perSecond ms, kept in nanoseconds so that 60 frames at 30 a second last 2 s, not 1.98 s.
std::chrono::nanoseconds framePeriod(int perSecond);

}  // namespace zarnovik
