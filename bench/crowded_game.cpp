// The terminal game started at a crowded level, for the bench alone: level 163's 1630 chasers
// and a full stock of safe teleports, from the bench's own set-up rather than anything the
// shipped program reads. It plays that one level in the real terminal console until Esc and a
// key end it, so that the bench can time the end prompt behind a slow link where a turn's
// frame is largest.
#include <cstdint>

#include "console/program_end.hpp"
#include "flow/program_flow.hpp"
#include "terminal/terminal_console.hpp"

int main() {
  using namespace zarnovik;
  constexpr std::int16_t kChasersBeforeLevel163 = 1620;
  constexpr std::int16_t kMostSafeTeleports = 10;
  try {
    TerminalConsole console;
    GameState state;
    startUp(state, console);
    startNewGame(state);
    state.chaserCount = kChasersBeforeLevel163;
    state.safeTeleports = kMostSafeTeleports;
    startLevel(state, console);
    playLevel(state, console);
    console.endProgram();
  } catch (const ProgramEnd& end) {
    return end.exitStatus();
  }
}
