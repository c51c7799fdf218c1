// The notice that stands in for the game while the terminal is smaller than the game's
// screen. Drawn by the terminal console whenever the size changes while it waits for room.
#pragma once

#include "terminal/terminal_size.hpp"

namespace zarnovik {

// Replaces the whole curses screen with the notice for a terminal of the reported size, and
// sends it.
void drawSizeNotice(TerminalSize reported);

}  // namespace zarnovik
