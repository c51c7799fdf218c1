// What a console that repaints every cell of every frame would send: the peer that the game's
// terminal traffic is held against.
#pragma once

#include <cstddef>

#include "console/screen_buffer.hpp"
#include "terminal/terminal_capabilities.hpp"

namespace zarnovik::bench {

// Bytes of one frame that writes each of the board's rows 1..23 x columns 1..80 with a cursor
// move, a foreground colour and the character, in the terminal type's own cup and setaf strings.
std::size_t measureFullRepaint(const ScreenBuffer& frame, const TerminalCapabilities& caps);

}  // namespace zarnovik::bench
