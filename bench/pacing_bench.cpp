// The frame clock with real time: a level-end hold of 60 frames and 300 Waiting frames at 1630
// chasers, run through the game's own frame loop on a console that sleeps for real and draws
// into its cell grid only.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "bench_table.hpp"
#include "console/console.hpp"
#include "flow/program_flow.hpp"
#include "rules/level_setup.hpp"
#include "screens/board_renderer.hpp"
#include "screens/level_end_callout.hpp"

namespace zarnovik::bench {
namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

class RealClockConsole final : public Console {
 protected:
  void presentScreen(const ScreenBuffer& /*screen*/) override {}
  void gatherKeys(KeyQueue& /*keys*/) override {}
  Clock::time_point now() override { return Clock::now(); }
  void sleepUntil(Clock::time_point wakeTime) override { std::this_thread::sleep_until(wakeTime); }
  std::uint64_t clockSeed() override { return 42; }
};

void startCrowdedLevel(GameState& state, Console& console) {
  state.chaserCount = 1620;
  startLevel(state, console);
}

// playLevel itself, entered with the level just ended: it returns after its 60th frame.
double timeHold(RealClockConsole& console, GameState& state) {
  startCrowdedLevel(state, console);
  state.playState = PlayState::Caught;
  console.limitFrames(kFramesPerSecond);
  const auto from = Clock::now();
  playLevel(state, console);
  return Milliseconds(Clock::now() - from).count();
}

struct WaitingFigures {
  double totalMs = 0.0;
  double longestWorkMs = 0.0;
};

// The frame loop's body in the waiting mode; a level that ends is followed at once by another,
// so that all 300 frames run a turn at the full count.
WaitingFigures timeWaitingFrames(RealClockConsole& console, GameState& state, int frames) {
  startCrowdedLevel(state, console);
  state.playState = PlayState::Waiting;
  console.limitFrames(kFramesPerSecond);
  WaitingFigures figures;
  const auto from = Clock::now();
  for (int frame = 0; frame < frames; ++frame) {
    console.limitFrames(kFramesPerSecond);
    const auto workFrom = Clock::now();
    state.lastKey = console.inkey();
    runTurn(state, console);
    drawBoard(state, console);
    drawStatusLine(state, console);
    drawLevelEndCallout(state, console);
    if (state.playState != PlayState::Waiting) {
      startCrowdedLevel(state, console);
      state.playState = PlayState::Waiting;
    }
    figures.longestWorkMs = std::max(figures.longestWorkMs, Milliseconds(Clock::now() - workFrom).count());
  }
  figures.totalMs = Milliseconds(Clock::now() - from).count();
  return figures;
}

}  // namespace
}  // namespace zarnovik::bench

int main(int argc, char** argv) {
  return zarnovik::bench::runMeasured("pacing_bench", [&] {
    using namespace zarnovik::bench;
    if (argc > 1 && std::string(argv[1]) == "--header") printTableHeader();
    RealClockConsole console;
    zarnovik::GameState state;
    zarnovik::startUp(state, console);

    std::vector<double> holds;
    for (int run = 0; run < 5; ++run) holds.push_back(timeHold(console, state));
    const WaitingFigures waiting = timeWaitingFrames(console, state, 300);

    printSection("6. Pacing (game's frame loop, real clock, in-process, 1630 chasers)");
    const double hold = median(holds);
    printRow("60-frame hold, median of 5", formatNumber(hold / 1000.0, " s", 3), "2.000 s",
             formatNumber(hold / 2000.0, "", 4), "2.00 s +- 2 %", verdict(hold >= 1960.0 && hold <= 2040.0));
    printRow("300 Waiting frames", formatNumber(waiting.totalMs / 1000.0, " s", 3), "10.000 s",
             formatNumber(waiting.totalMs / 10000.0, "", 4), "-", "-");
    printRow("longest frame's work among them", formatNumber(waiting.longestWorkMs, " ms", 3), "33.3 ms",
             formatNumber(waiting.longestWorkMs / (1000.0 / 30.0), "", 3), "-", "-");
    return 0;
  });
}
