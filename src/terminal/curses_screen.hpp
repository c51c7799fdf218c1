// The curses screen of the terminal console: one on standard output and input, set up on
// construction, given back with endwin and delscreen on the way out.
#pragma once

#include <curses.h>

namespace zarnovik {

class CursesScreen {
 public:
  // Starts curses at the terminal's own size, bounded (terminal_size.hpp). Throws
  // TerminalUnavailable when curses cannot start.
  CursesScreen();
  // Blanks the terminal first: see blankTerminal.
  ~CursesScreen();
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;
  CursesScreen(CursesScreen&&) = delete;
  CursesScreen& operator=(CursesScreen&&) = delete;

  // Erases the whole terminal, leaving the curses windows as they are (the next refresh
  // paints the game again). Called before the terminal is given back, so that nothing of the
  // game stays behind: terminals without an alternate screen would keep the picture, and
  // tmux, putting back the main screen after a resize, pushes every line still written
  // there that is wider than the terminal was at the start onto the shell's screen.
  static void blankTerminal();

 private:
  SCREEN* screen_;
};

}  // namespace zarnovik
