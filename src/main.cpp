// Zarnovik in the terminal: the terminal console, run by the program flow, and with speech the
// describer watching its screen and speaking through speech-dispatcher. A signal whose default
// action ends a process ends it by that signal, once the terminal has been given back.
#include <memory>
#include <optional>

#include "cli/command_line.hpp"
#include "describer/narrator.hpp"
#include "flow/program_run.hpp"
#include "speechd/speech_dispatcher_output.hpp"
#include "terminal/terminal_console.hpp"
#include "terminal/terminal_signals.hpp"

int main(int argc, char** argv) {
  const zarnovik::LaunchRequest request = zarnovik::handleCommandLine(argc, argv);
  if (request.exitStatus) return *request.exitStatus;
  // Both outlive the console, which runProgram destroys first.
  std::unique_ptr<zarnovik::SpeechDispatcherOutput> voice;
  std::optional<zarnovik::Narrator> narrator;
  try {
    return zarnovik::runProgram([&] {
      // Speech first: where it cannot be had, runProgram writes why, and the terminal has
      // not been touched.
      if (request.speech) {
        voice = zarnovik::SpeechDispatcherOutput::open();
        narrator.emplace(*voice);
      }
      auto console = std::make_unique<zarnovik::TerminalConsole>();
      if (narrator) console->watchScreen(&*narrator);
      return console;
    });
  } catch (const zarnovik::EndedBySignal& end) {
    return end.endProcess();
  }
}
