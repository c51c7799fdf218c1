// zarnovik_windows_measure: the Windows build's run-time figures under wine, taken through the
// driver as a player would see them, beside the terminal build's where both have one. Run by
// scripts/bench-windows, which names the programs in the environment as the Windows build's
// ctest does (ZARNOVIK_WINE_EMULATOR, ZARNOVIK_WINE_PREFIX, ZARNOVIK_WINDOWS_GAME).
//   - the title, exact, after start: each run a new process, wine's server already running;
//   - the frame rate, from the level-end hold, 60 frames from the callout to the next screen;
//   - idle CPU at the title: the game's process, and every process of the wine prefix (the
//     game, wine's console host, the wineserver and wine's background programs).
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_table.hpp"
#include "console/screen_buffer.hpp"
#include "driver/screen_reader.hpp"
#include "driver/terminal_session.hpp"
#include "driver/title_rows.hpp"

namespace zarnovik::bench {
namespace {

using driver::TerminalSession;
using driver::TerminalSetup;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kTitleRuns = 9;
// No worse than the exe that imported winmm statically, measured here under wine 8.0.
constexpr double kTitleTargetMs = 218.0;
constexpr double kIdleTargetPercent = 0.63;
constexpr int kHoldRuns = 5;
constexpr auto kIdleTime = std::chrono::seconds(10);
// The callout is first shown at the start of the frame after the level's end, and the loop
// ends after the frame in which it has been held 60 frames: 59 frame periods apart.
constexpr double kHoldPeriods = 59.0;

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) {
    std::fprintf(stderr, "zarnovik_windows_measure: %s is not set (run scripts/bench-windows)\n", name);
    std::exit(2);
  }
  return value;
}

TerminalSetup windowsSetup() {
  TerminalSetup setup;
  setup.program = variable("ZARNOVIK_WINE_EMULATOR");
  setup.arguments = {variable("ZARNOVIK_WINE_PREFIX"), variable("ZARNOVIK_WINDOWS_GAME")};
  return setup;
}

// Milliseconds from the start of the process to the title shown whole; negative if it never came.
double timeTitle(const TerminalSetup& setup, const std::vector<std::string>& expected) {
  TerminalSession session(setup);
  if (!session.waitUntil([&] { return driver::showsTitleRows(session, expected); })) return -1.0;
  return Milliseconds(session.lastChunkAt() - session.startedAt()).count();
}

bool showsCallout(const TerminalSession& session) {
  return driver::shownLevelEnd(session) != driver::LevelEnd::None;
}

// The board by its cells alone: wine leaves the terminal's cursor elsewhere than the game's
// resting place, which the driver's own check looks for.
bool showsPlay(const TerminalSession& session) {
  return session.rowText(1).substr(0, kScreenColumns) == std::string(kScreenColumns, '#') &&
         session.rowText(23).substr(2, 9) == " Energy =" && driver::findPlayer(session).has_value() &&
         !showsCallout(session);
}

// Frames a second over level-end holds: in Waiting mode a turn runs every frame until the level
// ends, then the callout stands for 60 frames.
std::vector<double> measureHolds(const TerminalSetup& setup) {
  std::vector<double> rates;
  TerminalSession session(setup);
  if (!session.waitForText(8, 35, "Hit Any Key")) return rates;
  for (int run = 0; run < kHoldRuns; ++run) {
    session.sendBytes("g");
    if (!session.waitUntil([&] { return showsPlay(session); })) break;
    session.sendBytes("0");
    if (!session.waitUntil([&] { return showsCallout(session); }, std::chrono::seconds(60))) break;
    const auto calloutAt = session.lastChunkAt();
    if (!session.waitUntil([&] { return !showsCallout(session); })) break;
    rates.push_back(kHoldPeriods / std::chrono::duration<double>(session.lastChunkAt() - calloutAt).count());
    // A cleared level goes on with the next one: back to the title for the same start each run.
    if (!session.waitForText(8, 35, "Hit Any Key", std::chrono::seconds(1))) {
      session.sendBytes("\x1b");
      break;
    }
  }
  return rates;
}

// CPU time of a whole process, user and system, from /proc/PID/stat in clock ticks: coarse
// (10 ms), but over the idle time's 10 s a tenth of a per cent.
std::uint64_t processCpu(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  // The name in parentheses may hold blanks: the fields are counted from its end.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  std::uint64_t user = 0;
  std::uint64_t system = 0;
  // Fields 3 to 13 come before the user time (14) and the system time (15).
  for (int skipped = 0; skipped < 11; ++skipped) fields >> field;
  fields >> user >> system;
  return (user + system) * (1'000'000'000ULL / static_cast<std::uint64_t>(sysconf(_SC_CLK_TCK)));
}

// Every process whose environment names the wine prefix.
std::uint64_t prefixCpu(const std::string& prefix) {
  std::uint64_t total = 0;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return 0;
  const std::string wanted = "WINEPREFIX=" + prefix;
  while (const dirent* entry = readdir(proc)) {
    const std::string pid = entry->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream environment("/proc/" + pid + "/environ", std::ios::binary);
    for (std::string item; std::getline(environment, item, '\0');) {
      if (item == wanted) {
        total += processCpu(pid);
        break;
      }
    }
  }
  closedir(proc);
  return total;
}

struct IdleFigures {
  double gamePercent = -1.0;
  double prefixPercent = -1.0;
};

IdleFigures measureIdle(const TerminalSetup& setup, const std::string& prefix) {
  TerminalSession session(setup);
  if (!session.waitForText(8, 35, "Hit Any Key")) return {};
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const auto start = std::chrono::steady_clock::now();
  const std::uint64_t gameBefore = session.cpuNanoseconds();
  const std::uint64_t prefixBefore = prefix.empty() ? 0 : prefixCpu(prefix);
  std::this_thread::sleep_for(kIdleTime);
  const double wall =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  IdleFigures figures;
  figures.gamePercent = 100.0 * static_cast<double>(session.cpuNanoseconds() - gameBefore) / wall;
  if (!prefix.empty())
    figures.prefixPercent = 100.0 * static_cast<double>(prefixCpu(prefix) - prefixBefore) / wall;
  return figures;
}

std::string ratio(double value, double reference) {
  return reference > 0.0 ? formatNumber(value / reference, "x", 2) : "";
}

}  // namespace
}  // namespace zarnovik::bench

int main() {
  return zarnovik::bench::runMeasured("zarnovik_windows_measure", [] {
    using namespace zarnovik::bench;
    const TerminalSetup windows = windowsSetup();
    const TerminalSetup terminal;  // the terminal build, the driver's default
    const std::string prefix = variable("ZARNOVIK_WINE_PREFIX");
    const std::vector<std::string> expected = zarnovik::driver::expectedTitleRows();

    printSection("zarnovik.exe under wine, warm (the terminal build beside it as the reference)");
    std::vector<double> windowsTitle;
    std::vector<double> terminalTitle;
    // Alternating, so that a busy moment of the machine falls on both.
    timeTitle(windows, expected);
    for (int run = 0; run < kTitleRuns; ++run) {
      windowsTitle.push_back(timeTitle(windows, expected));
      terminalTitle.push_back(timeTitle(terminal, expected));
    }
    const double windowsMs = median(windowsTitle);
    const double terminalMs = median(terminalTitle);
    printRow("start to title shown whole, median of " + std::to_string(kTitleRuns),
             formatNumber(windowsMs, " ms"), formatNumber(terminalMs, " ms"), ratio(windowsMs, terminalMs),
             "<= 218 ms", verdict(windowsMs >= 0.0 && windowsMs <= kTitleTargetMs));
    printRow("  slowest of the runs", formatNumber(percentile(windowsTitle, 100), " ms"),
             formatNumber(percentile(terminalTitle, 100), " ms"), "", "", "");

    const std::vector<double> windowsRates = measureHolds(windows);
    const std::vector<double> terminalRates = measureHolds(terminal);
    const double rate = median(windowsRates);
    printRow("frames a second, level-end holds, median of " + std::to_string(windowsRates.size()),
             formatNumber(rate, " /s", 2), formatNumber(median(terminalRates), " /s", 2),
             ratio(rate, median(terminalRates)), "30 /s +- 2 %", verdict(rate >= 29.4 && rate <= 30.6));

    const IdleFigures windowsIdle = measureIdle(windows, prefix);
    const IdleFigures terminalIdle = measureIdle(terminal, "");
    printRow("idle CPU at the title, the game's process", formatNumber(windowsIdle.gamePercent, " %", 2),
             formatNumber(terminalIdle.gamePercent, " %", 2),
             ratio(windowsIdle.gamePercent, terminalIdle.gamePercent), "<= 0.63 % of a core",
             verdict(windowsIdle.gamePercent >= 0.0 && windowsIdle.gamePercent <= kIdleTargetPercent));
    printRow("  with wine's console host, server and services",
             formatNumber(windowsIdle.prefixPercent, " %", 2), "", "", "", "");
    return 0;
  });
}
