// zarnovik_terminfo_sweep TYPE...: starts the real game (or the build ZARNOVIK_SWEEP_GAME names)
// once for each terminal type, in an 80 x 25 pseudo-terminal with TERM set to it, and prints one
// line per type, "TYPE CLASS DETAIL":
//   played   it drew, kept running, and ended on SIGTERM with 143, the shell's modes back and
//            the type's own reset text (terminal_capabilities.hpp) the last bytes it wrote;
//   refused  it ended at once with status 1, one "zarnovik: " line on stderr and not a byte
//            on the terminal;
//   other    anything else (a crash, a hang, modes left behind, a refusal of another shape).
// scripts/terminfo-sweep runs it on every entry `toe -a` lists and counts the classes. The
// emulator reads every type's bytes as xterm's, so the screen it shows says nothing of most
// types: the verdict rests on the status, the modes and the bytes.
#include <termios.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "driver/terminal_session.hpp"
#include "terminal/terminal_capabilities.hpp"

namespace zarnovik {
namespace {

using driver::ExitStatus;
using driver::Stream;
using driver::TerminalSession;
using driver::TerminalSetup;
using namespace std::chrono_literals;

struct Verdict {
  const char* verdict;
  std::string detail;
};

std::string firstLine(const std::string& text) {
  return text.substr(0, std::min(text.find('\n'), std::size_t{100}));
}

Verdict judgeEnd(const TerminalSession& session, const ExitStatus& status) {
  const std::string& errors = session.errorPipeText();
  const bool oneLine =
      std::count(errors.begin(), errors.end(), '\n') == 1 && errors.starts_with("zarnovik: ");
  if (status.shellStatus() == 1 && oneLine && session.received().empty())
    return {"refused", firstLine(errors)};
  return {"other", "ended by itself: " + status.describe() + " " + firstLine(errors)};
}

Verdict sweep(const std::string& type) {
  TerminalSetup setup;
  // Another build of the game, to sweep it beside this one.
  if (const char* game = std::getenv("ZARNOVIK_SWEEP_GAME")) setup.program = game;
  setup.term = type;
  setup.errors = Stream::Pipe;
  TerminalSession session(setup);
  // Started, a refusal comes at once; a game draws its title and waits for a key.
  session.waitUntil([&] { return session.exitStatus().has_value() || session.bytesReceived() > 0; }, 2s);
  session.waitForQuiet(200ms, 2s);
  if (const std::optional<ExitStatus> status = session.exitStatus()) return judgeEnd(session, *status);
  if (session.bytesReceived() == 0) return {"other", "drew nothing in 2 s"};
  session.sendSignal(SIGTERM);
  const std::optional<ExitStatus> status = session.waitForExit(3s);
  if (!status) return {"other", "still running 3 s after SIGTERM"};
  if (status->shellStatus() != 128 + SIGTERM) return {"other", "on SIGTERM: " + status->describe()};
  const termios modes = session.terminalModes();
  if ((modes.c_lflag & (ECHO | ICANON)) != (ECHO | ICANON)) return {"other", "modes left behind"};
  if (!session.received().ends_with(TerminalCapabilities::load(type).resetText()))
    return {"other", "the reset text is not the last thing written"};
  return {"played", std::to_string(session.bytesReceived()) + " bytes"};
}

}  // namespace
}  // namespace zarnovik

int main(int argc, char** argv) {
  for (int at = 1; at < argc; ++at) {
    const zarnovik::Verdict verdict = zarnovik::sweep(argv[at]);
    std::printf("%s %s %s\n", argv[at], verdict.verdict, verdict.detail.c_str());
    std::fflush(stdout);
  }
  return 0;
}
