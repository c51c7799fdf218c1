// The terminal types the game is held to, with what each offers: the ones players sit in, the
// plain and 8-colour ones, a console without colour and two direct-colour forms (xterm-direct's
// 38:2::r:g:b, vte-direct's 38;2;r;g;b). The capability tests, the frame writer's tests and the
// end-to-end colour tests all go through this one list.
#pragma once

#include <array>

#include "terminal/terminal_colors.hpp"

namespace zarnovik::driver {

struct TerminalKind {
  const char* type;  // the TERM value
  const char* name;  // as test lists name it
  ColorDepth depth;
  bool erasesInBackground;
};

inline constexpr std::array<TerminalKind, 9> kTerminalKinds{{
    {"xterm-256color", "Xterm256", ColorDepth::Palette, true},
    {"tmux-256color", "Tmux256", ColorDepth::Palette, false},
    {"screen-256color", "Screen256", ColorDepth::Palette, false},
    {"xterm", "Xterm", ColorDepth::Eight, true},
    {"vt100", "Vt100", ColorDepth::None, false},
    {"linux", "LinuxConsole", ColorDepth::Eight, true},
    {"xterm-direct", "XtermDirect", ColorDepth::Direct, true},
    {"xterm-16color", "Xterm16", ColorDepth::Palette, true},
    {"vte-direct", "VteDirect", ColorDepth::Direct, true},
}};

}  // namespace zarnovik::driver
