// The frame schedule: when a frame must wait, and how the mark moves.
#include "console/frame_limiter.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace zarnovik {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// A second divided by 30 with the fraction of a nanosecond dropped.
constexpr nanoseconds kPeriod{33'333'333};
const Clock::time_point kStart = Clock::time_point{} + std::chrono::seconds{100};

TEST(FrameLimiterTest, FirstCallOnlySetsTheMark) {
  FrameLimiter limiter;
  EXPECT_EQ(limiter.schedule(kStart, 30), std::nullopt);
  EXPECT_EQ(limiter.mark(), kStart);
}

// Each case sets the mark at kStart and calls once more. A call before the due time gets a wake
// time, and the mark moves one period. A call up to 16 ms late returns at once but still moves the
// mark by one period, so the lost time is caught up. At 49,333,334 ns, one past the limit, the
// mark becomes the time of the call itself.
TEST(FrameLimiterTest, SleepsOrCatchesUpOrStartsOverByHowLateTheCallIs) {
  struct Case {
    const char* name;
    nanoseconds sinceMark;
    bool sleeps;
    nanoseconds newMarkSinceOldMark;  // or, when starting over, since the old mark too
  };
  const Case cases[] = {
      {"at once", nanoseconds{0}, true, kPeriod},
      {"half a period", milliseconds{16}, true, kPeriod},
      {"a hair before due", kPeriod - nanoseconds{1}, true, kPeriod},
      {"exactly due", kPeriod, false, kPeriod},
      {"late but within 16 ms", kPeriod + milliseconds{10}, false, kPeriod},
      {"16 ms late, the limit", kPeriod + milliseconds{16}, false, kPeriod},
      {"past the limit starts over", kPeriod + milliseconds{16} + nanoseconds{1}, false,
       kPeriod + milliseconds{16} + nanoseconds{1}},
      {"a second late starts over", std::chrono::seconds{1}, false, std::chrono::seconds{1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameLimiter limiter;
    limiter.schedule(kStart, 30);
    const auto wake = limiter.schedule(kStart + c.sinceMark, 30);
    EXPECT_EQ(wake.has_value(), c.sleeps);
    if (wake) {
      // The wake time counts from the old mark, not from the call, so work done within a frame
      // does not lengthen it.
      EXPECT_EQ(*wake, kStart + kPeriod);
    }
    EXPECT_EQ(limiter.mark(), kStart + c.newMarkSinceOldMark);
  }
}

TEST(FrameLimiterTest, SixtyFramesOfNoWorkLastTwoSeconds) {
  FrameLimiter limiter;
  Clock::time_point now = kStart;
  limiter.schedule(now, 30);
  // Setting now to the wake time plays the part of the sleep. The dropped fractions add up to 20
  // ns over 60 frames, hence a lower bound just under two seconds.
  for (int frame = 0; frame < 60; ++frame) {
    if (const auto wake = limiter.schedule(now, 30)) now = *wake;
  }
  const auto elapsed = now - kStart;
  EXPECT_GE(elapsed, std::chrono::seconds{2} - nanoseconds{100});
  EXPECT_LE(elapsed, std::chrono::seconds{2});
}

// Zero and negative rates count as one frame a second, which also keeps zero from being a divisor.
TEST(FrameLimiterTest, ImpossibleRatesAreClipped) {
  EXPECT_EQ(framePeriod(0), std::chrono::seconds{1});
  EXPECT_EQ(framePeriod(-5), std::chrono::seconds{1});
  EXPECT_EQ(framePeriod(30), kPeriod);
}

}  // namespace
}  // namespace zarnovik
