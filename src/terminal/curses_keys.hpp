// The keys that curses recognises from terminfo, as key texts. Used by the
// terminal console's key reading.
#pragma once

#include <optional>
#include <string>

#include "console/extended_key.hpp"

namespace zarnovik {

// The key text that a key code of curses stands for; nothing for events that are no key
// (a new window size, a mouse report).
std::optional<std::string> inputOfKey(int key);

}  // namespace zarnovik
