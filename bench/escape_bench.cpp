// The game behind slow links of both kinds: a serial line (the emulator reads the pseudo-
// terminal at the link's rate, the rest waits there) and a link that buffers like ssh (a relay
// drains the pseudo-terminal at once and shows the bytes at the link's rate, with a round trip).
// Esc: keys typed ahead and Esc in one write, and the time until the end prompt's text shows,
// against the turns' own time plus 300 ms; at 256 kbit/s on the crowded level
// (crowded_game.cpp), where a turn's frame is largest, and at 9600 baud on level 1 of the real
// game. Waiting at 9600 baud on level 1: how long after the game wrote it the level's callout
// reached the screen, and the most output ever in flight on the link while the turns ran.
//
// Usage: escape_bench [game crowded_game]; the two programs default to this build's.
#include <algorithm>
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
using driver::LinkKind;
using driver::TerminalSession;

constexpr int kRuns = 5;
constexpr double kFramePeriodMs = 1000.0 / 30.0;
constexpr double kEscSlackMs = 300.0;
constexpr double kCalloutTargetMs = 400.0;
// A round trip as over a modest wide-area link; the serial line has none.
constexpr auto kSshRoundTrip = 20ms;

struct Link {
  const char* name;
  LinkKind kind;
  std::chrono::milliseconds roundTrip;
};

const Link kLinks[] = {{"serial-like", LinkKind::Serial, 0ms},
                       {"ssh-like", LinkKind::Relayed, kSshRoundTrip}};

bool showsPrompt(const TerminalSession& session) {
  return session.rowText(driver::promptRow(session)).starts_with("Press any key to continue");
}

driver::TerminalSetup setupFor(const std::string& program, double bytesPerSecond, const Link& link) {
  driver::TerminalSetup setup;
  setup.program = program;
  setup.linkBytesPerSecond = bytesPerSecond;
  setup.linkKind = link.kind;
  setup.linkRoundTrip = link.roundTrip;
  return setup;
}

// On the board, with the link drained; the title first where there is one.
bool reachBoard(TerminalSession& session, const char* startKey) {
  if (startKey != nullptr) {
    if (!session.waitUntil([&] { return driver::showsTitle(session); }, 30s)) return false;
    session.sendBytes(startKey);
  }
  if (!session.waitUntil([&] { return driver::showsBoard(session); }, 30s)) return false;
  session.waitForQuiet(300ms, 30s);
  return true;
}

struct EscScenario {
  const char* label;
  std::string program;
  double linkBytesPerSecond;
  std::string keys;      // typed ahead of Esc
  const char* startKey;  // from the title to the board, or none
};

// Milliseconds from the keys and Esc to the prompt's text; negative when it never showed.
double timeEsc(const EscScenario& scenario, const Link& link) {
  TerminalSession session(setupFor(scenario.program, scenario.linkBytesPerSecond, link));
  if (!reachBoard(session, scenario.startKey)) return -1.0;
  const auto sentAt = Clock::now();
  session.sendBytes(scenario.keys + "\x1b");
  if (!session.waitUntil([&] { return showsPrompt(session); }, 30s)) return -1.0;
  return std::chrono::duration<double, std::milli>(session.lastChunkAt() - sentAt).count();
}

struct WaitingRun {
  double calloutLagMs = -1.0;  // negative: no callout showed
  double mostInFlight = 0.0;
};

// "0" on level 1: from the game's write of the callout to its arrival on the screen.
WaitingRun timeWaiting(const std::string& game, const Link& link) {
  TerminalSession session(setupFor(game, 960.0, link));
  WaitingRun run;
  if (!reachBoard(session, "g")) return run;
  session.restartInFlightCount();
  const std::size_t before = session.bytesReceived();
  session.sendBytes("0");
  if (!session.waitUntil([&] { return driver::shownLevelEnd(session) != driver::LevelEnd::None; }, 60s))
    return run;
  run.mostInFlight = static_cast<double>(session.mostInFlight());
  const std::string& received = session.received();
  std::size_t at = std::string::npos;
  for (const char* text : {"AIEEEEEE", "Yahoo"}) at = std::min(at, received.find(text, before));
  if (at == std::string::npos) return run;
  run.calloutLagMs =
      std::chrono::duration<double, std::milli>(session.lastChunkAt() - session.writtenAt(at)).count();
  return run;
}

void measureEsc(const EscScenario& scenario, const Link& link) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const double milliseconds = timeEsc(scenario, link);
    if (milliseconds >= 0.0) times.push_back(milliseconds);
  }
  const auto turns = static_cast<double>(scenario.keys.size());
  const double target = turns * kFramePeriodMs + kEscSlackMs;
  const std::string label = std::string(scenario.label) + ", " + link.name + ": Esc -> prompt";
  const std::string targetText = "<= " + formatNumber(target, " ms", 0);
  if (times.empty()) {
    printRow(label, "no prompt", "", "", targetText, "NO");
    return;
  }
  const double middle = median(times);
  printRow(label + ", median of " + std::to_string(times.size()), formatNumber(middle, " ms", 0),
           formatNumber(*std::min_element(times.begin(), times.end()), " ms", 0),
           formatNumber(*std::max_element(times.begin(), times.end()), " ms", 0), targetText,
           verdict(middle <= target));
}

void measureWaiting(const std::string& game, const Link& link) {
  std::vector<double> lags;
  std::vector<double> inFlight;
  for (int run = 0; run < kRuns; ++run) {
    const WaitingRun measured = timeWaiting(game, link);
    if (measured.calloutLagMs < 0.0) continue;
    lags.push_back(measured.calloutLagMs);
    inFlight.push_back(measured.mostInFlight);
  }
  const std::string label = std::string("9600 baud, level 1, Waiting, ") + link.name;
  if (lags.empty()) {
    printRow(label + ": no callout", "-", "", "", "-", "NO");
    return;
  }
  const double lag = median(lags);
  printRow(label + ": callout written -> shown, median of " + std::to_string(lags.size()),
           formatNumber(lag, " ms", 0), formatNumber(*std::min_element(lags.begin(), lags.end()), " ms", 0),
           formatNumber(*std::max_element(lags.begin(), lags.end()), " ms", 0),
           "<= " + formatNumber(kCalloutTargetMs, " ms", 0), verdict(lag <= kCalloutTargetMs));
  printRow(label + ": most in flight, median", formatNumber(median(inFlight), " B", 0),
           formatNumber(*std::min_element(inFlight.begin(), inFlight.end()), " B", 0),
           formatNumber(*std::max_element(inFlight.begin(), inFlight.end()), " B", 0),
           "a frame and a request", "-");
}

}  // namespace
}  // namespace zarnovik::bench

int main(int argc, char** argv) {
  return zarnovik::bench::runMeasured("escape_bench", [&] {
    using namespace zarnovik::bench;
    const std::string game = argc > 2 ? argv[1] : zarnovik::driver::gameBinaryPath();
    const std::string crowded = argc > 2 ? argv[2] : ZARNOVIK_CROWDED_GAME;
    const std::vector<EscScenario> scenarios = {
        {"256 kbit/s, level 163, 8 safe teleports typed ahead", crowded, 32000.0, std::string(8, '+'),
         nullptr},
        {"9600 baud, level 1, 8 turns typed ahead", game, 960.0, std::string(8, '5'), "g"},
    };
    printSection(
        "2b. Behind a slow link, serial-like and ssh-like (keys and Esc in one write; columns: median, "
        "least, most)");
    for (const EscScenario& scenario : scenarios) {
      for (const Link& link : kLinks) measureEsc(scenario, link);
    }
    for (const Link& link : kLinks) measureWaiting(game, link);
    return 0;
  });
}
