// What is in flight to the terminal, as the terminal itself tells it. A fast local terminal and
// a slow remote one look the same to the program (a pseudo-terminal reports no speed, and no
// flush or queue count reaches the bytes sshd and TCP hold), so the console sends a request
// the terminal answers only once it has taken in everything before it: while that answer is
// due, the frames sent before it may still be on their way. Used by the terminal console to
// decide when to ask and whether to send a frame; knows no terminal, so it is tested without
// one.
//
// The first answer tells whether the terminal answers at all; without one in time the console
// stops asking and paces by what the terminal driver takes. An answer slower than a frame
// marks the link slow: every frame is then followed by a request, and no new frame is sent
// while its answer is due, so the screen is never more than one frame behind the game. On a
// fast link the console asks once a second, and goes on sending; it holds the frames only when
// an answer is overdue by a frame's time, the sign that the link has become slow.
#pragma once

#include <chrono>
#include <cstdint>

#include "console/frame_limiter.hpp"

namespace zarnovik {

class LinkGauge {
 public:
  // An answer that takes longer than this marks the link slow: about a frame.
  static constexpr std::chrono::milliseconds kSlowAnswer{30};
  // On a fast link, one request a second.
  static constexpr std::chrono::milliseconds kFastAsking{1000};
  // How long an answer may take beyond the time its request needs to cross the slowest link.
  static constexpr std::chrono::milliseconds kAnswerWait{1000};
  // Quick answers in a row that show a slow link has become fast again (a second of frames).
  static constexpr int kQuickAnswersToFast = 30;

  // canAsk: whether the terminal's type has a request and the form of its answer.
  explicit LinkGauge(bool canAsk);

  // Whether a request should follow the frame about to be sent.
  [[nodiscard]] bool shouldAsk(Clock::time_point now) const;
  // A request has been sent; its answer is due by crossedBy (when the request will have
  // crossed the slowest link the console reckons with) plus kAnswerWait.
  void asked(Clock::time_point now, Clock::time_point crossedBy);
  // One answer has been read.
  void answered(Clock::time_point now);
  // Gives up on an answer past its time: the terminal does not answer, and is not asked again.
  void expire(Clock::time_point now);

  [[nodiscard]] bool isAnswerDue() const { return isDue_; }
  // Until when the due answer is waited for; the distant past when none is due.
  [[nodiscard]] Clock::time_point answerDueBy() const { return isDue_ ? dueBy_ : Clock::time_point{}; }
  // Whether the terminal has answered, so that in-flight frames are known by its answers.
  [[nodiscard]] bool knowsAnswers() const { return state_ == State::Answers; }
  [[nodiscard]] bool isLinkSlow() const { return isSlow_; }
  // Whether the next frame should wait: an answer is due on a slow link, or overdue on a
  // fast one.
  [[nodiscard]] bool holdsFrames(Clock::time_point now) const;

 private:
  enum class State : std::uint8_t { Unknown, Answers, Silent };

  State state_;
  bool isDue_ = false;
  bool isSlow_ = false;
  int quickAnswers_ = 0;
  Clock::time_point askedAt_{};
  Clock::time_point dueBy_{};
};

}  // namespace zarnovik
