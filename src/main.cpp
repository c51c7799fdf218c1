// Zarnovik: the real terminal, one game state, and the program flow. Every way out of the
// program passes through here, after the terminal session has been given back.
#include <cstdio>
#include <exception>
#include <new>

#include "command_line.hpp"
#include "console/program_end.hpp"
#include "core/game_state.hpp"
#include "flow/program_flow.hpp"
#include "terminal/terminal_console.hpp"
#include "terminal/terminal_signals.hpp"

int main(int argc, char** argv) {
  if (const auto status = zarnovik::handleCommandLine(argc, argv)) return *status;
  try {
    zarnovik::TerminalConsole console;
    zarnovik::GameState state;
    zarnovik::runGame(state, console);
  } catch (const zarnovik::ProgramEnd& end) {
    return end.exitStatus();
  } catch (const zarnovik::EndedBySignal& end) {
    // The terminal has been given back by now.
    return end.endProcess();
  } catch (const std::bad_alloc&) {
    std::fputs("zarnovik: Out of memory\n", stderr);
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zarnovik: %s\n", error.what());
    return 1;
  }
}
