#include "flow/program_run.hpp"

#include <exception>
#include <new>
#include <string>

#include "console/program_end.hpp"
#include "core/game_state.hpp"
#include "flow/program_flow.hpp"

namespace zarnovik {

int runProgram(const std::function<std::unique_ptr<Console>()>& makeConsole, TextStreams& streams) {
  try {
    const std::unique_ptr<Console> console = makeConsole();
    GameState state;
    runGame(state, *console);
  } catch (const ProgramEnd& end) {
    return end.exitStatus();
  } catch (const std::bad_alloc&) {
    streams.writeError("zarnovik: Out of memory\n");
  } catch (const std::exception& error) {
    streams.writeError(std::string("zarnovik: ") + error.what() + "\n");
  }
  return 1;
}

int runProgram(const std::function<std::unique_ptr<Console>()>& makeConsole) {
  StandardTextStreams streams;
  return runProgram(makeConsole, streams);
}

}  // namespace zarnovik
