// The program's arguments. The game itself takes only --speech; --help (-h) and --version
// answer and exit, and neither needs a terminal. main calls handleCommandLine before the
// terminal is touched.
#pragma once

#include <optional>

#include "console/text_streams.hpp"

namespace zarnovik {

struct LaunchRequest {
  // Set when the program should end without playing, with this status.
  std::optional<int> exitStatus;
  // The game is spoken through the system's speech service: --speech, or ZARNOVIK_SPEECH=1
  // in the environment, which a player sets once in their profile.
  bool speech = false;
};

// Handles the arguments and the environment, writing through streams. The exit status is 0
// after --help, -h or --version, 1 when that text could not be written, 2 for any other
// argument (a line naming it, then the usage line, on stderr); none for no argument or
// --speech, and the game starts.
LaunchRequest handleCommandLine(int argc, char** argv, TextStreams& streams);
// The same on stdout and stderr as they are.
LaunchRequest handleCommandLine(int argc, char** argv);

}  // namespace zarnovik
