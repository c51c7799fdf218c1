// Zarnovik in the Windows console: the Windows console, run by the program flow, and with
// speech the describer watching its screen and speaking through SAPI. --help and --version
// answer as in the terminal build: to a file or a pipe byte for byte (no CR added to the line
// ends), to a console in UTF-16 (console_text_streams.hpp).
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "cli/command_line.hpp"
#include "describer/narrator.hpp"
#include "flow/program_run.hpp"
#include "windows/console_text_streams.hpp"
#include "windows/sapi_speech_output.hpp"
#include "windows/windows_console.hpp"

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  zarnovik::ConsoleTextStreams streams;
  const zarnovik::LaunchRequest request = zarnovik::handleCommandLine(argc, argv, streams);
  if (request.exitStatus) return *request.exitStatus;
  // Both outlive the console, which runProgram destroys first.
  std::unique_ptr<zarnovik::SapiSpeechOutput> voice;
  std::optional<zarnovik::Narrator> narrator;
  return zarnovik::runProgram(
      [&] {
        // Speech first: where it cannot be had, runProgram writes why, and the console has not
        // been touched.
        if (request.speech) {
          voice = zarnovik::SapiSpeechOutput::open();
          narrator.emplace(*voice);
        }
        auto console = std::make_unique<zarnovik::WindowsConsole>();
        if (narrator) console->watchScreen(&*narrator);
        return console;
      },
      streams);
}
