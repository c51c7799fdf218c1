// The Windows build's programs as the end-to-end tests start them: under wine, through the
// build's wine emulator (cmake/toolchains/wine-emulator.sh) and in the driver's pseudo-terminal.
// The Windows build's ctest names the programs in the environment (see CMakeLists.txt).
#pragma once

#include <string>
#include <vector>

#include "driver/terminal_session.hpp"

namespace zarnovik::e2e {

// zarnovik.exe, and the Windows program of the build named by variable, with arguments. The
// first call starts wine (see startWine).
driver::TerminalSetup windowsGameSetup(std::vector<std::string> arguments = {});
driver::TerminalSetup windowsProgramSetup(const char* variable, std::vector<std::string> arguments);
// The path that the environment variable names, for a program's argument.
std::string windowsProgramPath(const char* variable);

// Starts the wineserver and wine's background programs outside any pseudo-terminal, so that
// none of them lives in a test's terminal or holds its streams.
void startWine();

}  // namespace zarnovik::e2e
