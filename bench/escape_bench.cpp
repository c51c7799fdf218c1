// Esc behind a slow link: the game in a pseudo-terminal whose emulator reads the output at a
// link's rate (the rest waits in the pseudo-terminal, as behind a serial line), keys typed
// ahead and Esc in one write, and the time until the end prompt's text shows. At 256 kbit/s on
// the crowded level (crowded_game.cpp), where a turn's frame is largest, and at 9600 baud on
// level 1 of the real game.
//
// Usage: escape_bench [game crowded_game]; the two programs default to this build's.
#include <chrono>
#include <string>
#include <vector>

#include "bench_table.hpp"
#include "driver/screen_reader.hpp"
#include "driver/terminal_session.hpp"

namespace zarnovik::bench {
namespace {

using namespace std::chrono_literals;
using driver::Clock;
using driver::TerminalSession;

constexpr int kRuns = 5;

bool showsPrompt(const TerminalSession& session) {
  return session.rowText(driver::promptRow(session)).starts_with("Press any key to continue");
}

struct Scenario {
  const char* label;
  std::string program;
  double linkBytesPerSecond;
  std::string keys;      // typed ahead of Esc
  const char* startKey;  // from the title to the board, or none
};

// Milliseconds from the keys and Esc to the prompt's text; negative when it never showed.
double timeEsc(const Scenario& scenario) {
  driver::TerminalSetup setup;
  setup.program = scenario.program;
  setup.linkBytesPerSecond = scenario.linkBytesPerSecond;
  TerminalSession session(setup);
  if (scenario.startKey != nullptr) {
    if (!session.waitUntil([&] { return driver::showsTitle(session); }, 30s)) return -1.0;
    session.sendBytes(scenario.startKey);
  }
  if (!session.waitUntil([&] { return driver::showsBoard(session); }, 30s)) return -1.0;
  session.waitForQuiet(300ms, 30s);
  const auto sentAt = Clock::now();
  session.sendBytes(scenario.keys + "\x1b");
  if (!session.waitUntil([&] { return showsPrompt(session); }, 30s)) return -1.0;
  return std::chrono::duration<double, std::milli>(session.lastChunkAt() - sentAt).count();
}

}  // namespace
}  // namespace zarnovik::bench

int main(int argc, char** argv) {
  return zarnovik::bench::runMeasured("escape_bench", [&] {
    using namespace zarnovik::bench;
    const std::string game = argc > 2 ? argv[1] : zarnovik::driver::gameBinaryPath();
    const std::string crowded = argc > 2 ? argv[2] : ZARNOVIK_CROWDED_GAME;
    const std::vector<Scenario> scenarios = {
        {"256 kbit/s, level 163, 8 safe teleports typed ahead", crowded, 32000.0, std::string(8, '+'),
         nullptr},
        {"9600 baud, level 1, 3 turns typed ahead", game, 960.0, "555", "g"},
    };
    printSection("2b. Esc behind a slow link (pty read at the link's rate; keys and Esc in one write)");
    for (const Scenario& scenario : scenarios) {
      std::vector<double> times;
      for (int run = 0; run < kRuns; ++run) {
        const double milliseconds = timeEsc(scenario);
        if (milliseconds >= 0.0) times.push_back(milliseconds);
      }
      if (times.empty()) {
        printRow(std::string(scenario.label) + ": Esc -> prompt", "no prompt", "", "", "<= 300 ms", "NO");
        continue;
      }
      const double middle = median(times);
      printRow(std::string(scenario.label) + ": Esc -> prompt, median of " + std::to_string(times.size()),
               formatNumber(middle, " ms", 0), "", "", "<= 300 ms", verdict(middle <= 300.0));
    }
    return 0;
  });
}
