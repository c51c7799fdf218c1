// --help (or -h) and --version, written to stdout so that they can be piped, --speech, and for
// anything else a line naming what was not understood, then the usage line. The version comes from the
// CMake project through ZARNOVIK_VERSION.
#include "cli/command_line.hpp"

#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "console/printable_text.hpp"

#ifndef ZARNOVIK_VERSION
#error "ZARNOVIK_VERSION must be defined by the build"
#endif

namespace zarnovik {

namespace {

constexpr std::string_view kUsageLine = "Usage: zarnovik [--speech | --help | --version]\n";

constexpr std::string_view kHelpText = R"(Usage: zarnovik [--speech | --help | --version]

Zarnovik is a single-player arcade game for the text console. You are the Q
on a walled board; the chasers M, S, K and H step toward you every turn, and
chasers that run into each other become wrecks (@). Without arguments, it plays.

Controls, as on a numeric keypad (digit keys, or the keypad with NumLock on):
  7 8 9     move one cell up-left, up, up-right
  4   6     move one cell left, right
  1 2 3     move one cell down-left, down, down-right
  5         stand still for one turn (so does any other key)
  0         wait: stand still while the chasers move, until the level ends
  *         teleport to a random cell
  +         safe teleport: never lands on a chaser or a wreck
            (a plain teleport when you have none left)
  Esc       quit, on the title screen or in play

Rules:
  Every chaser wrecked earns 10 energy. While you wait, every chaser wrecked
  also earns a safe teleport, up to 10 in stock. A level is cleared when every
  chaser is a wreck; each level brings ten more chasers than the last. You are
  caught when a chaser or a wreck stands on your cell, and the game goes back
  to its title screen.

Needs a screen of at least 80 x 24 cells; colours are used when it has them.

Spoken play (--speech, or ZARNOVIK_SPEECH=1 in the environment): every screen
is said through speech-dispatcher (Debian package speech-dispatcher), or SAPI
on Windows, in the voice, rate and language set there. A turn is said once the
keys pause, and the next key cuts it short. F2 says the whole board, and F2
again goes on from there; no turn passes.

Options:
  --speech    play with speech
  -h, --help  print this help and exit
  --version   print the name and version and exit
)";

constexpr std::string_view kVersionText = "zarnovik " ZARNOVIK_VERSION "\n";

// Writes the whole text and flushes, so that a full disk or a closed pipe shows in the status.
int writeAnswer(std::string_view text, TextStreams& streams) {
  if (!streams.writeOut(text)) {
    streams.writeError("zarnovik: could not write to standard output\n");
    return 1;
  }
  return 0;
}

bool isKnownOption(std::string_view argument) {
  return argument == "--help" || argument == "-h" || argument == "--version" || argument == "--speech";
}

// Only "1" turns it on, so that ZARNOVIK_SPEECH=0 or an empty value leaves the game silent.
bool isSpeechInEnvironment() {
  const char* value = std::getenv("ZARNOVIK_SPEECH");
  return value != nullptr && std::string_view(value) == "1";
}

// Names the first argument that is not understood, quoted so that control characters in it
// cannot reach the terminal; when every one is an option on its own, there are too many.
std::string findArgumentProblem(std::span<char*> arguments) {
  for (const std::string_view argument : arguments) {
    if (isKnownOption(argument)) continue;
    const std::string quoted = "'" + showPrintable(argument) + "'";
    if (argument.starts_with('-')) return "unknown option " + quoted;
    return "unexpected argument " + quoted;
  }
  return "one option at a time";
}

}  // namespace

LaunchRequest handleCommandLine(int argc, char** argv, TextStreams& streams) {
  if (argc <= 1) return {.exitStatus = std::nullopt, .speech = isSpeechInEnvironment()};
  const std::span<char*> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
  if (arguments.size() == 1) {
    const std::string_view argument = arguments[0];
    if (argument == "--help" || argument == "-h") return {.exitStatus = writeAnswer(kHelpText, streams)};
    if (argument == "--version") return {.exitStatus = writeAnswer(kVersionText, streams)};
    if (argument == "--speech") return {.exitStatus = std::nullopt, .speech = true};
  }
  streams.writeError("zarnovik: " + findArgumentProblem(arguments) + "\n" + std::string(kUsageLine));
  return {.exitStatus = 2};
}

LaunchRequest handleCommandLine(int argc, char** argv) {
  StandardTextStreams streams;
  return handleCommandLine(argc, argv, streams);
}

}  // namespace zarnovik
