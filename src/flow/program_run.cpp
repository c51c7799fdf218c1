#include "flow/program_run.hpp"

#include <cstdio>
#include <exception>
#include <new>

#include "console/program_end.hpp"
#include "core/game_state.hpp"
#include "flow/program_flow.hpp"

namespace zarnovik {

int runProgram(const std::function<std::unique_ptr<Console>()>& makeConsole) {
  try {
    const std::unique_ptr<Console> console = makeConsole();
    GameState state;
    runGame(state, *console);
  } catch (const ProgramEnd& end) {
    return end.exitStatus();
  } catch (const std::bad_alloc&) {
    std::fputs("zarnovik: Out of memory\n", stderr);
  } catch (const std::exception& error) {
    // fputs rather than printf, which would bring a formatter into the browser's module.
    std::fputs("zarnovik: ", stderr);
    std::fputs(error.what(), stderr);
    std::fputc('\n', stderr);
  }
  return 1;
}

}  // namespace zarnovik
