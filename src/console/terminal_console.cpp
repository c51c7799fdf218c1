#include "console/terminal_console.hpp"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/color_map.hpp"
#include "console/key_decoder.hpp"
#include "console/program_end.hpp"
#include "console/terminal_signals.hpp"
#include "console/terminal_type.hpp"

namespace zarnovik {

namespace {

// Long enough for the rest of a key's sequence to arrive, well short of a frame, so that
// Esc acts in the frame it was pressed in. The player's ESCDELAY wins.
constexpr int kShortEscapeDelayMs = 25;
// How often the size notice looks at the terminal when no signal wakes it.
constexpr int kNoticePollMs = 100;
// Frames in a row in which input was said to wait but none could be read: the terminal is
// gone, though it says nothing else (about a second).
constexpr int kUnreadableFramesLimit = 30;
constexpr int kHangUpStatus = 128 + SIGHUP;

// In a plain "C" locale curses drops every byte of a non-ASCII key. The game writes only
// ASCII, so reading the keyboard as UTF-8 there costs nothing and keeps such a key one key.
void chooseLocale() {
  std::setlocale(LC_ALL, "");
  if (std::string_view(nl_langinfo(CODESET)) == "ANSI_X3.4-1968") std::setlocale(LC_CTYPE, "C.UTF-8");
}

void requireUsableTerminal() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    throw TerminalUnavailable(
        "a terminal is needed to play: standard input and output must both be connected to one");
  }
  const char* type = std::getenv("TERM");
  if (const auto problem = findTerminalTypeProblem(type == nullptr ? "" : type))
    throw TerminalUnavailable(*problem);
}

// The input that a key curses recognised stands for; nothing for events that are no key.
std::optional<TerminalInput> inputOfKey(int key) {
  switch (key) {
    case KEY_RESIZE:
    case KEY_MOUSE:
      return std::nullopt;
    case KEY_BACKSPACE:
      return TerminalInput::character('\b');
    case KEY_UP:
    case KEY_SR:
      return TerminalInput::key(ExtendedKey::Up);
    case KEY_DOWN:
    case KEY_SF:
      return TerminalInput::key(ExtendedKey::Down);
    case KEY_LEFT:
    case KEY_SLEFT:
      return TerminalInput::key(ExtendedKey::Left);
    case KEY_RIGHT:
    case KEY_SRIGHT:
      return TerminalInput::key(ExtendedKey::Right);
    // The keypad's corners without NumLock are the keys printed on them.
    case KEY_HOME:
    case KEY_SHOME:
    case KEY_A1:
      return TerminalInput::key(ExtendedKey::Home);
    case KEY_END:
    case KEY_SEND:
    case KEY_C1:
      return TerminalInput::key(ExtendedKey::End);
    case KEY_PPAGE:
    case KEY_SPREVIOUS:
    case KEY_A3:
      return TerminalInput::key(ExtendedKey::PageUp);
    case KEY_NPAGE:
    case KEY_SNEXT:
    case KEY_C3:
      return TerminalInput::key(ExtendedKey::PageDown);
    case KEY_IC:
    case KEY_SIC:
      return TerminalInput::key(ExtendedKey::Insert);
    case KEY_DC:
    case KEY_SDC:
      return TerminalInput::key(ExtendedKey::Delete);
    case KEY_B2:
      return TerminalInput::key(ExtendedKey::Center);
    case KEY_BTAB:
      return TerminalInput::key(ExtendedKey::BackTab);
    case KEY_ENTER:
      return TerminalInput::key(ExtendedKey::KeypadEnter);
    default:
      break;
  }
  if (key > KEY_F0 && key <= KEY_F(60)) return TerminalInput::key(functionKeyCode(key - KEY_F0));
  return TerminalInput::key(ExtendedKey::Unknown);
}

// The text split at blanks into lines of at most width characters (longer words are cut).
std::vector<std::string> wrapText(std::string_view text, int width) {
  const auto limit = static_cast<std::size_t>(width < 1 ? 1 : width);
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    at = end + 1;
    while (!word.empty()) {
      const std::size_t room = line.empty() ? limit : limit - std::min(limit, line.size() + 1);
      if (word.size() <= room) {
        if (!line.empty()) line += ' ';
        line += word;
        word = {};
      } else if (line.empty()) {
        lines.emplace_back(word.substr(0, limit));
        word.remove_prefix(limit);
      } else {
        lines.push_back(std::move(line));
        line.clear();
      }
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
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

// One curses screen on standard output and input; endwin and delscreen on the way out.
class CursesScreen {
 public:
  CursesScreen() : screen_(newterm(nullptr, stdout, stdin)) {
    if (screen_ == nullptr) throw TerminalUnavailable("the terminal could not be set up");
    set_term(screen_);
  }
  ~CursesScreen() {
    endwin();
    delscreen(screen_);
  }
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;
  CursesScreen(CursesScreen&&) = delete;
  CursesScreen& operator=(CursesScreen&&) = delete;

 private:
  SCREEN* screen_;
};

}  // namespace

class TerminalConsole::Session {
 public:
  // shellModes: the terminal's modes as the shell left them, before curses changes them.
  explicit Session(const termios& shellModes);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  Session(Session&&) = delete;
  Session& operator=(Session&&) = delete;

  void present(const ScreenBuffer& screen);
  void gather(KeyQueue& keys);
  void sleepUntil(Clock::time_point wakeTime);

 private:
  void setUpColors();
  void handleSignals();
  void suspend();
  void adoptTerminalSize();
  [[nodiscard]] static bool isLargeEnough();
  void waitForRoom();
  void drawSizeNotice();
  void paint(const ScreenBuffer& screen);
  void readInput(KeyQueue* keys);
  void checkInputAlive();

  // Declared first, so the handlers are there before curses starts (curses then installs
  // none of its own) and are put back only after the terminal has been restored.
  TerminalSignals signals_;
  CursesScreen screen_;
  KeyDecoder decoder_;
  std::vector<std::string> decoded_;
  int terminalColors_ = 0;
  bool repaintAll_ = true;
  bool presentedOnce_ = false;
  ScreenBuffer presented_;
  int unreadableFrames_ = 0;
};

TerminalConsole::Session::Session(const termios& shellModes) {
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kShortEscapeDelayMs);
  cbreak();  // not raw: Ctrl+C, Ctrl+Z and Ctrl+\ stay signals
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  curs_set(0);
  setUpColors();
  TerminalSignals::armEmergencyExit(shellModes, findTerminalResetText());
}

// From here on signals wait for the program's end; curses restores the terminal itself.
TerminalConsole::Session::~Session() {
  TerminalSignals::disarmEmergencyExit();
}

void TerminalConsole::Session::setUpColors() {
  if (!has_colors() || start_color() == ERR || COLOR_PAIRS <= 16) return;
  terminalColors_ = COLORS;
  for (short index = 0; index < 16; ++index) {
    const TerminalColor color = mapColor(index, terminalColors_);
    if (color.cursesColor >= 0) init_pair(static_cast<short>(index + 1), color.cursesColor, COLOR_BLACK);
  }
}

void TerminalConsole::Session::present(const ScreenBuffer& screen) {
  handleSignals();
  if (!isLargeEnough()) waitForRoom();
  if (!repaintAll_ && presentedOnce_ && screen.hasSameCells(presented_)) return;
  if (repaintAll_) {
    // After a resize, a notice or a stop nothing of the terminal's old picture may remain.
    werase(stdscr);
    clearok(curscr, TRUE);
    repaintAll_ = false;
  }
  paint(screen);
  wrefresh(stdscr);
  presentedOnce_ = true;
  presented_ = screen;
}

void TerminalConsole::Session::paint(const ScreenBuffer& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      attr_t attributes = A_NORMAL;
      short pair = 0;
      if (terminalColors_ > 0) {
        const TerminalColor color = mapColor(cell.foreground, terminalColors_);
        attributes = color.bold ? A_BOLD : A_NORMAL;
        pair = static_cast<short>(cell.foreground + 1);
      }
      // Control characters would show as two cells (^X); the game writes none.
      const bool printable = cell.character >= 0x20 && cell.character < 0x7F;
      const wchar_t text[2] = {printable ? static_cast<wchar_t>(cell.character) : L'?', L'\0'};
      cchar_t glyph;
      setcchar(&glyph, text, attributes, pair, nullptr);
      // The bottom-right cell is written although curses reports it cannot move past it.
      mvadd_wch(row - 1, column - 1, &glyph);
    }
  }
  // Between frames the cursor rests in the one cell the game never writes: out of the way
  // where it cannot be hidden (vt100), and a mark that a frame has arrived whole.
  wmove(stdscr, kScreenRows - 1, kScreenColumns - 1);
}

void TerminalConsole::Session::gather(KeyQueue& keys) {
  handleSignals();
  readInput(&keys);
}

void TerminalConsole::Session::readInput(KeyQueue* keys) {
  decoded_.clear();
  wint_t value = 0;
  int kind = 0;
  while ((kind = wget_wch(stdscr, &value)) != ERR) {
    if (kind == KEY_CODE_YES) {
      if (const auto input = inputOfKey(static_cast<int>(value))) decoder_.feed(*input, decoded_);
    } else {
      decoder_.feed(TerminalInput::character(static_cast<char32_t>(value)), decoded_);
    }
  }
  decoder_.finish(decoded_);
  // A full queue drops the rest, as the keyboard buffer does.
  if (keys != nullptr) {
    for (std::string& key : decoded_) keys->push(std::move(key));
  }
  checkInputAlive();
}

// Once the terminal has hung up or standard input has ended, curses answers ERR at once on
// every read, and the game would go on forever without a key. Poll tells those apart from
// "no key yet".
void TerminalConsole::Session::checkInputAlive() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) < 0) return;
  if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw ProgramEnd(kHangUpStatus);
  if ((input.revents & POLLIN) == 0) {
    unreadableFrames_ = 0;
    return;
  }
  // Readable, yet curses read nothing: a key that arrived just now, or an end of input.
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0 || ++unreadableFrames_ >= kUnreadableFramesLimit) {
    throw ProgramEnd(kHangUpStatus);
  }
}

void TerminalConsole::Session::sleepUntil(Clock::time_point wakeTime) {
  const timespec deadline = toTimespec(wakeTime);
  while (true) {
    handleSignals();
    if (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) != EINTR) break;
  }
  handleSignals();
}

void TerminalConsole::Session::handleSignals() {
  while (true) {
    const CaughtSignals caught = TerminalSignals::takeCaught();
    if (caught.empty()) return;
    for (const int ending : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      if (caught.contains(ending)) throw ProgramEnd(128 + ending);
    }
    if (caught.contains(SIGWINCH)) adoptTerminalSize();
    if (caught.contains(SIGTSTP)) suspend();
    if (caught.contains(SIGCONT)) {
      // Stopped by someone else (SIGSTOP): the shell may have changed the modes and the screen.
      if (isendwin() == FALSE) reset_prog_mode();
      repaintAll_ = true;
    }
  }
}

void TerminalConsole::Session::suspend() {
  endwin();
  TerminalSignals::stopProcess();
  // Continued: the window may have changed meanwhile. Repaint at once, which also takes the
  // terminal over again, so that keys typed before the next frame are not echoed.
  adoptTerminalSize();
  clearok(curscr, TRUE);
  wrefresh(stdscr);
}

void TerminalConsole::Session::adoptTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  repaintAll_ = true;
}

bool TerminalConsole::Session::isLargeEnough() {
  return LINES >= kScreenRows && COLS >= kScreenColumns;
}

// No frame passes while the terminal is too small: the game stays inside this call, keys
// typed meanwhile are dropped, and signals are still answered.
void TerminalConsole::Session::waitForRoom() {
  repaintAll_ = true;
  while (!isLargeEnough()) {
    if (repaintAll_) {
      drawSizeNotice();
      repaintAll_ = false;
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    poll(&input, 1, kNoticePollMs);
    handleSignals();
    readInput(nullptr);
  }
  repaintAll_ = true;
}

void TerminalConsole::Session::drawSizeNotice() {
  const std::string notice = "Zarnovik needs a terminal of at least " + std::to_string(kScreenColumns) +
                             " x " + std::to_string(kScreenRows) + "; this one is " + std::to_string(COLS) +
                             " x " + std::to_string(LINES) +
                             ". Enlarge it to go on, or press Ctrl+C to quit.";
  werase(stdscr);
  clearok(curscr, TRUE);
  int row = 0;
  for (const std::string& line : wrapText(notice, COLS)) {
    if (row >= LINES) break;
    mvaddnstr(row++, 0, line.c_str(), COLS);
  }
  wrefresh(stdscr);
}

TerminalConsole::TerminalConsole() {
  requireUsableTerminal();
  chooseLocale();
  termios shellModes{};
  tcgetattr(STDIN_FILENO, &shellModes);
  session_ = std::make_unique<Session>(shellModes);
}

TerminalConsole::~TerminalConsole() = default;

void TerminalConsole::presentScreen(const ScreenBuffer& screen) {
  session_->present(screen);
}

void TerminalConsole::gatherKeys(KeyQueue& keys) {
  session_->gather(keys);
}

Clock::time_point TerminalConsole::now() {
  return Clock::now();
}

void TerminalConsole::sleepUntil(Clock::time_point wakeTime) {
  session_->sleepUntil(wakeTime);
}

std::uint64_t TerminalConsole::clockSeed() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
             std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count()) ^
         (static_cast<std::uint64_t>(getpid()) << 40U);
}

}  // namespace zarnovik
