// The curses screen of the terminal console: one on standard output and input, set up on
// construction, with endwin and delscreen on the way out.
#pragma once

#include <curses.h>

#include "terminal/terminal_console.hpp"

namespace zarnovik {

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

}  // namespace zarnovik
