// When the console asks the terminal what it has taken in, and when it holds a frame: the first
// answer decides whether the terminal answers at all, a slow answer makes every frame ask and
// wait, quick answers make it ask once a second, and an answer overdue holds the frames even
// on a link that was fast.
#include "terminal/link_gauge.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace zarnovik {
namespace {

using std::chrono::milliseconds;

constexpr Clock::time_point kStart{std::chrono::hours(1)};

Clock::time_point at(int ms) {
  return kStart + milliseconds(ms);
}

TEST(LinkGaugeTest, ATypeWithoutARequestNeverAsksNorHolds) {
  const LinkGauge gauge(false);
  EXPECT_FALSE(gauge.shouldAsk(kStart));
  EXPECT_FALSE(gauge.holdsFrames(kStart));
  EXPECT_FALSE(gauge.knowsAnswers());
}

TEST(LinkGaugeTest, ATerminalThatNeverAnswersIsNotAskedAgain) {
  LinkGauge gauge(true);
  ASSERT_TRUE(gauge.shouldAsk(at(0)));
  gauge.asked(at(0), at(20));
  EXPECT_EQ(gauge.answerDueBy(), at(20) + LinkGauge::kAnswerWait);
  // Until the first answer nothing is known of the link: no frame waits for it.
  EXPECT_FALSE(gauge.holdsFrames(at(500)));
  EXPECT_FALSE(gauge.shouldAsk(at(500)));
  gauge.expire(at(500));
  EXPECT_TRUE(gauge.isAnswerDue()) << "given up before its time";
  gauge.expire(at(1020));
  EXPECT_FALSE(gauge.isAnswerDue());
  EXPECT_EQ(gauge.answerDueBy(), Clock::time_point{});
  // A late answer changes nothing.
  gauge.answered(at(1500));
  for (const int ms : {1500, 5000, 60000}) {
    EXPECT_FALSE(gauge.shouldAsk(at(ms))) << ms;
    EXPECT_FALSE(gauge.holdsFrames(at(ms))) << ms;
  }
}

TEST(LinkGaugeTest, QuickAnswersAskOnceASecondAndHoldOnlyWhenOverdue) {
  LinkGauge gauge(true);
  gauge.asked(at(0), at(0));
  gauge.answered(at(2));
  EXPECT_TRUE(gauge.knowsAnswers());
  EXPECT_FALSE(gauge.isLinkSlow());
  EXPECT_FALSE(gauge.shouldAsk(at(999)));
  ASSERT_TRUE(gauge.shouldAsk(at(1000)));
  gauge.asked(at(1000), at(1000));
  EXPECT_FALSE(gauge.shouldAsk(at(2500))) << "asked again while an answer is due";
  EXPECT_FALSE(gauge.holdsFrames(at(1000) + LinkGauge::kSlowAnswer));
  EXPECT_TRUE(gauge.holdsFrames(at(1031))) << "an overdue answer lets frames pile up";
  gauge.answered(at(1200));
  EXPECT_TRUE(gauge.isLinkSlow());
}

TEST(LinkGaugeTest, ASlowLinkAsksEveryFrameUntilASecondOfQuickAnswers) {
  LinkGauge gauge(true);
  gauge.asked(at(0), at(0));
  gauge.answered(at(200));
  ASSERT_TRUE(gauge.isLinkSlow());
  int ms = 200;
  // Every frame asks and waits for its answer; quick answers, short of a second's worth, keep
  // the link slow.
  for (int frame = 1; frame < LinkGauge::kQuickAnswersToFast; ++frame) {
    ASSERT_TRUE(gauge.shouldAsk(at(ms))) << frame;
    gauge.asked(at(ms), at(ms));
    EXPECT_TRUE(gauge.holdsFrames(at(ms + 1))) << frame;
    ms += 5;
    gauge.answered(at(ms));
    EXPECT_FALSE(gauge.holdsFrames(at(ms))) << frame;
    ASSERT_TRUE(gauge.isLinkSlow()) << frame;
  }
  gauge.asked(at(ms), at(ms));
  gauge.answered(at(ms + 5));
  EXPECT_FALSE(gauge.isLinkSlow());
  EXPECT_FALSE(gauge.shouldAsk(at(ms + 5)));
  // One slow answer among quick ones starts the count again.
  LinkGauge again(true);
  again.asked(at(0), at(0));
  again.answered(at(100));
  for (int frame = 0; frame < LinkGauge::kQuickAnswersToFast + 10; ++frame) {
    const int start = 100 + frame * 40;
    again.asked(at(start), at(start));
    again.answered(at(start + (frame == LinkGauge::kQuickAnswersToFast / 2 ? 35 : 5)));
  }
  EXPECT_TRUE(again.isLinkSlow());
}

}  // namespace
}  // namespace zarnovik
