// The terminal's size as the kernel reports it. Whether the game fits in it is the console's
// rule (console/screen_size.hpp), the same for every device.
#pragma once

#include <optional>

#include "console/screen_size.hpp"

namespace zarnovik {

// The size of the terminal on the descriptor; nothing when it does not say.
std::optional<DeviceSize> readTerminalSize(int fd);

}  // namespace zarnovik
