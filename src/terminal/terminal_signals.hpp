// The signals a terminal session answers: the ones that end the program with a status (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT), the others whose default action ends a process (SIGUSR1, SIGPIPE,
// SIGALRM and their kind, see kSignalsEndingByDefault), Ctrl+Z (SIGTSTP), continuing (SIGCONT)
// and a new window size (SIGWINCH). The handlers only note that a signal came; the terminal
// console looks at the notes at its safe points and acts there, outside any handler, so that
// ending the program can unwind through every destructor and the terminal is given back. Only
// a program that has stopped reaching those points is ended from within the handler.
#pragma once

#include <termios.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <string_view>

namespace zarnovik {

// The signals that end the program with 128 + their number as its exit status.
inline constexpr std::array<int, 4> kSignalsEndingWithStatus{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The other signals whose default action ends a process (all those that are not faults of
// the program itself). Once the terminal is given back they end the process by that action
// after all, so that the shell and any parent see what the signal does.
inline constexpr std::array<int, 11> kSignalsEndingByDefault{
    SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPOLL, SIGPWR, SIGSTKFLT};

// Thrown by the terminal console, at a safe point, for one of kSignalsEndingByDefault. Like
// ProgramEnd it unwinds to main, so that every destructor runs and the terminal is given back;
// main then calls endProcess.
class EndedBySignal {
 public:
  explicit EndedBySignal(int signal) : signal_(signal) {}
  [[nodiscard]] int signal() const { return signal_; }
  // The signal again, with its default action: the process ends here. Should it still live
  // (nothing on Linux lets it), the exit status a shell would have shown.
  [[nodiscard]] int endProcess() const;

 private:
  int signal_;
};

// A set of signal numbers, as they were caught.
class CaughtSignals {
 public:
  constexpr CaughtSignals() = default;
  constexpr explicit CaughtSignals(std::uint32_t bits) : bits_(bits) {}
  [[nodiscard]] constexpr bool contains(int signal) const {
    return signal > 0 && signal < 32 && (bits_ & (1U << static_cast<unsigned>(signal))) != 0;
  }
  [[nodiscard]] constexpr bool empty() const { return bits_ == 0; }
  // The first of the signals that is in the set; 0 for none.
  template <std::size_t N>
  [[nodiscard]] constexpr int firstOf(const std::array<int, N>& signals) const {
    for (const int signal : signals) {
      if (contains(signal)) return signal;
    }
    return 0;
  }

 private:
  std::uint32_t bits_ = 0;
};

class TerminalSignals {
 public:
  // Catches the signals above, except any the program was started with ignored (as nohup
  // does), which stay ignored. Installed before curses starts, so curses leaves them alone.
  TerminalSignals();
  // Puts back what was there before, but for the signals that end the program, whose handler
  // stays: one arriving on the way out must neither kill the program before the terminal is
  // back nor change how it ends.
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
  // that undo the screen's modes), and ends the program at once: with 128 + the signal's
  // number, or by the signal's default action for kSignalsEndingByDefault.
  static void armEmergencyExit(const termios& shellModes, std::string_view resetText);
  static void disarmEmergencyExit();

 private:
  static constexpr int kHandledCount = 3 + kSignalsEndingWithStatus.size() + kSignalsEndingByDefault.size();
  struct Saved {
    int signal = 0;
    struct sigaction previous {};
    bool caught = false;
  };
  std::array<Saved, kHandledCount> saved_{};
};

}  // namespace zarnovik
