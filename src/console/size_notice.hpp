// The notice that stands in for the game while the window is smaller than the game needs,
// as lines to show from the top left. Every backend whose window can be too small shows it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zarnovik {

// The text split at blanks into lines of at most width characters (longer words are cut).
std::vector<std::string> wrapText(std::string_view text, int width);

// The notice for a device of columns x rows that needs at least neededColumns x neededRows,
// wrapped to the device's width and cut to its height. device is what the player calls it
// ("terminal", "window").
std::vector<std::string> sizeNoticeLines(int columns, int rows, int neededColumns, int neededRows,
                                         std::string_view device);

}  // namespace zarnovik
