#include "terminal/terminal_input.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

#include "console/frame_limiter.hpp"
#include "console/program_end.hpp"
#include "terminal/terminal_signals.hpp"

namespace zarnovik {

namespace {

constexpr std::chrono::milliseconds kShortEscapeDelay{25};
// Bytes read in one frame at most: input that never stops (a flood, a runaway paste) must not
// keep the game from its frames. What is left is read in the next frame.
constexpr std::size_t kMaxBytesPerFrame = 4096;

// Whether the terminal has input, and whether it has gone away.
enum class Readiness : std::uint8_t { Nothing, Input, Gone };

Readiness pollInput(int fd, int timeoutMs) {
  pollfd input{fd, POLLIN, 0};
  const int ready = poll(&input, 1, timeoutMs);
  if (ready <= 0) return Readiness::Nothing;
  if ((input.revents & POLLIN) != 0) return Readiness::Input;
  if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return Readiness::Gone;
  return Readiness::Nothing;
}

}  // namespace

std::chrono::milliseconds TerminalInput::escapeDelayFromEnvironment() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return kShortEscapeDelay;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0) return kShortEscapeDelay;
  return std::chrono::milliseconds(std::min(value, 10'000L));
}

// A read that blocks could wait for ever: the terminal discards what was typed when Ctrl+C
// turns into SIGINT, and if that falls between the poll that saw the bytes and the read, with
// the signal already answered, nothing is left to end the read.
TerminalInput::TerminalInput(int fd, std::chrono::milliseconds escapeDelay)
    : fd_(fd),
      escapeDelay_(escapeDelay),
      decoder_(std::max<Clock::duration>(KeyDecoder::kDefaultEscapeWindow, escapeDelay)) {
  if (const char* name = ttyname(fd)) {
    const int own = open(name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (own >= 0) {
      fd_ = own;
      ownsFd_ = true;
    }
  }
}

TerminalInput::~TerminalInput() {
  if (ownsFd_) close(fd_);
}

std::size_t TerminalInput::readWaiting(std::vector<std::string>& keys) {
  std::array<std::uint8_t, 1024> buffer{};
  std::size_t total = 0;
  while (total < kMaxBytesPerFrame) {
    const Readiness readiness = pollInput(fd_, 0);
    if (readiness == Readiness::Gone) throw ProgramEnd(kHangUpStatus);
    if (readiness == Readiness::Nothing) break;
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got == 0) throw ProgramEnd(kHangUpStatus);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) break;
      throw ProgramEnd(kHangUpStatus);
    }
    const Clock::time_point at = Clock::now();
    for (ssize_t i = 0; i < got; ++i) decoder_.feed(buffer[static_cast<std::size_t>(i)], at, keys);
    total += static_cast<std::size_t>(got);
  }
  return total;
}

void TerminalInput::read(std::vector<std::string>& keys, Clock::time_point keepCutUntil) {
  if (readWaiting(keys) >= kMaxBytesPerFrame) return;
  // A sequence begun: its rest is on its way, as long as the escape delay. A read stopped by
  // the limit goes on in the next frame with the sequence it was in.
  auto deadline = Clock::now() + escapeDelay_;
  while (decoder_.isMidSequence() && !decoder_.isKept()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || pollInput(fd_, static_cast<int>(left.count())) != Readiness::Input) break;
    if (readWaiting(keys) > 0) deadline = Clock::now() + escapeDelay_;
  }
  if (decoder_.isMidSequence() && Clock::now() < keepCutUntil) {
    decoder_.keepCut();
    return;
  }
  decoder_.finish(Clock::now(), keys);
}

void TerminalInput::waitForInput(std::chrono::milliseconds timeout) const {
  pollInput(fd_, static_cast<int>(timeout.count()));
}

}  // namespace zarnovik
