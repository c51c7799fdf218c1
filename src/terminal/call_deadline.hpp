// A bound on how long a blocking system call may wait: once the time has passed, SIGALRM,
// caught without SA_RESTART, makes the call fail with EINTR. The terminal console holds one
// around the terminfo lookup, whose open would wait for ever on an entry that is a FIFO or on
// a mount that does not answer.
#pragma once

#include <csignal>

#include <chrono>

namespace zarnovik {

class CallDeadline {
 public:
  // Arms the timer and SIGALRM's handler for its lifetime; the signal's disposition before
  // (the terminal's own handler, or ignored) comes back with the destructor.
  explicit CallDeadline(std::chrono::milliseconds after);
  ~CallDeadline();
  CallDeadline(const CallDeadline&) = delete;
  CallDeadline& operator=(const CallDeadline&) = delete;
  CallDeadline(CallDeadline&&) = delete;
  CallDeadline& operator=(CallDeadline&&) = delete;

  [[nodiscard]] static bool hasPassed();

 private:
  struct sigaction previous_ {};
};

}  // namespace zarnovik
