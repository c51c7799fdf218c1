#include "terminal/terminal_console.hpp"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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

#include "console/program_end.hpp"
#include "terminal/curses_keys.hpp"
#include "terminal/curses_screen.hpp"
#include "terminal/key_decoder.hpp"
#include "terminal/row_shifts.hpp"
#include "terminal/shown_cells.hpp"
#include "terminal/size_notice.hpp"
#include "terminal/terminal_capabilities.hpp"
#include "terminal/terminal_colors.hpp"
#include "terminal/terminal_signals.hpp"
#include "terminal/terminal_size.hpp"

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
// Bytes and keys read in one frame at most: input that never stops (a flood, a runaway
// paste) must not keep the game from its frames. What is left is read in the next frame.
constexpr int kMaxReadsPerFrame = 4096;
constexpr int kHangUpStatus = 128 + SIGHUP;
// The look of blanks that curses clears to, and of the first blank of a frame: that of the
// walls, the player and the status texts (white), the cells blanks stand beside most often.
constexpr int kBlankColor = 15;
// Unchanged cells between two changed ones in a row that curses is taken to rewrite rather
// than move the cursor past (a cursor move costs about as many bytes). Counting a few too
// many at worst has curses write a blank it could have skipped.
constexpr int kRewrittenGap = 8;
constexpr std::string_view kEscKey = "\x1b";

// The keys are read as bytes and decoded by the key decoder, whatever the locale. Output is
// another matter: in a plain "C" locale curses sends runs of one character as terminfo's
// "repeat" (rep), which many terminals that call themselves xterm ignore, losing the run.
// The game writes only ASCII, so a UTF-8 character type there costs nothing.
void chooseLocale() {
  std::setlocale(LC_ALL, "");
  if (std::string_view(nl_langinfo(CODESET)) == "ANSI_X3.4-1968") std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The emergency exit's reset, asked of terminfo before curses starts, which would otherwise
// take the lookup's screen size for its own.
std::string requireUsableTerminal() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    throw TerminalUnavailable(
        "a terminal is needed to play: standard input and output must both be connected to one");
  }
  const char* type = std::getenv("TERM");
  return TerminalCapabilities::load(type == nullptr ? "" : type).resetText();
}

// Curses takes the palette numbers, also on a direct-colour terminal.
ColorDepth paletteDepth(int colors) { return findColorDepth(std::min(colors, 256), false); }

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

class TerminalConsole::Session {
 public:
  // shellModes: the terminal's modes as the shell left them, before curses changes them.
  Session(const termios& shellModes, const std::string& resetText);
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
  [[nodiscard]] bool isClearCheaper(const ScreenBuffer& screen) const;
  void paint(const ScreenBuffer& screen, bool clearing);
  void paintRow(const ScreenBuffer& screen, int row);
  static void parkCursor();
  // A cell as curses holds it: the only attribute the game uses is bold.
  struct Look {
    wchar_t character = L' ';
    attr_t attributes = A_NORMAL;
    short pair = 0;
    friend bool operator==(const Look&, const Look&) = default;
  };
  [[nodiscard]] Look lookOf(const Cell& cell) const;
  [[nodiscard]] static Look lookOf(const cchar_t& glyph);
  [[nodiscard]] bool isShownAs(const Cell& cell, const Look& shown) const;
  [[nodiscard]] static cchar_t glyphOf(const Look& look);
  // Reads what waits into decoded_, and hands it to keys unless that is null.
  void readInput(KeyQueue* keys);
  void checkInputAlive(bool readSomething);

  // Declared first, so the handlers are there before curses starts (curses then installs
  // none of its own) and are put back only after the terminal has been restored.
  TerminalSignals signals_;
  CursesScreen screen_;
  KeyDecoder decoder_;
  std::vector<std::string> decoded_;
  int terminalColors_ = 0;
  Look blank_;  // see kBlankColor
  bool clearsToBlack_ = true;
  // The look of the last cell painted in this frame, which curses will have set when it
  // reaches the next blank to write.
  Look current_;
  bool repaintAll_ = true;
  bool presentedOnce_ = false;
  ScreenBuffer presented_;
  int unreadableFrames_ = 0;
  // As the terminal reports it; curses has it bounded.
  TerminalSize reportedSize_ = readTerminalSize().value_or(TerminalSize{LINES, COLS});
};

TerminalConsole::Session::Session(const termios& shellModes, const std::string& resetText) {
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kShortEscapeDelayMs);
  cbreak();  // not raw: Ctrl+C, Ctrl+Z and Ctrl+\ stay signals
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  curs_set(0);
  setUpColors();
  TerminalSignals::armEmergencyExit(shellModes, resetText);
}

// From here on signals wait for the program's end; curses restores the terminal itself.
TerminalConsole::Session::~Session() {
  TerminalSignals::disarmEmergencyExit();
}

void TerminalConsole::Session::setUpColors() {
  if (!has_colors() || start_color() == ERR || COLOR_PAIRS <= 16) return;
  // Every cell of the game has a colour pair of its own. Blanks in the terminal's own colours
  // let curses erase with the terminal's erase instead of writing blanks over every cell of a
  // terminal that cannot erase in a colour; see CursesScreen::blankTerminal.
  use_default_colors();
  terminalColors_ = COLORS;
  // Only with back_color_erase can a clear leave the black that the game's cells stand on.
  clearsToBlack_ = tigetflag("bce") > 0;
  for (short index = 0; index < 16; ++index) {
    const TerminalColor color = mapColor(index, paletteDepth(terminalColors_));
    if (color.value >= 0) init_pair(static_cast<short>(index + 1), static_cast<short>(color.value), COLOR_BLACK);
  }
  blank_.pair = kBlankColor + 1;
  blank_.attributes = mapColor(kBlankColor, paletteDepth(terminalColors_)).isBold ? A_BOLD : A_NORMAL;
  // There curses clears in the window's background: made the blank, a clear leaves exactly the
  // blanks of the next frame, and only its other cells are sent. (A bold background would be
  // added to every cell written, so the bold blank of 8 colours stays out of it; elsewhere
  // curses' erase stays the terminal's own, see CursesScreen::blankTerminal.)
  if (!clearsToBlack_ || blank_.attributes != A_NORMAL) return;
  const cchar_t background = glyphOf(blank_);
  wbkgrndset(stdscr, &background);
}

void TerminalConsole::Session::present(const ScreenBuffer& screen) {
  handleSignals();
  if (!isLargeEnough()) waitForRoom();
  if (!repaintAll_ && presentedOnce_ && showsSameCells(screen, presented_)) return;
  // After a resize, a notice or a stop nothing of the terminal's old picture may remain.
  const bool clearing = repaintAll_ || isClearCheaper(screen);
  if (clearing) {
    werase(stdscr);
    clearok(curscr, TRUE);
    repaintAll_ = false;
  }
  paint(screen, clearing);
  wrefresh(stdscr);
  presentedOnce_ = true;
  presented_ = screen;
}

// A frame that changes most of the screen (the title after a board, a board after the title)
// costs less as a clear and its non-blank cells than cell by cell, where the terminal clears
// to black by itself. The clear also wipes what some terminals leave around the cells they
// repaint (an antialiased glyph's grey edge). Without background colour erase a clear is a
// blank written into every cell, dearer than any frame's changes.
bool TerminalConsole::Session::isClearCheaper(const ScreenBuffer& screen) const {
  if (!clearsToBlack_ || !presentedOnce_) return false;
  return countNonBlankCells(screen) < countChangedCells(screen, presented_);
}

// Where the terminal cannot clear to black, rows that curses would take for moved ones (see
// row_shifts.hpp) keep their old look through a first refresh of the rest: there a shift
// writes every row it brings in blank by blank. Elsewhere a shift costs less than the extra
// refresh. A clear leaves no old rows to pair.
void TerminalConsole::Session::paint(const ScreenBuffer& screen, bool clearing) {
  current_ = blank_;
  const bool avoidShifts = !clearing && !clearsToBlack_;
  const std::vector<int> shifted = avoidShifts ? findShiftedRows(presented_, screen) : std::vector<int>{};
  for (int row = 1; row <= kScreenRows; ++row) {
    const bool held = std::find(shifted.begin(), shifted.end(), row) != shifted.end();
    paintRow(held ? presented_ : screen, row);
  }
  if (!shifted.empty()) {
    // The cursor may stay where the first refresh leaves it: the second one parks it.
    leaveok(stdscr, TRUE);
    wrefresh(stdscr);
    leaveok(stdscr, FALSE);
    // Every refresh ends in the terminal's own colours.
    current_ = blank_;
    for (const int row : shifted) paintRow(screen, row);
  }
  parkCursor();
}

// A blank shows only the black background, whatever colour the game wrote it in, so a blank
// that stays blank is left as curses holds it, and one that must be written takes the look of
// the cell that curses writes just before it: the look the terminal is in, so that it costs no
// colour change. Curses writes a row's changed cells left to right, the order they are painted
// in here, and rewrites the unchanged cells between two of them, each in its own look, where
// that is cheaper than moving the cursor past them: the blanks there are handed over in the
// running look too, or their old looks would cost a colour change on each side. Every look
// has a black background (a blank erased by curses in the terminal's own colours is painted
// over).
void TerminalConsole::Session::paintRow(const ScreenBuffer& screen, int row) {
  std::array<Look, kScreenColumns> shown{};
  std::array<bool, kScreenColumns> changed{};
  for (int column = 0; column < kScreenColumns; ++column) {
    cchar_t held;
    mvwin_wch(stdscr, row - 1, column, &held);
    shown[static_cast<std::size_t>(column)] = lookOf(held);
    changed[static_cast<std::size_t>(column)] =
        !isShownAs(screen.cell(row, column + 1), shown[static_cast<std::size_t>(column)]);
  }
  std::array<bool, kScreenColumns> rewritten = changed;
  for (int column = 0, last = -1; column < kScreenColumns; ++column) {
    if (!changed[static_cast<std::size_t>(column)]) continue;
    if (last >= 0 && column - last - 1 <= kRewrittenGap) {
      std::fill(rewritten.begin() + last + 1, rewritten.begin() + column, true);
    }
    last = column;
  }
  for (int column = 0; column < kScreenColumns; ++column) {
    const auto index = static_cast<std::size_t>(column);
    if (!rewritten[index]) continue;
    const Cell& cell = screen.cell(row, column + 1);
    if (!changed[index] && !isBlank(cell)) {
      current_ = shown[index];
      continue;
    }
    if (isBlank(cell)) {
      current_.character = L' ';
    } else {
      current_ = lookOf(cell);
    }
    const cchar_t glyph = glyphOf(current_);
    // The bottom-right cell is written although curses reports it cannot move past it.
    mvadd_wch(row - 1, column, &glyph);
  }
}

// Whether curses already holds the cell as the terminal is to show it.
bool TerminalConsole::Session::isShownAs(const Cell& cell, const Look& shown) const {
  if (!isBlank(cell)) return lookOf(cell) == shown;
  return shown.character == L' ' && (terminalColors_ == 0 || shown.pair > 0);
}

// Between frames the cursor rests in the one cell the game never writes: out of the way where
// it cannot be hidden (vt100), and a mark that a frame has arrived whole.
void TerminalConsole::Session::parkCursor() {
  wmove(stdscr, kScreenRows - 1, kScreenColumns - 1);
}

// A glyph other than a blank in its colour.
TerminalConsole::Session::Look TerminalConsole::Session::lookOf(const Cell& cell) const {
  Look look;
  if (terminalColors_ > 0) {
    const TerminalColor color = mapColor(cell.foreground, paletteDepth(terminalColors_));
    look.attributes = color.isBold ? A_BOLD : A_NORMAL;
    look.pair = static_cast<short>(cell.foreground + 1);
  }
  // Control characters would show as two cells (^X); the game writes none.
  const bool printable = cell.character >= 0x20 && cell.character < 0x7F;
  look.character = printable ? static_cast<wchar_t>(cell.character) : L'?';
  return look;
}

TerminalConsole::Session::Look TerminalConsole::Session::lookOf(const cchar_t& glyph) {
  wchar_t text[CCHARW_MAX + 1] = {};
  Look look;
  getcchar(&glyph, text, &look.attributes, &look.pair, nullptr);
  look.character = text[0];
  look.attributes &= A_BOLD;
  return look;
}

cchar_t TerminalConsole::Session::glyphOf(const Look& look) {
  const wchar_t text[2] = {look.character, L'\0'};
  cchar_t glyph;
  setcchar(&glyph, text, look.attributes, look.pair, nullptr);
  return glyph;
}

void TerminalConsole::Session::gather(KeyQueue& keys) {
  handleSignals();
  readInput(&keys);
}

// Byte by byte, not character by character: curses' own UTF-8 reading answers ERR for a
// broken character and holds back or swallows the bytes after it, which then look like a
// terminal that no longer answers. The key decoder makes keys of any bytes.
void TerminalConsole::Session::readInput(KeyQueue* keys) {
  decoded_.clear();
  int readCount = 0;
  int value = ERR;
  while (readCount < kMaxReadsPerFrame && (value = wgetch(stdscr)) != ERR) {
    ++readCount;
    if (value >= KEY_MIN) {
      if (const auto input = inputOfKey(value)) decoder_.feed(*input, decoded_);
    } else {
      decoder_.feed(TerminalInput::byte(static_cast<std::uint8_t>(value)), decoded_);
    }
  }
  // Only once nothing more waits may a lone Esc count as Esc; a read stopped by the limit
  // goes on in the next frame with the sequence it was in.
  if (value == ERR) decoder_.finish(decoded_);
  // A full queue drops the rest, as the keyboard buffer does.
  if (keys != nullptr) {
    for (std::string& key : decoded_) keys->push(std::move(key));
  }
  checkInputAlive(readCount > 0);
}

// Once the terminal has hung up or standard input has ended, curses answers ERR at once on
// every read, and the game would go on forever without a key. Poll tells those apart from
// "no key yet".
void TerminalConsole::Session::checkInputAlive(bool readSomething) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) < 0) return;
  if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw ProgramEnd(kHangUpStatus);
  if (readSomething || (input.revents & POLLIN) == 0) {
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
    if (const int ending = caught.firstOf(kSignalsEndingWithStatus)) throw ProgramEnd(128 + ending);
    if (const int ending = caught.firstOf(kSignalsEndingByDefault)) throw EndedBySignal(ending);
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
  CursesScreen::blankTerminal();
  endwin();
  TerminalSignals::stopProcess();
  // Continued: the window may have changed meanwhile. Repaint at once, which also takes the
  // terminal over again, so that keys typed before the next frame are not echoed.
  adoptTerminalSize();
  clearok(curscr, TRUE);
  wrefresh(stdscr);
}

void TerminalConsole::Session::adoptTerminalSize() {
  if (const auto size = readTerminalSize()) {
    reportedSize_ = *size;
    const TerminalSize bounded = boundForCurses(*size);
    resizeterm(bounded.rows, bounded.columns);
  }
  repaintAll_ = true;
}

bool TerminalConsole::Session::isLargeEnough() {
  return LINES >= kScreenRows && COLS >= kScreenColumns;
}

// No frame passes while the terminal is too small: the game stays inside this call, keys
// typed meanwhile are dropped, and signals are still answered. Esc quits here as it does at
// any moment of the game, at once and with status 0: there is no room for the end prompt.
void TerminalConsole::Session::waitForRoom() {
  repaintAll_ = true;
  while (!isLargeEnough()) {
    if (repaintAll_) {
      drawSizeNotice(reportedSize_);
      repaintAll_ = false;
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    poll(&input, 1, kNoticePollMs);
    handleSignals();
    readInput(nullptr);
    if (std::find(decoded_.begin(), decoded_.end(), kEscKey) != decoded_.end()) throw ProgramEnd(0);
  }
  repaintAll_ = true;
}

TerminalConsole::TerminalConsole() {
  const std::string resetText = requireUsableTerminal();
  chooseLocale();
  termios shellModes{};
  tcgetattr(STDIN_FILENO, &shellModes);
  session_ = std::make_unique<Session>(shellModes, resetText);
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
