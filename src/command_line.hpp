// The program's arguments. The game itself takes none; --help and --version answer and exit.
#pragma once

#include <optional>

namespace zarnovik {

// Handles the arguments; returns the exit status when the program should end without playing.
std::optional<int> handleCommandLine(int argc, char** argv);

}  // namespace zarnovik
