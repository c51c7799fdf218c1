// The terminal types the writer is held to, with what each is expected to offer: the ones
// players sit in, the plain and 8-colour ones, a console without colour and direct colour.
#pragma once

#include <array>

#include "terminal/terminal_colors.hpp"

namespace zarnovik {

struct TerminalKind {
  const char* type;
  ColorDepth depth;
  bool erasesInBackground;
};

inline constexpr std::array<TerminalKind, 7> kTerminalKinds{{
    {"xterm-256color", ColorDepth::Palette, true},
    {"tmux-256color", ColorDepth::Palette, false},
    {"screen-256color", ColorDepth::Palette, false},
    {"xterm", ColorDepth::Eight, true},
    {"vt100", ColorDepth::None, false},
    {"linux", ColorDepth::Eight, true},
    {"xterm-direct", ColorDepth::Direct, true},
}};

}  // namespace zarnovik
