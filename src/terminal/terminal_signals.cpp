#include "terminal/terminal_signals.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace zarnovik {

namespace {

constexpr auto kHandledSignals = [] {
  std::array<int, 3 + kSignalsEndingWithStatus.size() + kSignalsEndingByDefault.size()> all{SIGTSTP, SIGCONT,
                                                                                            SIGWINCH};
  std::copy(kSignalsEndingWithStatus.begin(), kSignalsEndingWithStatus.end(), all.begin() + 3);
  std::copy(kSignalsEndingByDefault.begin(), kSignalsEndingByDefault.end(),
            all.begin() + 3 + kSignalsEndingWithStatus.size());
  return all;
}();

// One bit per signal number. Lock-free, so the handler may touch it.
std::atomic<std::uint32_t> caughtBits{0};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

constexpr std::uint32_t bitOf(int signal) {
  return 1U << static_cast<unsigned>(signal);
}

template <std::size_t N>
constexpr std::uint32_t bitsOf(const std::array<int, N>& signals) {
  std::uint32_t bits = 0;
  for (const int signal : signals) bits |= bitOf(signal);
  return bits;
}
constexpr std::uint32_t kByDefaultBits = bitsOf(kSignalsEndingByDefault);
constexpr std::uint32_t kEndingBits = bitsOf(kSignalsEndingWithStatus) | kByDefaultBits;
static_assert(std::all_of(kHandledSignals.begin(), kHandledSignals.end(),
                          [](int s) { return s > 0 && s < 32; }));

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
  std::array<char, 256> resetText{};
  std::size_t resetLength = 0;
};
EmergencyExit emergency;
std::atomic<bool> emergencyArmed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void noteSignal(int signal) {
  const std::uint32_t before = caughtBits.fetch_or(bitOf(signal), std::memory_order_relaxed);
  const bool secondEnding = (bitOf(signal) & kEndingBits) != 0 && (before & kEndingBits) != 0;
  if (secondEnding && emergencyArmed.load(std::memory_order_acquire)) {
    // Only async-signal-safe calls from here on.
    tcsetattr(STDIN_FILENO, TCSANOW, &emergency.shellModes);
    const ssize_t ignored = write(STDOUT_FILENO, emergency.resetText.data(), emergency.resetLength);
    static_cast<void>(ignored);
    if ((bitOf(signal) & kByDefaultBits) != 0) raiseWithDefaultAction(signal);
    _exit(128 + signal);
  }
}

}  // namespace

int EndedBySignal::endProcess() const {
  raiseWithDefaultAction(signal_);
  return 128 + signal_;
}

TerminalSignals::TerminalSignals() {
  static_assert(kHandledSignals.size() == kHandledCount);
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    Saved& saved = saved_[i];
    saved.signal = kHandledSignals[i];
    if (sigaction(saved.signal, nullptr, &saved.previous) != 0) continue;
    if (saved.previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // Restarting keeps curses' reads and writes whole; the sleeps and polls return early
    // anyway, which is what lets a signal act within a frame.
    action.sa_flags = SA_RESTART;
    saved.caught = sigaction(saved.signal, &action, nullptr) == 0;
  }
}

TerminalSignals::~TerminalSignals() {
  for (const Saved& saved : saved_) {
    // The ending signals keep their handler: the program is on its way out, and a second
    // Ctrl+C arriving now must not kill it by the default action and lose its exit status, nor
    // a SIGPIPE end it before its own signal does.
    const bool ending = (bitOf(saved.signal) & kEndingBits) != 0;
    if (saved.caught && !ending) sigaction(saved.signal, &saved.previous, nullptr);
  }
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

void TerminalSignals::armEmergencyExit(const termios& shellModes, std::string_view resetText) {
  emergency.shellModes = shellModes;
  emergency.resetLength = std::min(resetText.size(), emergency.resetText.size());
  std::copy_n(resetText.begin(), emergency.resetLength, emergency.resetText.begin());
  emergencyArmed.store(true, std::memory_order_release);
}

void TerminalSignals::disarmEmergencyExit() {
  emergencyArmed.store(false, std::memory_order_release);
}

}  // namespace zarnovik
