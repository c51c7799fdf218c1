/*
 * Turns paths held in environment variables into setups that run a Windows program under the wine
 * emulator. Both setup functions end in windowsProgramSetup, whose first call also runs the game
 * once to start wine.
 */
#include "windows_e2e/windows_game.hpp"

#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace zarnovik::e2e {

namespace {

std::string requiredVariable(const char* name) {
  const char* value = std::getenv(name);
  // An empty value counts as unset, so it fails here by name.
  if (value == nullptr || *value == '\0') {
    throw std::runtime_error(std::string(name) +
                             " is not set: run these tests through the windows preset's ctest");
  }
  return value;
}

}  // namespace

std::string windowsProgramPath(const char* variable) {
  return requiredVariable(variable);
}

// If startWine throws, the static stays uninitialised and the next call tries again.
driver::TerminalSetup windowsProgramSetup(const char* variable, std::vector<std::string> arguments) {
  // Once, before the first program starts.
  static const bool wineStarted = (startWine(), true);
  static_cast<void>(wineStarted);
  driver::TerminalSetup setup;
  setup.program = requiredVariable("ZARNOVIK_WINE_EMULATOR");
  // Order matters: the prefix, then the program, then that program's own arguments.
  setup.arguments = {requiredVariable("ZARNOVIK_WINE_PREFIX"), requiredVariable(variable)};
  for (std::string& argument : arguments) setup.arguments.push_back(std::move(argument));
  return setup;
}

driver::TerminalSetup windowsGameSetup(std::vector<std::string> arguments) {
  return windowsProgramSetup("ZARNOVIK_WINDOWS_GAME", std::move(arguments));
}

void startWine() {
  // The single quotes keep a path with spaces one shell word.
  const std::string command =
      "'" + requiredVariable("ZARNOVIK_WINE_EMULATOR") + "' '" + requiredVariable("ZARNOVIK_WINE_PREFIX") +
      "' '" + requiredVariable("ZARNOVIK_WINDOWS_GAME") + "' --version </dev/null >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("wine could not run " + command);
}

}  // namespace zarnovik::e2e
