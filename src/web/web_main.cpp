// Zarnovik in the browser: the web console, one game state and the program flow, started by
// the page once per run. Every way out tells the page the exit status, which it shows and
// offers through its test hook.
#include <cstdio>
#include <exception>
#include <new>

#include "console/program_end.hpp"
#include "core/game_state.hpp"
#include "flow/program_flow.hpp"
#include "web/page_bridge.hpp"
#include "web/web_console.hpp"

namespace {

int runProgram() {
  try {
    zarnovik::WebConsole console;
    zarnovik::GameState state;
    zarnovik::runGame(state, console);
  } catch (const zarnovik::ProgramEnd& end) {
    return end.exitStatus();
  } catch (const std::bad_alloc&) {
    std::fputs("zarnovik: Out of memory\n", stderr);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zarnovik: %s\n", error.what());
  }
  return 1;
}

}  // namespace

int main() {
  const int status = runProgram();
  zarnovik::page::reportProgramEnd(status);
  return status;
}
