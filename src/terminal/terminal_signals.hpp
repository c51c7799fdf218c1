// The signals a terminal session answers: the ones that end the program (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT), Ctrl+Z (SIGTSTP), continuing (SIGCONT) and a new window size (SIGWINCH).
// The handlers only note that a signal came; the terminal console looks at the notes at its
// safe points and acts there, outside any handler, so that ending the program can unwind
// through every destructor and the terminal is given back. Only a program that has stopped
// reaching those points is ended from within the handler.
#pragma once

#include <termios.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <string_view>

namespace zarnovik {

// A set of signal numbers, as they were caught.
class CaughtSignals {
 public:
  constexpr CaughtSignals() = default;
  constexpr explicit CaughtSignals(std::uint32_t bits) : bits_(bits) {}
  [[nodiscard]] constexpr bool contains(int signal) const {
    return signal > 0 && signal < 32 && (bits_ & (1U << static_cast<unsigned>(signal))) != 0;
  }
  [[nodiscard]] constexpr bool empty() const { return bits_ == 0; }

 private:
  std::uint32_t bits_ = 0;
};

class TerminalSignals {
 public:
  // Catches the signals above, except any the program was started with ignored (as nohup
  // does), which stay ignored. Installed before curses starts, so curses leaves them alone.
  TerminalSignals();
  // Puts back what was there before, but for the ending signals, whose handler stays.
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;
  TerminalSignals(TerminalSignals&&) = delete;
  TerminalSignals& operator=(TerminalSignals&&) = delete;

  // The signals caught since the last call. Never waits.
  static CaughtSignals takeCaught();

  // Stops the process as Ctrl+Z's default action would; returns once it is continued. The
  // caller gives the terminal back first.
  static void stopProcess();

  // A second signal that ends the program, while the first still waits to be acted on,
  // means the program no longer reaches its safe points (it hangs). Once armed, the handler
  // then gives the terminal back itself, as far as a handler can (these modes, and the bytes
  // that undo the screen's modes), and exits at once with 128 + the signal's number.
  static void armEmergencyExit(const termios& shellModes, std::string_view resetText);
  static void disarmEmergencyExit();

 private:
  static constexpr int kHandledCount = 7;
  struct Saved {
    int signal = 0;
    struct sigaction previous {};
    bool caught = false;
  };
  std::array<Saved, kHandledCount> saved_{};
};

}  // namespace zarnovik
