#include "flow/program_run.hpp"

#include <exception>
#include <new>
#include <string>
#include <string_view>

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
    // Laid into a line of its final length: the appends of operator+, which nothing else in
    // the browser's module uses, would bring their growing code in for this one line.
    constexpr std::string_view kStart = "zarnovik: ";
    const std::string_view what = error.what();
    std::string line(kStart.size() + what.size() + 1, '\n');
    kStart.copy(line.data(), kStart.size());
    what.copy(line.data() + kStart.size(), what.size());
    streams.writeError(line);
  }
  return 1;
}

int runProgram(const std::function<std::unique_ptr<Console>()>& makeConsole) {
  StandardTextStreams streams;
  return runProgram(makeConsole, streams);
}

}  // namespace zarnovik
