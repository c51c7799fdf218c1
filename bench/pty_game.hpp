// The built game in a pseudo-terminal of 80 x 25, for the terminal benchmarks: every byte it
// writes is counted and timed as it arrives, and fed to a terminal emulator (libvterm) so that
// the benchmark can read the screen as a player would see it.
#pragma once

#include <sys/types.h>
#include <vterm.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zarnovik::bench {

using BenchClock = std::chrono::steady_clock;

class PtyGame {
 public:
  // Starts the program with TERM=xterm-256color; startedAt() is taken just before the fork.
  explicit PtyGame(const std::string& program);
  // Kills the program if it still runs.
  ~PtyGame();
  PtyGame(const PtyGame&) = delete;
  PtyGame& operator=(const PtyGame&) = delete;
  PtyGame(PtyGame&&) = delete;
  PtyGame& operator=(PtyGame&&) = delete;

  void send(std::string_view bytes);

  // Takes in output until the condition holds after a chunk (true) or the timeout passes.
  bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
  // Takes in output until nothing has arrived for `quiet`, or `limit` has passed.
  void waitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit);

  [[nodiscard]] std::string rowText(int row) const;  // rows from 1; ASCII, blanks kept
  [[nodiscard]] bool screenShows(std::string_view text) const;
  [[nodiscard]] std::size_t bytesReceived() const { return bytes_; }
  [[nodiscard]] BenchClock::time_point lastChunkAt() const { return lastChunkAt_; }
  [[nodiscard]] BenchClock::time_point startedAt() const { return startedAt_; }
  [[nodiscard]] pid_t programId() const { return child_; }
  // CPU time the program's threads have run so far, from the scheduler's own count.
  [[nodiscard]] std::uint64_t cpuNanoseconds() const;

 private:
  // Reads what is there, waiting at most `wait`; false when nothing came.
  bool readChunk(std::chrono::milliseconds wait);
  static void answerTerminal(const char* bytes, std::size_t length, void* user);

  VTerm* terminal_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t child_ = -1;
  std::size_t bytes_ = 0;
  BenchClock::time_point startedAt_;
  BenchClock::time_point lastChunkAt_;
};

}  // namespace zarnovik::bench
