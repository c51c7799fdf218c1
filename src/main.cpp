// Zarnovik in the terminal: the terminal console, run by the program flow. A signal whose
// default action ends a process ends it by that signal, once the terminal has been given back.
#include <memory>

#include "cli/command_line.hpp"
#include "flow/program_run.hpp"
#include "terminal/terminal_console.hpp"
#include "terminal/terminal_signals.hpp"

int main(int argc, char** argv) {
  if (const auto status = zarnovik::handleCommandLine(argc, argv)) return *status;
  try {
    return zarnovik::runProgram([] { return std::make_unique<zarnovik::TerminalConsole>(); });
  } catch (const zarnovik::EndedBySignal& end) {
    return end.endProcess();
  }
}
