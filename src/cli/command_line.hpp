// The program's arguments. The game itself takes none; --help (-h) and --version answer and exit,
// and neither needs a terminal. main calls handleCommandLine before the terminal is touched.
#pragma once

#include <optional>

namespace zarnovik {

// Handles the arguments; returns the exit status when the program should end without playing:
// 0 after --help, -h or --version, 1 when that text could not be written, 2 for any other
// argument (a line naming it, then the usage line, on stderr). Returns nullopt for no
// argument, and the game starts.
std::optional<int> handleCommandLine(int argc, char** argv);

}  // namespace zarnovik
