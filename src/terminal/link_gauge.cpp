#include "terminal/link_gauge.hpp"

namespace zarnovik {

LinkGauge::LinkGauge(bool canAsk) : state_(canAsk ? State::Unknown : State::Silent) {}

bool LinkGauge::shouldAsk(Clock::time_point now) const {
  if (isDue_ || state_ == State::Silent) return false;
  // Before the first answer only the first request is sent (asked() marks it due).
  if (state_ == State::Unknown) return askedAt_ == Clock::time_point{};
  return isSlow_ || now - askedAt_ >= kFastAsking;
}

void LinkGauge::asked(Clock::time_point now, Clock::time_point crossedBy) {
  isDue_ = true;
  askedAt_ = now;
  dueBy_ = (crossedBy > now ? crossedBy : now) + kAnswerWait;
}

void LinkGauge::answered(Clock::time_point now) {
  // An answer nobody waits for (one that came after its time, or to a shell's request) tells
  // nothing of this request.
  if (!isDue_) return;
  isDue_ = false;
  state_ = State::Answers;
  if (now - askedAt_ > kSlowAnswer) {
    isSlow_ = true;
    quickAnswers_ = 0;
  } else if (isSlow_ && ++quickAnswers_ >= kQuickAnswersToFast) {
    isSlow_ = false;
  }
}

void LinkGauge::expire(Clock::time_point now) {
  if (!isDue_ || now < dueBy_) return;
  isDue_ = false;
  isSlow_ = false;
  state_ = State::Silent;
}

bool LinkGauge::holdsFrames(Clock::time_point now) const {
  if (!isDue_ || state_ != State::Answers) return false;
  return isSlow_ || now - askedAt_ > kSlowAnswer;
}

}  // namespace zarnovik
