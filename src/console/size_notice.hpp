// The notice that stands in for the game while the window is smaller than the game needs,
// as lines to show from the top left. The console shows it while the device is too small.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/screen_size.hpp"

namespace zarnovik {

// The text split at blanks into lines of at most width characters (longer words are cut).
std::vector<std::string> wrapText(std::string_view text, int width);

// The notice for a device of the given size, which needs kSmallestPlayableSize, wrapped to
// the device's width and cut to its height, or to the screen's where the device is larger.
// deviceName is what the player calls it ("terminal", "window").
std::vector<std::string> sizeNoticeLines(DeviceSize size, std::string_view deviceName);

}  // namespace zarnovik
