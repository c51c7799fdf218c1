// The session's side of the pseudo-terminal: the emulator fed from its master, the shell's
// reports on the job, the job's pipes, and every wait built on taking them in.
#include "driver/terminal_session.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "driver/job_shell.hpp"

// Runs a program as the job of a small shell on a pseudo-terminal and feeds what it prints to an
// emulated screen, optionally through a simulated slow or distant link. State moves forward only
// when pump runs: it delivers due answers, reads the terminal and the pipes, then takes in the
// shell's reports. Bytes reach showOutput either directly or through the relay_ queue, and what
// the emulator sends back goes through sendFromEmulator to the master. The waits repeat pump and a
// short sleep or poll until their condition holds or time runs out.
extern char** environ;

namespace zarnovik::driver {

namespace {

// Reads errno, so it has to be called straight after the call that failed.
void throwSystemError(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Takes a whole NAME=value entry. Every LC_ name counts, because a locale variable such as LC_ALL
// would win over the LANG set for the job.
bool isReplacedVariable(std::string_view entry) {
  // A player's ZARNOVIK_SPEECH=1 would have every test speak.
  static constexpr std::array<std::string_view, 7> kNames{
      "TERM", "LINES", "COLUMNS", "ESCDELAY", "LANG", "ZARNOVIK_SPEECH", "SPEECHD_ADDRESS"};
  const std::string_view name = entry.substr(0, entry.find('='));
  return name.starts_with("LC_") || std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

// Later sources win: the inherited environment, then LANG and the setup's terminal type, then the
// setup's own variables. With a term of xterm and TERM=vt100 among the variables, the job gets
// vt100 alone. With neither, it gets no TERM at all, since the inherited one is dropped.
std::vector<std::string> buildEnvironment(const TerminalSetup& setup) {
  std::vector<std::pair<std::string, std::string>> extra{{"LANG", "C.UTF-8"}};
  if (setup.term) extra.emplace_back("TERM", *setup.term);
  for (const auto& variable : setup.environment) {
    // Keeps each name once in the list, so that the last value given for it is the one that
    // counts.
    std::erase_if(extra, [&](const auto& known) { return known.first == variable.first; });
    extra.push_back(variable);
  }
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const bool overridden = std::any_of(extra.begin(), extra.end(), [&](const auto& variable) {
      return text.substr(0, text.find('=')) == variable.first;
    });
    if (!isReplacedVariable(text) && !overridden) entries.emplace_back(text);
  }
  for (const auto& [name, value] : extra) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers lead into the strings' own buffers, so the vector must outlive them and stay
// unchanged. The null at the end is how exec finds the end of the list.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

const std::string& gameBinaryPath() {
  static const std::string path = ZARNOVIK_GAME_BINARY;
  return path;
}

// The same number is an exit status or a signal number, depending on how the job ended.
std::string ExitStatus::describe() const {
  return exited ? "exited with status " + std::to_string(code) : "killed by signal " + std::to_string(code);
}

TerminalSession::TerminalSession(TerminalSetup setup)
    : screen_(setup.rows, setup.columns, [this](std::string_view bytes) { sendFromEmulator(bytes); }) {
  answerKind_ = setup.answers;
  linkBytesPerSecond_ = setup.linkBytesPerSecond;
  linkKind_ = setup.linkKind;
  // Half the round trip is charged in each direction: with 100 ms, an answer leaves 50 ms late,
  // and relayed output is shown 50 ms late.
  oneWay_ = setup.linkRoundTrip / 2;
  linkCreditAt_ = Clock::now();
  try {
    start(setup);
  } catch (...) {
    // A constructor that throws gets no destructor call, so whatever start had opened or forked is
    // given back here.
    release();
    throw;
  }
}

// Everything the child needs is opened and laid out before the fork; afterwards the parent drops
// the job's ends and waits for the shell's first report.
void TerminalSession::start(const TerminalSetup& setup) {
  keepStandardStreamsOpen();
  masterFd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (masterFd_ < 0 || grantpt(masterFd_) != 0 || unlockpt(masterFd_) != 0) throwSystemError("posix_openpt");
  winsize size{};
  size.ws_row = static_cast<unsigned short>(setup.rows);
  size.ws_col = static_cast<unsigned short>(setup.columns);
  ioctl(masterFd_, TIOCSWINSZ, &size);
  // The session keeps this descriptor until release: the terminal modes, the unread input count
  // and the flow control are all reached through it.
  slaveFd_ = open(ptsname(masterFd_), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slaveFd_ < 0) throwSystemError("opening the pseudo-terminal");

  std::array<int, 2> reports{};
  if (pipe2(reports.data(), O_CLOEXEC) != 0) throwSystemError("pipe");
  reportFd_ = reports[0];

  LaunchPlan plan;
  plan.slaveFd = slaveFd_;
  plan.reportFd = reports[1];
  plan.forwardHangUp = setup.shellForwardsHangUp;
  std::vector<int> childEnds;
  // The job's end of each stream; the harness keeps the other end of a pipe.
  const auto streamFd = [&](Stream stream, bool jobReads, int& harnessEnd) {
    // Not added to childEnds, because the parent closes those after the fork and still needs the
    // slave itself.
    if (stream == Stream::Terminal) return slaveFd_;
    if (stream == Stream::DevNull) {
      const int fd = open("/dev/null", O_RDWR | O_CLOEXEC);
      childEnds.push_back(fd);
      return fd;
    }
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) throwSystemError("pipe");
    const int jobEnd = jobReads ? ends[0] : ends[1];
    harnessEnd = jobReads ? ends[1] : ends[0];
    childEnds.push_back(jobEnd);
    return jobEnd;
  };
  // A pipe on input stays open and empty.
  plan.streams[0] = streamFd(setup.input, true, inputPipeFd_);
  plan.streams[1] = streamFd(setup.output, false, outputPipe_.fd);
  plan.streams[2] = streamFd(setup.errors, false, errorPipe_.fd);
  plan.closeInShell = childEnds;

  std::vector<std::string> arguments{setup.program};
  arguments.insert(arguments.end(), setup.arguments.begin(), setup.arguments.end());
  std::vector<std::string> environment = buildEnvironment(setup);
  // The plan holds bare pointers into these local vectors, so they must stay unchanged until the
  // fork has copied them into the child.
  const std::vector<char*> argumentPointers = pointersTo(arguments);
  const std::vector<char*> environmentPointers = pointersTo(environment);
  plan.program = setup.program.c_str();
  plan.arguments = argumentPointers.data();
  plan.environment = environmentPointers.data();

  startedAt_ = Clock::now();
  shellId_ = fork();
  if (shellId_ < 0) throwSystemError("fork");
  if (shellId_ == 0) runShell(plan);
  // A pipe reports its end only when every write end is closed. If the parent kept its copies,
  // readPipe would never see the end and waitForExit would use up its whole extra wait.
  close(reports[1]);
  for (const int fd : childEnds) close(fd);
  // The read loops run until a read would block, so these must not block. The job's own ends are
  // separate open files and keep their blocking mode. The input pipe is left out because nothing
  // is written to it.
  for (const int fd : {masterFd_, reportFd_, outputPipe_.fd, errorPipe_.fd}) {
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  if (!waitUntil([this] { return programId_ > 0 || exitStatus_.has_value(); })) {
    throw std::runtime_error("the shell in the pseudo-terminal did not start its job");
  }
}

TerminalSession::~TerminalSession() {
  release();
}

// Runs once, from the destructor or from a failed constructor. The kills come before waitpid,
// which blocks until the shell is gone. Once the exit is known nothing is signalled, as the
// process number may belong to another by then.
void TerminalSession::release() {
  if (!exitStatus_ && programId_ > 0) {
    // The group first, for the program's children, then the program itself in case it does not
    // lead a group of that number.
    kill(-programId_, SIGKILL);
    kill(programId_, SIGKILL);
  }
  if (shellId_ > 0) {
    if (!exitStatus_) kill(shellId_, SIGKILL);
    waitpid(shellId_, nullptr, 0);
  }
  for (const int fd : {masterFd_, slaveFd_, reportFd_, inputPipeFd_, outputPipe_.fd, errorPipe_.fd}) {
    if (fd >= 0) close(fd);
  }
}

void TerminalSession::sendBytes(std::string_view bytes) {
  // Behind answers still on their way, as keys typed after them come over the same link.
  if (!answers_.empty()) {
    // Takes the due time of the last queued answer, so the bytes go out directly after it and not
    // before.
    answers_.push_back({answers_.back().dueAt, std::string(bytes)});
    return;
  }
  writeToTerminal(bytes);
}

void TerminalSession::pressKey(VTermKey key, VTermModifier modifiers) {
  // Takes in the program's latest output first, because modes it has set can change what a key
  // sends, as application cursor keys do for the arrows.
  pump();
  // Marks what the emulator sends meanwhile as keys, which sendFromEmulator passes on even in a
  // session that never answers.
  isTyping_ = true;
  screen_.pressKey(key, modifiers);
  isTyping_ = false;
}

void TerminalSession::typeCharacter(char32_t character, VTermModifier modifiers) {
  pump();
  isTyping_ = true;
  screen_.typeCharacter(character, modifiers);
  isTyping_ = false;
}

// Separates typed keys from the emulator's own answers to queries. Only answers are dropped or
// cut: a five-byte answer cut after its first byte goes out as one byte and then, after
// kAnswerCut, the other four.
void TerminalSession::sendFromEmulator(std::string_view bytes) {
  if (!isTyping_ && answerKind_ == Answers::Never) return;
  if (!isTyping_ && answerKind_ == Answers::CutAfterEsc && bytes.size() > 1) {
    sendBack(bytes.substr(0, 1), Clock::duration::zero());
    sendBack(bytes.substr(1), kAnswerCut);
    return;
  }
  sendBack(bytes, Clock::duration::zero());
}

void TerminalSession::sendBack(std::string_view bytes, Clock::duration later) {
  if (oneWay_ + later <= Clock::duration::zero()) {
    writeToTerminal(bytes);
    return;
  }
  // In order, as over one connection: a piece held longer holds up what follows it.
  answers_.push_back({Clock::now() + oneWay_ + later, std::string(bytes)});
}

// Stops the program, queues the bytes, lets it go on and waits for the input queue to empty. Each
// of the four waits gets the full timeout, so the whole call can take up to four times as long.
bool TerminalSession::sendBytesAndWaitUntilRead(std::string_view bytes, std::chrono::milliseconds timeout) {
  // Held stopped, the program cannot take the bytes before the kernel has queued them all,
  // so "nothing unread" afterwards really means "read".
  sendSignal(SIGSTOP);
  if (!waitUntilStopped(timeout)) return false;
  writeToTerminal(bytes);
  // At least, not exactly, as many bytes: earlier input may still be unread.
  const bool queued = waitUntil([&] { return unreadInput() >= static_cast<int>(bytes.size()); }, timeout);
  // Sent before the result is looked at, so that a failure to queue does not leave the program
  // stopped.
  sendSignal(SIGCONT);
  if (!queued || !waitUntilRunning(timeout)) return false;
  return waitUntil([&] { return unreadInput() == 0; }, timeout);
}

// Keeps going through short writes until everything is in. Any error other than a full terminal or
// an interruption drops the rest silently, as does a closed master.
void TerminalSession::writeToTerminal(std::string_view bytes) {
  if (masterFd_ < 0) return;
  while (!bytes.empty()) {
    const ssize_t written = write(masterFd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
      // The program is not reading: take in its output meanwhile, so that it is not stuck
      // writing either.
      readTerminal();
      pollfd writable{masterFd_, POLLOUT, 0};
      poll(&writable, 1, 10);
    } else {
      return;
    }
  }
}

// A credit that grows with time and is spent by the caller on the bytes it really took. At 10000
// bytes a second, 2 ms earn 20 bytes, and idling never saves more than 41. The extra 1.0 in the
// cap lets a very slow link reach a whole byte: at 100 a second, 4 ms are worth only 0.4. The
// fraction cut off on return stays in the credit.
std::size_t TerminalSession::takeLinkAllowance() {
  constexpr std::size_t kUnlimited = 65536;
  if (linkBytesPerSecond_ <= 0.0) return kUnlimited;
  // A link stores nothing up while idle beyond a few milliseconds' worth.
  constexpr double kLinkBufferSeconds = 0.004;
  const Clock::time_point now = Clock::now();
  linkCredit_ =
      std::min(linkCredit_ + linkBytesPerSecond_ * std::chrono::duration<double>(now - linkCreditAt_).count(),
               1.0 + linkBytesPerSecond_ * kLinkBufferSeconds);
  linkCreditAt_ = now;
  return static_cast<std::size_t>(linkCredit_);
}

void TerminalSession::readTerminal() {
  // Before any read, so that bytes still in the kernel are dated when first seen and not when a
  // slow link lets them through.
  noteWrites();
  if (linkKind_ == LinkKind::Relayed) {
    relayOutput();
    return;
  }
  if (masterFd_ < 0) return;
  std::array<char, 65536> buffer{};
  while (true) {
    const std::size_t allowance = std::min(takeLinkAllowance(), buffer.size());
    // What the link does not allow yet stays in the kernel's buffer, so a program writing faster
    // than the link is held up when that fills.
    if (allowance == 0) return;
    const ssize_t count = read(masterFd_, buffer.data(), allowance);
    if (count > 0) {
      const auto length = static_cast<std::size_t>(count);
      if (linkBytesPerSecond_ > 0.0) linkCredit_ -= static_cast<double>(length);
      showOutput(std::string_view(buffer.data(), length));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    return;  // EAGAIN: nothing more now; EIO: the other side is gone
  }
}

void TerminalSession::showOutput(std::string_view bytes) {
  received_.append(bytes);
  // Each chunk is recorded by the offset where it ends: chunks of 100 and 50 bytes give 100 and
  // 150.
  chunks_.push_back({Clock::now(), received_.size()});
  screen_.write(bytes);
  sequence_.take(bytes);
}

// Unlike the direct path, empties the terminal at once, so the link's rate does not hold the
// program up. The pieces then wait in relay_ for their due time and are shown at the link's rate.
// Pieces already relayed still arrive after a hang-up.
void TerminalSession::relayOutput() {
  std::array<char, 65536> buffer{};
  while (masterFd_ >= 0) {
    const ssize_t count = read(masterFd_, buffer.data(), buffer.size());
    if (count > 0) {
      relay_.push_back({Clock::now() + oneWay_, std::string(buffer.data(), static_cast<std::size_t>(count))});
      relayedBytes_ += static_cast<std::size_t>(count);
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    break;
  }
  noteWrites();
  while (!relay_.empty() && relay_.front().dueAt <= Clock::now()) {
    const std::size_t allowance = takeLinkAllowance();
    if (allowance == 0) return;
    Relayed& front = relay_.front();
    const std::size_t length = std::min(allowance, front.bytes.size());
    const std::string piece = front.bytes.substr(0, length);
    front.bytes.erase(0, length);
    // relayedBytes_ must stay the sum of what relay_ holds, as noteWrites counts from it. A
    // 500-byte piece with an allowance of 41 stays at the front with 459 left.
    relayedBytes_ -= length;
    if (front.bytes.empty()) relay_.pop_front();
    if (linkBytesPerSecond_ > 0.0) linkCredit_ -= static_cast<double>(length);
    showOutput(piece);
  }
}

void TerminalSession::deliverAnswers() {
  while (!answers_.empty() && answers_.front().dueAt <= Clock::now()) {
    const std::string bytes = std::move(answers_.front().bytes);
    // Off the queue before it is written, because writeToTerminal may read more output, and the
    // emulator's answers to that may join the queue.
    answers_.pop_front();
    writeToTerminal(bytes);
  }
}

// Works out how much the program has written so far: with 1000 bytes shown, 200 in the relay and
// 50 in the kernel, 1250. The time recorded is when the growth was noticed, so the write itself
// may be slightly earlier.
void TerminalSession::noteWrites() {
  int waiting = 0;
  if (masterFd_ < 0 || ioctl(masterFd_, FIONREAD, &waiting) != 0) waiting = 0;
  const std::size_t inFlight = relayedBytes_ + static_cast<std::size_t>(std::max(waiting, 0));
  const std::size_t written = received_.size() + inFlight;
  mostInFlight_ = std::max(mostInFlight_, inFlight);
  // Added only when the total has grown, so the ends strictly rise, which the binary search in
  // writtenAt needs.
  if (writes_.empty() || writes_.back().end < written) writes_.push_back({Clock::now(), written});
}

// Finds the first record that ends beyond the offset. With ends at 100 and 150, byte 99 belongs to
// the first and byte 100 to the second. An offset past the last record gets the time of the last
// chunk shown.
Clock::time_point TerminalSession::writtenAt(std::size_t offset) const {
  const auto found =
      std::upper_bound(writes_.begin(), writes_.end(), offset,
                       [](std::size_t at, const OutputChunk& write) { return at < write.end; });
  return found == writes_.end() ? lastChunkAt() : found->arrivedAt;
}

// Reads whole fixed-size records until none is left. The value is a process number in a Started
// report and a wait status in an Ended one.
void TerminalSession::readReports() {
  if (reportFd_ < 0) return;
  JobReport report;
  while (true) {
    const ssize_t count = read(reportFd_, &report, sizeof report);
    if (count < 0 && errno == EINTR) continue;
    if (count != static_cast<ssize_t>(sizeof report)) {
      if (count == 0) {
        // The shell's end is closed. A descriptor left in the poll set would now wake every wait
        // at once.
        close(reportFd_);
        reportFd_ = -1;
      }
      return;
    }
    switch (report.kind) {
      case JobReport::Started:
        programId_ = report.value;
        break;
      case JobReport::Stopped:
        stopped_ = true;
        break;
      case JobReport::Continued:
        stopped_ = false;
        break;
      case JobReport::Ended: {
        const int status = report.value;
        // A job killed while stopped must not go on counting as stopped, or waitUntilRunning would
        // never succeed.
        stopped_ = false;
        exitStatus_ =
            WIFEXITED(status) ? ExitStatus{true, WEXITSTATUS(status)} : ExitStatus{false, WTERMSIG(status)};
        // Collects the shell, blocking until it ends. The -1 then keeps release from signalling or
        // waiting for it again.
        waitpid(shellId_, nullptr, 0);
        shellId_ = -1;
        break;
      }
      default:
        break;
    }
  }
}

void TerminalSession::readPipe(PipeReader& pipe) {
  if (pipe.fd < 0) return;
  std::array<char, 4096> buffer{};
  while (true) {
    const ssize_t count = read(pipe.fd, buffer.data(), buffer.size());
    if (count > 0) {
      pipe.text.append(buffer.data(), static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count == 0) {
      // The -1 tells waitForExit that the stream is complete and takes the descriptor out of the
      // poll.
      close(pipe.fd);
      pipe.fd = -1;
    }
    return;
  }
}

void TerminalSession::pump() {
  deliverAnswers();
  // Reports last: output written before an exit is in by the time the exit is known.
  readTerminal();
  readPipe(outputPipe_);
  readPipe(errorPipe_);
  readReports();
  // Once more, for output that arrived between the first read and the report of the exit.
  readTerminal();
}

void TerminalSession::waitForActivity(std::chrono::milliseconds timeout) {
  // Behind a slow link the output is readable long before the link lets it through.
  if (linkBytesPerSecond_ > 0.0 || !relay_.empty() || !answers_.empty()) {
    // Polling would return at once on bytes the link is still holding back, and it knows nothing
    // of due times, so a short sleep takes its place.
    std::this_thread::sleep_for(std::min(timeout, std::chrono::milliseconds(2)));
    return;
  }
  std::vector<pollfd> watched;
  for (const int fd : {masterFd_, reportFd_, outputPipe_.fd, errorPipe_.fd}) {
    if (fd >= 0) watched.push_back({fd, POLLIN, 0});
  }
  if (watched.empty()) {
    std::this_thread::sleep_for(timeout);
    return;
  }
  poll(watched.data(), watched.size(), static_cast<int>(timeout.count()));
}

// Tests the condition after each pump and before the clock, so even a zero timeout gives it one
// chance.
bool TerminalSession::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (true) {
    pump();
    if (condition()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left <= 0ms) return false;
    // Short slices: conditions on the process (stopped, input read) change without output.
    waitForActivity(std::min(left, 20ms));
  }
}

// Rows and columns count from 1, and a column is a character, not a byte. In "żab" column 3 is
// byte 3, as ż takes two bytes. A column past the end stops at the line's length, where only an
// empty text matches.
bool TerminalSession::waitForText(int row, int column, std::string_view text,
                                  std::chrono::milliseconds timeout) {
  return waitUntil(
      [&] {
        if (row < 1 || row > rows()) return false;
        const std::string line = rowText(row);
        std::size_t at = 0;  // the byte where the column starts
        for (int c = 1; c < column && at < line.size(); ++c) {
          do ++at;
          while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80);
        }
        return line.compare(at, text.size(), text) == 0;
      },
      timeout);
}

std::optional<ExitStatus> TerminalSession::waitForExit(std::chrono::milliseconds timeout) {
  if (!waitUntil([this] { return exitStatus_.has_value(); }, timeout)) return std::nullopt;
  // The job's pipes close with it; take in the last of them.
  waitUntil([this] { return outputPipe_.fd < 0 && errorPipe_.fd < 0; }, 2s);
  pump();
  return exitStatus_;
}

// The quiet time counts from the call or the last output, whichever is later, so silence before
// the call does not help. With 50 ms asked for and output 30 ms after the call, it returns at 80
// ms. Reaching the limit returns just the same.
void TerminalSession::waitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  const auto calledAt = Clock::now();
  while (true) {
    pump();
    const auto now = Clock::now();
    const auto quietUntil = std::max(calledAt, lastChunkAt()) + quiet;
    if (now >= quietUntil || now >= deadline) return;
    // Rounded up: the last fraction of a millisecond would otherwise become a zero wait and a busy
    // loop.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(std::min(quietUntil, deadline) - now);
    waitForActivity(std::max(left, 1ms));
  }
}

bool TerminalSession::waitUntilStopped(std::chrono::milliseconds timeout) {
  return waitUntil([this] { return stopped_; }, timeout);
}

bool TerminalSession::waitUntilRunning(std::chrono::milliseconds timeout) {
  // Also true once the job has ended, since that report clears the flag.
  return waitUntil([this] { return !stopped_; }, timeout);
}

void TerminalSession::resize(int rows, int columns) {
  // Output that has already arrived is drawn at the old size. The emulator is resized before the
  // kernel is told, because the new size signals the program, and its redraw must meet a screen of
  // that size.
  pump();
  screen_.resize(rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (masterFd_ >= 0) ioctl(masterFd_, TIOCSWINSZ, &size);
}

void TerminalSession::setLinkRate(double bytesPerSecond) {
  // Takes in what the old rate has earned. The credit then starts from nothing, so none of it
  // carries over to the new rate.
  pump();
  linkBytesPerSecond_ = bytesPerSecond;
  linkCredit_ = 0.0;
  linkCreditAt_ = Clock::now();
}

void TerminalSession::sendSignal(int signal) {
  // Reaches the program alone, not its group, and only while its process number is known to be its
  // own.
  if (programId_ > 0 && !exitStatus_) kill(programId_, signal);
}

void TerminalSession::hangUp() {
  // Output not yet read is lost when the master closes, so it is taken in first. The -1 then turns
  // later reads and writes into no-ops.
  pump();
  if (masterFd_ >= 0) close(masterFd_);
  masterFd_ = -1;
}

void TerminalSession::holdOutput(bool held) {
  pump();
  // Suspends the terminal's output as Ctrl+S would, so the program's writes wait until it is
  // released.
  if (slaveFd_ >= 0) tcflow(slaveFd_, held ? TCOOFF : TCOON);
}

termios TerminalSession::terminalModes() const {
  termios modes{};
  tcgetattr(slaveFd_, &modes);
  return modes;
}

void TerminalSession::setTerminalModes(const termios& modes) {
  tcsetattr(slaveFd_, TCSANOW, &modes);
}

// Written to the slave, so the bytes pass through the terminal's output processing and come back
// through the master like the program's own.
void TerminalSession::writeAsTheShell(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(slaveFd_, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The flag belongs to the open file, not to the descriptor, so a change the job makes on a stream
// inherited from this one shows here.
bool TerminalSession::isTerminalNonBlocking() const {
  return (fcntl(slaveFd_, F_GETFL) & O_NONBLOCK) != 0;
}

// Asks whether the screen shows a finished write, without pumping. A chunk that ends in ESC [ 3
// never counts as settled, however long the silence. A master that is closed or cannot be asked
// counts as having nothing waiting.
bool TerminalSession::hasSettled() const {
  if (Clock::now() - lastChunkAt() < kSettleTime || sequence_.isInsideSequence() || !relay_.empty())
    return false;
  int waiting = 0;
  return masterFd_ < 0 || ioctl(masterFd_, FIONREAD, &waiting) != 0 || waiting == 0;
}

Clock::time_point TerminalSession::lastChunkAt() const {
  return chunks_.empty() ? startedAt_ : chunks_.back().arrivedAt;
}

// Adds up the threads that exist now, so the time of one that has ended drops out of the total.
// Zero also stands for a program that is not running or cannot be read.
std::uint64_t TerminalSession::cpuNanoseconds() const {
  // The first field of each thread's schedstat is its time on a CPU in nanoseconds: finer than
  // the clock ticks of /proc/PID/stat, which would round 10 s of idling to whole 10 ms.
  if (programId_ <= 0) return 0;
  std::uint64_t total = 0;
  const std::string tasks = "/proc/" + std::to_string(programId_) + "/task";
  DIR* directory = opendir(tasks.c_str());
  if (directory == nullptr) return 0;
  while (const dirent* entry = readdir(directory)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
    std::uint64_t onCpu = 0;
    // A thread may end between the listing and the read; it then adds nothing.
    if (stat >> onCpu) total += onCpu;
  }
  closedir(directory);
  return total;
}

int TerminalSession::unreadInput() const {
  int count = 0;
  // A failure gives -1, so that it cannot pass for an empty queue.
  if (ioctl(slaveFd_, TIOCINQ, &count) != 0) return -1;
  return count;
}

std::string TerminalSession::takeWaitingInput() {
  termios modes{};
  if (tcgetattr(slaveFd_, &modes) != 0) return {};
  // Read as raw input and at once, without touching the descriptor's flags, which the shell
  // shares.
  termios raw = modes;
  // In canonical mode a read hands over only finished lines. With that off and both limits at
  // zero, it returns whatever is there, and 0 at once when there is nothing, which ends the loop.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(slaveFd_, TCSANOW, &raw);
  std::string waiting;
  std::array<char, 1024> buffer{};
  while (true) {
    const ssize_t count = read(slaveFd_, buffer.data(), buffer.size());
    if (count > 0) {
      waiting.append(buffer.data(), static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    break;
  }
  // Puts the job's own modes back, as the job shares this terminal.
  tcsetattr(slaveFd_, TCSANOW, &modes);
  return waiting;
}

}  // namespace zarnovik::driver
