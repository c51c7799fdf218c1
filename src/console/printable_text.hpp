// Text from outside the program (an argument, TERM) made safe to quote in a message on the
// player's terminal: used by the command line and by the terminal type check.
#pragma once

#include <string>
#include <string_view>

namespace zarnovik {

// The text with every control character shown as '?': C0 controls, DEL, the C1 controls
// (as UTF-8, or as the single bytes an 8-bit terminal reads as controls) and every byte that
// is not part of valid UTF-8. Other UTF-8 characters pass unchanged, so a name in any
// language still reads as typed.
std::string showPrintable(std::string_view text);

}  // namespace zarnovik
