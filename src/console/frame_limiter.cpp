#include "console/frame_limiter.hpp"

#include <algorithm>

namespace zarnovik {

std::chrono::nanoseconds framePeriod(int perSecond) {
  return std::chrono::nanoseconds{1'000'000'000LL / std::clamp(perSecond, 1, 1000)};
}

std::optional<Clock::time_point> FrameLimiter::schedule(Clock::time_point now, int perSecond) {
  if (!mark_) {
    mark_ = now;
    return std::nullopt;
  }
  const auto due = *mark_ + framePeriod(perSecond);
  if (now < due) {
    mark_ = due;
    return due;
  }
  if (now <= due + kSlack) {
    mark_ = due;
  } else {
    // Too far behind to catch up: start a new schedule rather than rush frames out.
    mark_ = now;
  }
  return std::nullopt;
}

}  // namespace zarnovik
