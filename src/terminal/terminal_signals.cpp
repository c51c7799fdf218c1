#include "terminal/terminal_signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace zarnovik {

namespace {

// One bit per signal number. Lock-free, so the handler may touch it.
std::atomic<std::uint64_t> caughtBits{0};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

// How long the emergency exit waits in all for a terminal that does not take the reset bytes.
constexpr int kEmergencyWriteMs = 500;
constexpr int kEmergencyPollMs = 50;
// Room for the fault handler's few calls on the stack of its own, with the kernel's frame.
constexpr std::size_t kFaultStackBytes = std::size_t{64} * 1024;

bool endsWithStatus(int signal) {
  return std::find(kSignalsEndingWithStatus.begin(), kSignalsEndingWithStatus.end(), signal) !=
         kSignalsEndingWithStatus.end();
}

bool endsProgram(int signal) {
  return endsWithStatus(signal) || endsByDefault(signal);
}

// Computed when the handlers are installed, read by the handler.
std::uint64_t endingBits = 0;

// The signal's default action, from anywhere, a handler too: only async-signal-safe calls.
void raiseWithDefaultAction(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t onlyThis;
  sigemptyset(&onlyThis);
  sigaddset(&onlyThis, signal);
  // Delivered before the call returns, blocked or not until now (as inside its own handler).
  sigprocmask(SIG_UNBLOCK, &onlyThis, nullptr);
  raise(signal);
}

// What the emergency exit restores; written before it is armed, only read by the handler.
struct EmergencyExit {
  termios shellModes{};
  // Room for a reset that blanks every row by itself, on a type without clear.
  std::array<char, 2048> resetText{};
  std::size_t resetLength = 0;
  int outputFd = STDOUT_FILENO;
  int outputFlags = -1;
};
EmergencyExit emergency;
std::atomic<bool> emergencyArmed{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// Set by the first handler that gives the terminal back, so that a second one (the abort
// after std::terminate has printed its message) does not erase what the first left on the
// shell's screen.
std::atomic<bool> givenBackInHandler{false};
// The terminate handler that was there before: it prints why, then aborts.
std::terminate_handler previousTerminateHandler = nullptr;

// Async-signal-safe: write and poll only, and never longer than kEmergencyWriteMs.
void writeResetText() {
  const char* at = emergency.resetText.data();
  std::size_t left = emergency.resetLength;
  for (int waited = 0; left > 0 && waited < kEmergencyWriteMs;) {
    const ssize_t written = write(emergency.outputFd, at, left);
    if (written > 0) {
      at += written;
      left -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else {
      pollfd output{emergency.outputFd, POLLOUT, 0};
      poll(&output, 1, kEmergencyPollMs);
      waited += kEmergencyPollMs;
    }
  }
}

// The shell's modes and the reset bytes, once, if the terminal is the game's. Async-signal-safe.
void giveBackFromHandler() {
  if (!emergencyArmed.load(std::memory_order_acquire)) return;
  if (givenBackInHandler.exchange(true, std::memory_order_acq_rel)) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &emergency.shellModes);
  writeResetText();
  if (emergency.outputFlags >= 0) fcntl(emergency.outputFd, F_SETFL, emergency.outputFlags);
}

void noteSignal(int signal) {
  const int savedErrno = errno;
  const std::uint64_t bit = CaughtSignals::bitOf(signal);
  const std::uint64_t before = caughtBits.fetch_or(bit, std::memory_order_relaxed);
  const bool secondEnding = (bit & endingBits) != 0 && (before & endingBits) != 0;
  if (secondEnding && emergencyArmed.load(std::memory_order_acquire)) {
    giveBackFromHandler();
    if (endsByDefault(signal)) raiseWithDefaultAction(signal);
    _exit(128 + signal);
  }
  errno = savedErrno;
}

// A fault: the program cannot go on to a safe point. Once the default action is back, a fault
// the processor raised strikes again as the handler returns, and one sent by kill is
// delivered as the mask is lifted; either way the process ends by it.
void endByFault(int signal) {
  giveBackFromHandler();
  raiseWithDefaultAction(signal);
}

// std::terminate: the terminal first, so that the message the previous handler prints (the
// exception's what()) lands on the shell's screen, not on the alternate one the reset erases.
[[noreturn]] void terminateWithTerminalBack() {
  giveBackFromHandler();
  if (previousTerminateHandler != nullptr) previousTerminateHandler();
  std::abort();
}

bool isFault(int signal) {
  return std::find(kFaultSignals.begin(), kFaultSignals.end(), signal) != kFaultSignals.end();
}

constexpr std::array<int, 3> kSessionSignals{SIGTSTP, SIGCONT, SIGWINCH};

}  // namespace

bool endsByDefault(int signal) {
  return (signal >= SIGRTMIN && signal <= SIGRTMAX) ||
         std::find(kSignalsEndingByDefault.begin(), kSignalsEndingByDefault.end(), signal) !=
             kSignalsEndingByDefault.end();
}

int CaughtSignals::firstEndingByDefault() const {
  for (int signal = 1; signal <= 64; ++signal) {
    if (contains(signal) && endsByDefault(signal)) return signal;
  }
  return 0;
}

int EndedBySignal::endProcess() const {
  raiseWithDefaultAction(signal_);
  return 128 + signal_;
}

TerminalSignals::TerminalSignals() {
  faultStack_ = std::make_unique<char[]>(kFaultStackBytes);
  stack_t stack{};
  stack.ss_sp = faultStack_.get();
  stack.ss_size = kFaultStackBytes;
  hasFaultStack_ = sigaltstack(&stack, &previousStack_) == 0;
  std::uint64_t ending = 0;
  for (int signal = 1; signal < static_cast<int>(saved_.size()); ++signal) {
    const bool fault = isFault(signal);
    const bool handled =
        fault || endsProgram(signal) ||
        std::find(kSessionSignals.begin(), kSessionSignals.end(), signal) != kSessionSignals.end();
    if (!handled) continue;
    Saved& saved = saved_[static_cast<std::size_t>(signal)];
    if (sigaction(signal, nullptr, &saved.previous) != 0) continue;
    if (saved.previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = fault ? endByFault : noteSignal;
    sigemptyset(&action.sa_mask);
    // A fault inside the fault handler itself ends the process by the default action.
    action.sa_flags = fault ? static_cast<int>(SA_ONSTACK | SA_RESETHAND) : 0;
    saved.caught = sigaction(signal, &action, nullptr) == 0;
    if (saved.caught && endsProgram(signal)) ending |= CaughtSignals::bitOf(signal);
  }
  endingBits = ending;
  previousTerminateHandler = std::set_terminate(terminateWithTerminalBack);
}

TerminalSignals::~TerminalSignals() {
  std::set_terminate(previousTerminateHandler);
  for (int signal = 1; signal < static_cast<int>(saved_.size()); ++signal) {
    const Saved& saved = saved_[static_cast<std::size_t>(signal)];
    // The ending signals keep their handler: the program is on its way out, and a second
    // Ctrl+C arriving now must not kill it by the default action and lose its exit status, nor
    // a SIGPIPE end it before its own signal does.
    if (saved.caught && !endsProgram(signal)) sigaction(signal, &saved.previous, nullptr);
  }
  // The fault handlers are gone, and with them the last use of their stack.
  if (hasFaultStack_) sigaltstack(&previousStack_, nullptr);
}

CaughtSignals TerminalSignals::takeCaught() {
  return CaughtSignals(caughtBits.exchange(0, std::memory_order_relaxed));
}

void TerminalSignals::stopProcess() {
  struct sigaction stopAction {};
  stopAction.sa_handler = SIG_DFL;
  sigemptyset(&stopAction.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stopAction, &ours);
  sigset_t onlyStop;
  sigemptyset(&onlyStop);
  sigaddset(&onlyStop, SIGTSTP);
  sigset_t previousMask;
  sigprocmask(SIG_UNBLOCK, &onlyStop, &previousMask);
  // Delivered before raise returns: the process stops here until SIGCONT. In an orphaned
  // process group the kernel drops it, and the game simply goes on.
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
}

void TerminalSignals::armEmergencyExit(const termios& shellModes, std::string_view resetText, int outputFd,
                                       int outputFlags) {
  emergency.shellModes = shellModes;
  emergency.resetLength = std::min(resetText.size(), emergency.resetText.size());
  std::copy_n(resetText.begin(), emergency.resetLength, emergency.resetText.begin());
  emergency.outputFd = outputFd;
  emergency.outputFlags = outputFlags;
  emergencyArmed.store(true, std::memory_order_release);
}

void TerminalSignals::disarmEmergencyExit() {
  emergencyArmed.store(false, std::memory_order_release);
  givenBackInHandler.store(false, std::memory_order_release);
}

}  // namespace zarnovik
