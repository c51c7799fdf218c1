// The signals a terminal session answers: the ones that end the program with a status (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT), every other signal whose default action ends a process (SIGUSR1,
// SIGPIPE, SIGALRM and their kind, see kSignalsEndingByDefault, and the real-time signals),
// Ctrl+Z (SIGTSTP), continuing (SIGCONT) and a new window size (SIGWINCH). The handlers only
// note that a signal came; the terminal console looks at the notes at its safe points and acts
// there, outside any handler, so that ending the program can unwind through every destructor
// and the terminal is given back. Only a program that has stopped reaching those points is
// ended from within the handler.
//
// A fault of the program itself (kFaultSignals, and std::terminate, which aborts) cannot wait
// for a safe point: its handler gives the terminal back as the emergency exit does and then
// lets the signal take its default action, so that the exit status and any core dump are the
// fault's own. It runs on a stack of its own, so that an overflowed stack still gets there.
//
// The handlers are installed without SA_RESTART: a signal cuts any wait short (a poll, a sleep),
// so that it is acted on within a frame whatever the program is waiting for.
#pragma once

#include <termios.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <memory>
#include <string_view>

#include "console/program_end.hpp"

namespace zarnovik {

// kHangUpStatus (console/program_end.hpp) is also a terminal's whose hang-up came as no
// signal (input ended, a write failed).
static_assert(kHangUpStatus == 128 + SIGHUP && kInterruptStatus == 128 + SIGINT);

// The signals that end the program with 128 + their number as its exit status.
inline constexpr std::array<int, 4> kSignalsEndingWithStatus{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The other signals below the real-time ones whose default action ends a process (all those
// that are not faults of the program itself). Once the terminal is given back they end the
// process by that action after all, so that the shell and any parent see what the signal does.
inline constexpr std::array<int, 11> kSignalsEndingByDefault{
    SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPOLL, SIGPWR, SIGSTKFLT};

// The signals of a fault of the program's own, which end it at once wherever it is.
inline constexpr std::array<int, 7> kFaultSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

// Whether the signal is one of kSignalsEndingByDefault or a real-time signal (SIGRTMIN to
// SIGRTMAX), whose default action ends a process too.
bool endsByDefault(int signal);

// Thrown by the terminal console, at a safe point, for a signal that endsByDefault. Like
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

// A set of signal numbers 1-64, as they were caught.
class CaughtSignals {
 public:
  constexpr CaughtSignals() = default;
  constexpr explicit CaughtSignals(std::uint64_t bits) : bits_(bits) {}
  [[nodiscard]] static constexpr std::uint64_t bitOf(int signal) {
    return signal > 0 && signal <= 64 ? std::uint64_t{1} << static_cast<unsigned>(signal - 1) : 0;
  }
  [[nodiscard]] constexpr bool contains(int signal) const { return (bits_ & bitOf(signal)) != 0; }
  [[nodiscard]] constexpr bool empty() const { return bits_ == 0; }
  // The first of the signals that is in the set; 0 for none.
  template <std::size_t N>
  [[nodiscard]] constexpr int firstOf(const std::array<int, N>& signals) const {
    for (const int signal : signals) {
      if (contains(signal)) return signal;
    }
    return 0;
  }
  // The lowest signal in the set that endsByDefault; 0 for none.
  [[nodiscard]] int firstEndingByDefault() const;

 private:
  std::uint64_t bits_ = 0;
};

class TerminalSignals {
 public:
  // Catches the signals above, except any the program was started with ignored (as nohup
  // does), which stay ignored.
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
  // then gives the terminal back itself, as far as a handler can (these modes on the input,
  // and the bytes that undo the screen's modes on outputFd, waiting a bounded time for a
  // terminal that does not read), and ends the program at once: with 128 + the signal's
  // number, or by the signal's default action for those that endsByDefault. A fault, or
  // std::terminate, gives the terminal back the same way whenever it is armed. outputFlags:
  // the flags outputFd gets back, where it is the shell's own descriptor made non-blocking;
  // -1 where it is one of the console's own.
  static void armEmergencyExit(const termios& shellModes, std::string_view resetText, int outputFd,
                               int outputFlags = -1);
  static void disarmEmergencyExit();

 private:
  struct Saved {
    struct sigaction previous {};
    bool caught = false;
  };
  std::array<Saved, 65> saved_{};  // by signal number
  std::unique_ptr<char[]> faultStack_;
  stack_t previousStack_{};
  bool hasFaultStack_ = false;
};

}  // namespace zarnovik
