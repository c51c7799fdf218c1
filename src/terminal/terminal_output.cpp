/*
 * Bytes collect in one string, and an offset marks how far write has got, so a partial write
 * resumes where it stopped. Sending appends and then writes until the string is empty or the
 * descriptor would block; the rest waits for a later call. Alongside runs an estimate of when a
 * slow link would have drawn everything.
 */
#include "terminal/terminal_output.hpp"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>

#include "console/program_end.hpp"
#include "terminal/terminal_signals.hpp"

namespace zarnovik {

TerminalOutput::TerminalOutput() {
  if (const char* name = ttyname(STDOUT_FILENO)) {
    fd_ = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ownsFd_ = fd_ >= 0;
  }
  if (!ownsFd_) {
    // O_NONBLOCK belongs to the open file description, which the shell may share, so the old flags
    // are kept for the destructor.
    fd_ = STDOUT_FILENO;
    restoreFlags_ = fcntl(fd_, F_GETFL);
    if (restoreFlags_ >= 0) fcntl(fd_, F_SETFL, restoreFlags_ | O_NONBLOCK);
  }
}

TerminalOutput::~TerminalOutput() {
  if (ownsFd_) {
    close(fd_);
  } else if (restoreFlags_ >= 0) {
    fcntl(fd_, F_SETFL, restoreFlags_);
  }
}

bool TerminalOutput::writePending() {
  while (sentOfPending_ < pending_.size()) {
    const ssize_t written = write(fd_, pending_.data() + sentOfPending_, pending_.size() - sentOfPending_);
    if (written > 0) {
      sentOfPending_ += static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A full terminal is no failure: true comes back with bytes still pending, so callers check
      // pending_ as well.
      blocked_ = true;
      return true;
    } else {
      return false;
    }
  }
  pending_.clear();
  sentOfPending_ = 0;
  blocked_ = false;
  return true;
}

void TerminalOutput::queue(std::string_view bytes) {
  pending_.append(bytes);
  const auto transit =
      std::chrono::duration<double>(static_cast<double>(bytes.size()) / kSlowestLinkBytesPerSecond);
  // Counting starts at the later of now and the previous estimate: 960 bytes queued when idle add
  // one second, and 480 more straight after make it 1.5.
  drawnBy_ = std::max(drawnBy_, std::chrono::steady_clock::now()) +
             std::chrono::duration_cast<std::chrono::steady_clock::duration>(transit);
}

bool TerminalOutput::mayBeDrawing() const {
  return !pending_.empty() || std::chrono::steady_clock::now() < drawnBy_;
}

void TerminalOutput::discardUndrawn() {
  tcflush(fd_, TCOFLUSH);
  pending_.clear();
  sentOfPending_ = 0;
  blocked_ = false;
  drawnBy_ = std::chrono::steady_clock::now();
}

bool TerminalOutput::send(std::string_view bytes) {
  queue(bytes);
  if (!writePending()) throw ProgramEnd(kHangUpStatus);
  return pending_.empty();
}

void TerminalOutput::sendBefore(std::string_view bytes, std::chrono::milliseconds limit) noexcept {
  try {
    pending_.append(bytes);
  } catch (...) {
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (writePending() && !pending_.empty()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Also keeps a negative timeout from poll, which would wait without end.
    if (left.count() <= 0) break;
    waitUntilWritable(left);
  }
  pending_.clear();
  sentOfPending_ = 0;
  blocked_ = false;
}

void TerminalOutput::waitUntilWritable(std::chrono::milliseconds timeout) const {
  pollfd output{fd_, POLLOUT, 0};
  poll(&output, 1, static_cast<int>(timeout.count()));
}

}  // namespace zarnovik
