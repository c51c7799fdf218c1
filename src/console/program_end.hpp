// Thrown by the console to end the program. It unwinds to main, so every destructor runs
// (the terminal is restored) and a test can run the whole program flow and see its exit.
// Beside it the exit statuses every device backend ends with, as a POSIX shell shows a
// program ended by the signal: the Windows console ends with them too, so that a script reads
// the same status on either.
#pragma once

namespace zarnovik {

// The device has gone away (a hang-up, input ended, a write failed, the window closed): 128 +
// SIGHUP.
inline constexpr int kHangUpStatus = 129;
// Ctrl+C: 128 + SIGINT.
inline constexpr int kInterruptStatus = 130;

class ProgramEnd {
 public:
  explicit ProgramEnd(int exitStatus) : exitStatus_(exitStatus) {}
  [[nodiscard]] int exitStatus() const { return exitStatus_; }

 private:
  int exitStatus_;
};

}  // namespace zarnovik
