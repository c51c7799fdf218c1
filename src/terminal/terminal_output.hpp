// The bytes to the terminal, on a descriptor of the console's own: the same terminal opened
// anew, non-blocking, so that a terminal that stops reading (Ctrl+S, a stalled link) never
// holds the game in a write, and the shell's descriptor keeps its flags. What the terminal
// cannot take yet waits here; the console sends no new frame until it has gone, so that the
// screen catches up with the newest frame instead of a backlog of old ones.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace zarnovik {

class TerminalOutput {
 public:
  // Opens the terminal on standard output; falls back to standard output itself, made
  // non-blocking until the destructor puts its flags back.
  TerminalOutput();
  ~TerminalOutput();
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;
  TerminalOutput(TerminalOutput&&) = delete;
  TerminalOutput& operator=(TerminalOutput&&) = delete;

  // The slowest link judged likely when guessing whether the terminal may still be drawing
  // what it was sent (a pseudo-terminal tells nothing of it): 9600 baud.
  static constexpr double kSlowestLinkBytesPerSecond = 960.0;

  [[nodiscard]] int fd() const { return fd_; }
  // The flags fd() gets back on the way out: the shell's, where fd() is standard output
  // itself; -1 where it is a descriptor of the console's own.
  [[nodiscard]] int flagsToRestore() const { return restoreFlags_; }
  // Whether the terminal has not yet taken all that was sent.
  [[nodiscard]] bool isBlocked() const { return blocked_; }

  // Keeps the bytes for the next send, so that they go out in its write.
  void queue(std::string_view bytes);
  // Queues the bytes behind what waits and writes as much as the terminal takes now: one
  // write when it has room for all. Returns whether nothing waits any more. Throws
  // ProgramEnd with the hang-up status when the terminal is gone.
  bool send(std::string_view bytes);
  bool flush() { return send({}); }
  // The way out: waits up to limit in all for what is queued and then bytes to go, and drops
  // the rest. Never throws.
  void sendBefore(std::string_view bytes, std::chrono::milliseconds limit) noexcept;
  // When the terminal will have drawn all it was given so far, had it come at the slowest link.
  [[nodiscard]] std::chrono::steady_clock::time_point drawnBy() const { return drawnBy_; }
  // Whether the terminal may not have drawn all it was given yet.
  [[nodiscard]] bool mayBeDrawing() const;
  // Drops what waits here and what the terminal driver holds for the terminal. What reached
  // the terminal may end inside a sequence: the next bytes should begin with one of their own.
  void discardUndrawn();
  // Waits until the terminal can take more bytes, a signal arrives or the timeout passes.
  void waitUntilWritable(std::chrono::milliseconds timeout) const;

 private:
  // Writes what it can of pending_; false when the terminal is gone.
  bool writePending();

  int fd_ = -1;
  bool ownsFd_ = false;
  int restoreFlags_ = -1;  // standard output's flags, when fd_ is standard output
  std::string pending_;
  std::size_t sentOfPending_ = 0;
  bool blocked_ = false;
  std::chrono::steady_clock::time_point drawnBy_;
};

}  // namespace zarnovik
