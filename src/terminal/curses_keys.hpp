// The keys that curses recognises from terminfo, as the key decoder's inputs. Used by the
// terminal console's key reading.
#pragma once

#include <optional>

#include "terminal/key_decoder.hpp"

namespace zarnovik {

// The input that a key code of curses stands for; nothing for events that are no key
// (a new window size, a mouse report).
std::optional<TerminalInput> inputOfKey(int key);

}  // namespace zarnovik
