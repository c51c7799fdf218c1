/*
 * Turns a one-shot SIGALRM into a flag that hasPassed reads. The flag, the signal and the timer
 * belong to the whole process, so the lifetimes of two deadlines must not overlap.
 */
#include "terminal/call_deadline.hpp"

#include <sys/time.h>

#include <atomic>

namespace zarnovik {

namespace {

std::atomic<bool> passed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void notePassed(int /*signal*/) {
  passed.store(true, std::memory_order_relaxed);
}

void setTimer(std::chrono::milliseconds after) {
  itimerval timer{};
  const auto count = after.count();
  // 1500 ms gives 1 s and 500000 us; zero disarms the timer.
  timer.it_value.tv_sec = static_cast<time_t>(count / 1000);
  timer.it_value.tv_usec = static_cast<suseconds_t>((count % 1000) * 1000);
  setitimer(ITIMER_REAL, &timer, nullptr);
}

}  // namespace

CallDeadline::CallDeadline(std::chrono::milliseconds after) {
  passed.store(false, std::memory_order_relaxed);
  struct sigaction action {};
  action.sa_handler = notePassed;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGALRM, &action, &previous_);
  setTimer(after);
}

CallDeadline::~CallDeadline() {
  // Disarmed first, so that this timer's alarm cannot reach the restored disposition.
  setTimer(std::chrono::milliseconds{0});
  sigaction(SIGALRM, &previous_, nullptr);
}

bool CallDeadline::hasPassed() {
  return passed.load(std::memory_order_relaxed);
}

}  // namespace zarnovik
