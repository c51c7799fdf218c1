// The title screen as the game draws it, row by row, for the users of the driver that must see
// it exactly: the Windows build's end-to-end tests and its measurements, whose console (wine's)
// leaves the terminal's cursor elsewhere than the game's resting place that showsTitle checks.
#pragma once

#include <string>
#include <vector>

#include "driver/terminal_session.hpp"

namespace zarnovik::driver {

// The 25 rows of the title as start-up and the title screen draw them on the headless console.
std::vector<std::string> expectedTitleRows();

// Whether rows 1-22 (the picture, the title and its prompt) show exactly those characters.
bool showsTitleRows(const TerminalSession& session, const std::vector<std::string>& expected);

}  // namespace zarnovik::driver
