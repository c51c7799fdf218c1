#include "terminal/curses_screen.hpp"

#include <cstdlib>
#include <optional>
#include <string>

#include "terminal/terminal_size.hpp"
#include "terminal/terminal_unavailable.hpp"

namespace zarnovik {

namespace {

std::optional<std::string> readVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void restoreVariable(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

// Curses takes its first size from LINES and COLUMNS when they are set, ahead of the
// terminal's own (a shell may have left them from another window), and it cannot be told a
// bound otherwise. So for as long as curses starts they hold the terminal's size, bounded;
// then the player's own values, or none, are put back.
class StartingSize {
 public:
  StartingSize() : lines_(readVariable("LINES")), columns_(readVariable("COLUMNS")) {
    if (const auto size = readTerminalSize()) {
      const TerminalSize bounded = boundForCurses(*size);
      setenv("LINES", std::to_string(bounded.rows).c_str(), 1);
      setenv("COLUMNS", std::to_string(bounded.columns).c_str(), 1);
    } else {
      // No size from the terminal: terminfo's.
      unsetenv("LINES");
      unsetenv("COLUMNS");
    }
  }
  ~StartingSize() {
    restoreVariable("LINES", lines_);
    restoreVariable("COLUMNS", columns_);
  }
  StartingSize(const StartingSize&) = delete;
  StartingSize& operator=(const StartingSize&) = delete;
  StartingSize(StartingSize&&) = delete;
  StartingSize& operator=(StartingSize&&) = delete;

 private:
  std::optional<std::string> lines_;
  std::optional<std::string> columns_;
};

SCREEN* startCurses() {
  const StartingSize startingSize;
  return newterm(nullptr, stdout, stdin);
}

}  // namespace

CursesScreen::CursesScreen() : screen_(startCurses()) {
  if (screen_ == nullptr) throw TerminalUnavailable("the terminal could not be set up");
  set_term(screen_);
}

CursesScreen::~CursesScreen() {
  blankTerminal();
  endwin();
  delscreen(screen_);
}

void CursesScreen::blankTerminal() {
  if (isendwin() == TRUE) return;
  // A window of its own, cleared in the background's colours, so that curses erases with
  // the terminal's erase rather than by writing blanks over every cell.
  WINDOW* blank = newwin(0, 0, 0, 0);
  if (blank == nullptr) return;
  clearok(blank, TRUE);
  wrefresh(blank);
  delwin(blank);
  touchwin(stdscr);
}

}  // namespace zarnovik
