// The game in a pseudo-terminal: forkpty, a poll loop that timestamps every chunk of output,
// and libvterm as the screen the chunks are drawn on.
#include "pty_game.hpp"

#include <dirent.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace zarnovik::bench {

namespace {
// The emulator and the pseudo-terminal are both given this size, so the program's cursor moves
// land on the same cells that rowText() reads.
constexpr int kRows = 25;
constexpr int kColumns = 80;
}  // namespace

PtyGame::PtyGame(const std::string& program) {
  terminal_ = vterm_new(kRows, kColumns);
  vterm_set_utf8(terminal_, 1);
  vterm_output_set_callback(terminal_, &PtyGame::answerTerminal, this);
  screen_ = vterm_obtain_screen(terminal_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  // Both times start equal, so lastChunkAt() minus startedAt() is zero until readChunk() takes in
  // the first output.
  startedAt_ = BenchClock::now();
  lastChunkAt_ = startedAt_;
  child_ = forkpty(&master_, nullptr, nullptr, &size);
  if (child_ < 0) throw std::runtime_error("forkpty failed");
  if (child_ == 0) {
    setenv("TERM", "xterm-256color", 1);
    // Curses lets these variables override the window size and the wait after Escape, so values
    // inherited from the caller's shell would change what is measured.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    unsetenv("ESCDELAY");
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and stdio buffers that the
    // child copied from the benchmark.
    _exit(127);
  }
}

PtyGame::~PtyGame() {
  if (child_ > 0) {
    kill(child_, SIGKILL);
    // Reaps the child so that no zombie stays behind; SIGKILL cannot be caught, so the wait ends.
    waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  vterm_free(terminal_);
}

// libvterm calls this while readChunk() feeds it a query from the program; the reply goes back as
// if typed.
void PtyGame::answerTerminal(const char* bytes, std::size_t length, void* user) {
  auto* game = static_cast<PtyGame*>(user);
  if (write(game->master_, bytes, length) < 0) {
    // The program has gone; nothing is waiting for the answer.
  }
}

void PtyGame::send(std::string_view bytes) {
  if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("could not write to the pseudo-terminal");
  }
}

// A timeout, a failed poll and the end of the output all give false.
bool PtyGame::readChunk(std::chrono::milliseconds wait) {
  pollfd pending{master_, POLLIN, 0};
  const int ready = poll(&pending, 1, static_cast<int>(wait.count()));
  if (ready <= 0) return false;
  std::array<char, 65536> buffer{};
  const ssize_t count = read(master_, buffer.data(), buffer.size());
  if (count <= 0) return false;
  // Timed before the emulator draws the chunk, so that drawing is not counted as the program's
  // time.
  lastChunkAt_ = BenchClock::now();
  bytes_ += static_cast<std::size_t>(count);
  vterm_input_write(terminal_, buffer.data(), static_cast<std::size_t>(count));
  return true;
}

bool PtyGame::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = BenchClock::now() + timeout;
  // Checked before any read, so a condition that already holds leaves pending output untouched.
  if (condition()) return true;
  while (BenchClock::now() < deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - BenchClock::now());
    // The cast cuts 0.4 ms down to 0, which would make poll return at once, and a negative wait
    // would block without end; hence at least 1 ms.
    if (readChunk(std::max(left, std::chrono::milliseconds{1})) && condition()) return true;
  }
  return false;
}

void PtyGame::waitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
  const auto deadline = BenchClock::now() + limit;
  // Each chunk restarts the quiet span. The limit is checked only between reads, so 150 ms of
  // quiet under a 2000 ms limit can take about 2150 ms.
  while (BenchClock::now() < deadline && readChunk(quiet)) {
  }
}

std::string PtyGame::rowText(int row) const {
  std::string text;
  for (int column = 0; column < kColumns; ++column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column}, &cell);
    const std::uint32_t character = cell.chars[0];
    // Empty and non-ASCII cells become one space each, so index 0 of the text is always column 1.
    text += character > 0 && character < 128 ? static_cast<char>(character) : ' ';
  }
  return text;
}

bool PtyGame::screenShows(std::string_view text) const {
  for (int row = 1; row <= kRows; ++row) {
    // Rows are searched one by one, so text that wraps onto the next row is not found.
    if (rowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::uint64_t PtyGame::cpuNanoseconds() const {
  // The first field of each thread's schedstat is its time on a CPU in nanoseconds: finer than
  // the clock ticks of /proc/PID/stat, which would round 10 s of idling to whole 10 ms.
  std::uint64_t total = 0;
  const std::string tasks = "/proc/" + std::to_string(child_) + "/task";
  DIR* directory = opendir(tasks.c_str());
  if (directory == nullptr) return 0;
  while (const dirent* entry = readdir(directory)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
    std::uint64_t onCpu = 0;
    // A thread may end between the listing and this read; it then adds nothing.
    if (stat >> onCpu) total += onCpu;
  }
  closedir(directory);
  return total;
}

}  // namespace zarnovik::bench
