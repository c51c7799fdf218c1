// Zarnovik in the Windows console: the Windows console, run by the program flow. --help and
// --version answer as in the terminal build, byte for byte (no CR added to the line ends).
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <memory>

#include "cli/command_line.hpp"
#include "flow/program_run.hpp"
#include "windows/windows_console.hpp"

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const zarnovik::LaunchRequest request = zarnovik::handleCommandLine(argc, argv);
  if (request.exitStatus) return *request.exitStatus;
  return zarnovik::runProgram([] { return std::make_unique<zarnovik::WindowsConsole>(); });
}
