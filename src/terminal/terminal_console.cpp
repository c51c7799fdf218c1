#include "terminal/terminal_console.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "console/program_end.hpp"
#include "console/random_source.hpp"
#include "terminal/call_deadline.hpp"
#include "terminal/frame_writer.hpp"
#include "terminal/link_gauge.hpp"
#include "terminal/terminal_capabilities.hpp"
#include "terminal/terminal_input.hpp"
#include "terminal/terminal_modes.hpp"
#include "terminal/terminal_output.hpp"
#include "terminal/terminal_signals.hpp"
#include "terminal/terminal_size.hpp"

namespace zarnovik {

namespace {

// How long the way out waits for a terminal that does not read to take the bytes that give
// it back. A terminating signal ends the game within a second whatever the terminal does.
constexpr std::chrono::milliseconds kGiveBackWait{400};
// How long the way out may take in all, reading the answers still due after the bytes above,
// so that none reaches the shell as typed input: behind 9600 baud a frame and the reset take
// well over half of it to cross. A terminal that did not take the bytes in kGiveBackWait is
// not read at all: it will not answer in time.
constexpr std::chrono::milliseconds kWayOutWait{900};
// Frames left undrawn in a row while typed-ahead keys wait: a queue that never empties (a key
// held down faster than the frames) still shows the board a few times a second.
constexpr int kMostFramesHeldForKeys = 8;

void requireTerminal() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    throw TerminalUnavailable(
        "a terminal is needed to play: standard input and output must both be connected to one");
  }
}

std::string terminalType() {
  const char* type = std::getenv("TERM");
  return type == nullptr ? std::string() : std::string(type);
}

// Far longer than a lookup takes (well under a millisecond), short enough not to pass for a hang.
constexpr std::chrono::milliseconds kLookupWait{2000};

// The terminfo lookup, bounded: an entry that never answers (a FIFO, a mount that hangs) holds
// setupterm in its open until the deadline cuts it short. A signal that ends the program,
// Ctrl+C above all, cuts it short too and ends the program as it would at any other moment.
TerminalCapabilities loadCapabilities() {
  const std::string type = terminalType();
  const CallDeadline deadline(kLookupWait);
  try {
    return TerminalCapabilities::load(type);
  } catch (const TerminalUnavailable&) {
    const CaughtSignals caught = TerminalSignals::takeCaught();
    if (const int ending = caught.firstOf(kSignalsEndingWithStatus)) throw ProgramEnd(128 + ending);
    if (const int ending = caught.firstEndingByDefault()) throw EndedBySignal(ending);
    if (CallDeadline::hasPassed()) {
      throw TerminalUnavailable("terminfo did not answer within 2 seconds when looking up " +
                                nameTerminalType(type) + "; check TERMINFO and TERMINFO_DIRS");
    }
    throw;
  }
}

timespec toTimespec(Clock::time_point time) {
  // steady_clock is CLOCK_MONOTONIC, counted from the same origin.
  const auto sinceOrigin =
      std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
  timespec out{};
  out.tv_sec = static_cast<time_t>(sinceOrigin / 1'000'000'000);
  out.tv_nsec = static_cast<long>(sinceOrigin % 1'000'000'000);
  return out;
}

}  // namespace

class TerminalConsole::Session final {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  Session(Session&&) = delete;
  Session& operator=(Session&&) = delete;

  void present(const ScreenBuffer& screen, bool areKeysWaiting);
  void gather(KeyQueue& keys);
  DeviceSize measure();
  void waitForInput(std::chrono::milliseconds limit);
  void sleepUntil(Clock::time_point wakeTime);
  void dropUndrawnFrames();

 private:
  void takeOver();
  void giveBack() noexcept;
  void handleSignals();
  void suspend();
  void adoptTerminalSize();
  void askIfDue(Clock::time_point now);
  void takeAnswers();
  void drainAnswers(Clock::time_point deadline) noexcept;

  // Declared first, so the handlers are there before the terminal is taken over and are put
  // back only after it has been given back.
  TerminalSignals signals_;
  TerminalCapabilities capabilities_;
  TerminalModes modes_{STDIN_FILENO};
  TerminalOutput output_;
  TerminalInput input_{STDIN_FILENO, TerminalInput::escapeDelayFromEnvironment()};
  std::vector<std::string> decoded_;
  LinkGauge gauge_{!capabilities_.answerRequest.empty()};
  ShownTerminal shown_;
  FrameOrder order_ = FrameOrder::TopDown;
  // The next frame goes out at once, neither held behind an answer nor behind waiting keys:
  // it begins a screen the player waits for.
  bool sendsNextFrame_ = false;
  int framesHeldForKeys_ = 0;
  // When the terminal will surely have taken the last enterText.
  Clock::time_point enteredBy_;
  DeviceSize size_ = readTerminalSize(STDOUT_FILENO).value_or(kSmallestPlayableSize);
};

TerminalConsole::Session::Session() : capabilities_(loadCapabilities()) {
  input_.expectAnswersEndingIn(static_cast<std::uint8_t>(capabilities_.answerFinal));
  takeOver();
  TerminalSignals::armEmergencyExit(modes_.shellModes(), capabilities_.resetText(), output_.fd(),
                                    output_.flagsToRestore());
}

TerminalConsole::Session::~Session() {
  TerminalSignals::disarmEmergencyExit();
  giveBack();
}

void TerminalConsole::Session::takeOver() {
  modes_.enter();
  // Sent with the first frame, in its write.
  output_.queue(capabilities_.enterText());
  enteredBy_ = output_.drawnBy();
  shown_ = ShownTerminal{};
  // The first request goes with the modes, ahead of the first frame, so that its answer
  // comes after only a few bytes and tells at once whether the terminal answers.
  askIfDue(Clock::now());
}

void TerminalConsole::Session::askIfDue(Clock::time_point now) {
  if (!gauge_.shouldAsk(now)) return;
  output_.queue(capabilities_.answerRequest);
  gauge_.asked(now, output_.drawnBy());
}

void TerminalConsole::Session::takeAnswers() {
  const Clock::time_point now = Clock::now();
  for (int answers = input_.takeAnswers(); answers > 0; --answers) gauge_.answered(now);
  gauge_.expire(now);
}

// Read and dropped: an answer left unread would reach the shell as if typed.
void TerminalConsole::Session::drainAnswers(Clock::time_point deadline) noexcept {
  std::vector<std::string> dropped;
  try {
    while (true) {
      input_.read(dropped, gauge_.answerDueBy());
      takeAnswers();
      const Clock::time_point until = std::min(deadline, gauge_.answerDueBy());
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
      if (!gauge_.isAnswerDue() || left.count() <= 0) return;
      input_.waitForInput(left);
      dropped.clear();
    }
  } catch (...) {
    // The terminal has gone: nothing is left to reach a shell on it.
  }
}

// After the drop the terminal shows some part of what it was sent, perhaps ending inside a
// sequence; every frame starts with a reset, which ends any such sequence. Where the drop may
// have taken the modes' own bytes as well, they go again.
void TerminalConsole::Session::dropUndrawnFrames() {
  order_ = FrameOrder::BottomRowFirst;
  sendsNextFrame_ = true;
  // Where the terminal answers, no more than a frame is ever on its way: nothing worth the
  // repaint a drop costs.
  if (gauge_.knowsAnswers() || !output_.mayBeDrawing()) return;
  const bool mayHaveDroppedEntry = Clock::now() < enteredBy_;
  output_.discardUndrawn();
  if (mayHaveDroppedEntry) output_.queue(capabilities_.enterText());
  shown_ = ShownTerminal{};
}

// The picture erased first: terminals without an alternate screen would keep it, and tmux,
// putting back the main screen after a resize, pushes every line still written there onto
// the shell's screen. A frame cut short is finished first, or the reset would land inside
// one of its sequences.
void TerminalConsole::Session::giveBack() noexcept {
  const Clock::time_point start = Clock::now();
  output_.sendBefore(capabilities_.resetText(), kGiveBackWait);
  if (Clock::now() - start < kGiveBackWait) drainAnswers(start + kWayOutWait);
  modes_.leave();
}

// A frame skipped here is not lost: the next one is written against what the terminal was
// sent, so it paints the difference between what the terminal shows and the newest frame.
void TerminalConsole::Session::present(const ScreenBuffer& screen, bool areKeysWaiting) {
  handleSignals();
  takeAnswers();
  // The terminal has not yet taken the last frame.
  if (output_.isBlocked() && !output_.flush()) return;
  const Clock::time_point now = Clock::now();
  if (!sendsNextFrame_) {
    // The frames between are not drawn while the link is behind, nor while the turns of
    // typed-ahead keys are still to run.
    if (gauge_.holdsFrames(now)) return;
    if (areKeysWaiting && framesHeldForKeys_ < kMostFramesHeldForKeys) {
      ++framesHeldForKeys_;
      return;
    }
  }
  framesHeldForKeys_ = 0;
  std::string bytes = writeFrame(shown_, screen, size_, capabilities_, order_);
  order_ = FrameOrder::TopDown;
  if (bytes.empty()) return;
  sendsNextFrame_ = false;
  output_.queue(bytes);
  askIfDue(now);
  output_.flush();
}

void TerminalConsole::Session::gather(KeyQueue& keys) {
  handleSignals();
  decoded_.clear();
  // While an answer is due, a sequence cut short may be its start.
  input_.read(decoded_, gauge_.answerDueBy());
  takeAnswers();
  // A full queue drops the rest, as the keyboard buffer does.
  for (std::string& key : decoded_) keys.push(std::move(key));
}

// While a frame waits for the terminal, the sleep is spent handing it over.
void TerminalConsole::Session::sleepUntil(Clock::time_point wakeTime) {
  const timespec deadline = toTimespec(wakeTime);
  while (true) {
    handleSignals();
    if (output_.isBlocked()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(wakeTime - Clock::now());
      if (left.count() <= 0) break;
      output_.waitUntilWritable(left);
      output_.flush();
      continue;
    }
    if (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) != EINTR) break;
  }
  handleSignals();
}

void TerminalConsole::Session::handleSignals() {
  while (true) {
    const CaughtSignals caught = TerminalSignals::takeCaught();
    if (caught.empty()) return;
    if (const int ending = caught.firstOf(kSignalsEndingWithStatus)) throw ProgramEnd(128 + ending);
    if (const int ending = caught.firstEndingByDefault()) throw EndedBySignal(ending);
    if (caught.contains(SIGWINCH)) adoptTerminalSize();
    if (caught.contains(SIGTSTP)) suspend();
    // Stopped by someone else (SIGSTOP): the shell may have changed the modes and the screen.
    if (caught.contains(SIGCONT)) takeOver();
  }
}

void TerminalConsole::Session::suspend() {
  giveBack();
  TerminalSignals::stopProcess();
  // Continued: the window may have changed meanwhile. Taken over at once, so that keys typed
  // before the next frame are not echoed.
  takeOver();
  adoptTerminalSize();
}

void TerminalConsole::Session::adoptTerminalSize() {
  if (const auto size = readTerminalSize(STDOUT_FILENO)) size_ = *size;
  shown_ = ShownTerminal{};
}

// A new size arrives with SIGWINCH, answered here like every other signal.
DeviceSize TerminalConsole::Session::measure() {
  handleSignals();
  return size_;
}

void TerminalConsole::Session::waitForInput(std::chrono::milliseconds limit) {
  input_.waitForInput(limit);
  handleSignals();
}

TerminalConsole::TerminalConsole() {
  requireTerminal();
  session_ = std::make_unique<Session>();
}

TerminalConsole::~TerminalConsole() = default;

void TerminalConsole::presentScreen(const ScreenBuffer& screen) {
  session_->present(screen, hasKeysWaiting());
}

void TerminalConsole::gatherKeys(KeyQueue& keys) {
  session_->gather(keys);
}

DeviceSize TerminalConsole::measureDevice() {
  return session_->measure();
}

void TerminalConsole::waitForInput(std::chrono::milliseconds limit) {
  session_->waitForInput(limit);
}

Clock::time_point TerminalConsole::now() {
  return Clock::now();
}

void TerminalConsole::sleepUntil(Clock::time_point wakeTime) {
  session_->sleepUntil(wakeTime);
}

void TerminalConsole::discardUndrawnOutput() {
  session_->dropUndrawnFrames();
}

std::uint64_t TerminalConsole::clockSeed() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return clockSeedOf(
      static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count()),
      static_cast<std::uint64_t>(getpid()));
}

}  // namespace zarnovik
