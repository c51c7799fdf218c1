/*
 * Draws the notice's lines from the top, cut to curses' own LINES and COLS.
 */
#include "terminal/size_notice.hpp"

#include <curses.h>

#include "console/screen_buffer.hpp"
#include "console/size_notice.hpp"

namespace zarnovik {

void drawSizeNotice(TerminalSize reported) {
  werase(stdscr);
  // Makes the wrefresh below repaint everything, whatever curses believes is shown.
  clearok(curscr, TRUE);
  int row = 0;
  for (const std::string& line :
       sizeNoticeLines(reported.columns, reported.rows, kScreenColumns, kScreenRows)) {
    if (row >= LINES) break;
    mvaddnstr(row++, 0, line.c_str(), COLS);
  }
  wrefresh(stdscr);
}

}  // namespace zarnovik
