// Zarnovik in the terminal: the terminal console, run by the program flow. A signal whose
// default action ends a process ends it by that signal, once the terminal has been given back.
#include <memory>

#include "cli/command_line.hpp"
#include "flow/program_run.hpp"
#include "speechd/speech_dispatcher_output.hpp"
#include "terminal/terminal_console.hpp"
#include "terminal/terminal_signals.hpp"

int main(int argc, char** argv) {
  const zarnovik::LaunchRequest request = zarnovik::handleCommandLine(argc, argv);
  if (request.exitStatus) return *request.exitStatus;
  std::unique_ptr<zarnovik::SpeechDispatcherOutput> voice;
  try {
    return zarnovik::runProgram([&] {
      if (request.speech) voice = zarnovik::SpeechDispatcherOutput::open();
      return std::make_unique<zarnovik::TerminalConsole>();
    });
  } catch (const zarnovik::EndedBySignal& end) {
    return end.endProcess();
  }
}
