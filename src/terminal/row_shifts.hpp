// Rows that curses would take for rows of the last frame moved elsewhere.
//
// On every refresh curses pairs each row of the new frame whose characters occur once in it
// with the one row of the last frame that has the same characters, when that row stands
// elsewhere; it then grows such a pair over the rows around it that look alike and shifts the
// whole span with a scrolling region, repainting what the shift disturbed. On the game's
// board (rows of a wall, blanks and a wall) a chaser alone in its row that steps straight down
// makes such a pair: the shift and its repairs cost several times the two cells that changed,
// and on terminals without background colour erase (tmux, screen) every row shifted in is
// also written out blank by blank. No curses option stops it: idlok(FALSE), the default, only
// forbids insert and delete line, not the scrolling region, and scrollok is about writing
// past a window's last line. The terminal console instead sends such rows in a refresh of
// their own, after the rest of the frame, when there is no pair left to find.
#pragma once

#include <vector>

#include "console/screen_buffer.hpp"

namespace zarnovik {

// Rows (from 1) of `next` that curses would pair with another row of `last`.
[[nodiscard]] std::vector<int> findShiftedRows(const ScreenBuffer& last, const ScreenBuffer& next);

}  // namespace zarnovik
