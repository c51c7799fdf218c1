// The real game in a pseudo-terminal: its start-up time, what it sends to the terminal, the CPU
// it takes while idle, and how soon a key shows on the board. The board traffic of crowded
// levels needs a game that gets there, so a bot plays until it has played level 5.
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_table.hpp"
#include "core/board.hpp"
#include "driver/game_bot.hpp"
#include "driver/screen_reader.hpp"
#include "driver/terminal_session.hpp"
#include "full_repaint_peer.hpp"
#include "headless/headless_console.hpp"
#include "rules/level_setup.hpp"
#include "screens/board_renderer.hpp"

namespace zarnovik::bench {
namespace {

using namespace std::chrono_literals;
using driver::Clock;
using driver::LevelEnd;
using driver::TerminalSession;
using Milliseconds = std::chrono::duration<double, std::milli>;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return Milliseconds(to - from).count();
}

constexpr int kStartRuns = 5;
constexpr auto kIdleSpan = 10s;
constexpr double kFramePeriodMs = 1000.0 / 30.0;

struct StartFigures {
  std::vector<double> milliseconds;
};

// The game as a player starts it, in an 80 x 25 xterm-256color.
driver::TerminalSetup setupFor(const std::string& program) {
  driver::TerminalSetup setup;
  setup.program = program;
  return setup;
}

// Exec to the last byte of the title's first burst, which must leave the whole title standing.
double measureStart(const std::string& program) {
  TerminalSession game(setupFor(program));
  if (!game.waitUntil([&] { return driver::showsTitle(game); }, 5000ms)) return -1.0;
  game.waitForQuiet(150ms, 2000ms);
  return millisecondsBetween(game.startedAt(), game.lastChunkAt());
}

struct IdleFigures {
  double cpuShare = 0.0;  // of one core
  std::size_t bytes = 0;
};

// Nothing pressed for the span: the CPU the game's threads ran, and the bytes it wrote.
IdleFigures measureIdle(TerminalSession& game) {
  const std::uint64_t cpuBefore = game.cpuNanoseconds();
  const std::size_t bytesBefore = game.bytesReceived();
  const auto from = Clock::now();
  game.waitUntil([] { return false; }, std::chrono::duration_cast<std::chrono::milliseconds>(kIdleSpan));
  const auto to = Clock::now();
  const std::uint64_t cpuAfter = game.cpuNanoseconds();
  IdleFigures figures;
  figures.cpuShare = static_cast<double>(cpuAfter - cpuBefore) / static_cast<double>((to - from).count());
  figures.bytes = game.bytesReceived() - bytesBefore;
  return figures;
}

struct PlayFigures {
  std::map<int, std::vector<double>> turnBytesByLevel;
  std::vector<double> latencyMs;
  std::vector<double> caughtHoldMs;
  std::vector<double> clearedHoldMs;
  int highestLevel = 1;
  int games = 1;
};

bool calloutShown(const TerminalSession& game) {
  return driver::shownLevelEnd(game) != LevelEnd::None;
}

// Waits out a hold that the screen shows now, from the chunk that brought the callout; returns
// the level that follows.
int waitOutHold(TerminalSession& game, Clock::time_point calloutAt, int level, PlayFigures& figures) {
  if (driver::shownLevelEnd(game) == LevelEnd::Cleared) {
    if (game.waitUntil([&] { return driver::shownLevelEnd(game) != LevelEnd::Cleared; }, 5000ms)) {
      figures.clearedHoldMs.push_back(millisecondsBetween(calloutAt, game.lastChunkAt()));
    }
    game.waitForQuiet(60ms, 1000ms);
    return level + 1;
  }
  if (game.waitUntil([&] { return driver::showsTitle(game); }, 5000ms)) {
    figures.caughtHoldMs.push_back(millisecondsBetween(calloutAt, game.lastChunkAt()));
  }
  game.waitForQuiet(60ms, 1000ms);
  game.sendBytes("g");
  game.waitUntil([&] { return driver::showsBoard(game); }, 2000ms);
  game.waitForQuiet(60ms, 1000ms);
  ++figures.games;
  return 1;
}

// The bot plays; every key waits a random part of a frame first, so that the latencies sample
// every phase of the frame clock.
PlayFigures play(TerminalSession& game, std::chrono::seconds budget) {
  PlayFigures figures;
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayMs(0, 40);
  const auto deadline = Clock::now() + budget;
  int level = 1;
  while (Clock::now() < deadline) {
    const bool enough = figures.turnBytesByLevel[5].size() >= 10 && figures.latencyMs.size() >= 50 &&
                        figures.turnBytesByLevel[1].size() >= 10 && !figures.caughtHoldMs.empty();
    if (enough) break;
    const std::string key = driver::chooseKey(driver::readBoard(game));
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    const std::size_t bytesBefore = game.bytesReceived();
    const auto pressedAt = Clock::now();
    game.sendBytes(key);
    if (key == "0") {
      // Waiting: turns run by themselves until the level ends.
      if (!game.waitUntil([&] { return calloutShown(game); }, 30000ms)) break;
      level = waitOutHold(game, game.lastChunkAt(), level, figures);
      figures.highestLevel = std::max(figures.highestLevel, level);
      continue;
    }
    if (!game.waitUntil([&] { return game.bytesReceived() > bytesBefore; }, 1000ms)) continue;
    game.waitForQuiet(15ms, 500ms);
    if (calloutShown(game)) {
      level = waitOutHold(game, game.lastChunkAt(), level, figures);
      figures.highestLevel = std::max(figures.highestLevel, level);
      continue;
    }
    figures.latencyMs.push_back(millisecondsBetween(pressedAt, game.lastChunkAt()));
    figures.turnBytesByLevel[level].push_back(static_cast<double>(game.bytesReceived() - bytesBefore));
  }
  return figures;
}

// The peer's frame: level 1's board as the game paints it, every cell repainted.
std::size_t measurePeer() {
  HeadlessConsole console(3);
  GameState state;
  state.boardHeight = kBoardRows;
  state.boardWidth = kBoardColumns;
  setUpLevel(state, console);
  state.playState = PlayState::Playing;
  drawBoard(state, console);
  drawStatusLine(state, console);
  return measureFullRepaint(console.screen(), "xterm-256color");
}

std::string bytesText(double bytes) {
  return formatNumber(bytes, " B", 0);
}

}  // namespace
}  // namespace zarnovik::bench

int main(int argc, char** argv) {
  using namespace zarnovik::bench;
  const std::string program = argc > 1 ? argv[1] : zarnovik::driver::gameBinaryPath();
  const bool header = argc > 2 && std::string(argv[2]) == "--header";
  if (header) printTableHeader();

  std::vector<double> starts;
  for (int run = 0; run < kStartRuns; ++run) starts.push_back(measureStart(program));

  TerminalSession game(setupFor(program));
  game.waitUntil([&] { return zarnovik::driver::showsTitle(game); }, 5000ms);
  game.waitForQuiet(150ms, 2000ms);
  const IdleFigures titleIdle = measureIdle(game);

  const std::size_t beforeBoard = game.bytesReceived();
  game.sendBytes("g");
  game.waitUntil([&] { return zarnovik::driver::showsBoard(game); }, 3000ms);
  game.waitForQuiet(100ms, 2000ms);
  const std::size_t firstBoard = game.bytesReceived() - beforeBoard;
  const IdleFigures boardIdle = measureIdle(game);
  const PlayFigures played = play(game, 180s);
  const double peer = static_cast<double>(measurePeer());
  constexpr double kIdleFrames = 30.0 * 10.0;

  printSection("2. Terminal traffic (real binary, pty, xterm-256color)");
  const double level1 =
      median(played.turnBytesByLevel.count(1) ? played.turnBytesByLevel.at(1) : std::vector<double>{});
  const double level5 =
      median(played.turnBytesByLevel.count(5) ? played.turnBytesByLevel.at(5) : std::vector<double>{});
  printRow("full repaint of 1840 cells (cup+setaf+char)", bytesText(peer), "", "", "peer", "-");
  printRow("first board", bytesText(static_cast<double>(firstBoard)), bytesText(peer),
           formatNumber(peer / static_cast<double>(std::max<std::size_t>(firstBoard, 1)), "x", 2), "-", "-");
  printRow("unchanged frame (mean over 300 idle frames)",
           formatNumber(static_cast<double>(boardIdle.bytes) / kIdleFrames, " B", 2), "", "", "0 B",
           verdict(boardIdle.bytes == 0));
  const auto turnsAt = [&](int level) {
    return played.turnBytesByLevel.count(level) ? played.turnBytesByLevel.at(level).size() : 0U;
  };
  printRow("turn at level 1 (median of " + std::to_string(turnsAt(1)) + ")", bytesText(level1),
           bytesText(peer), formatNumber(peer / std::max(level1, 1.0), "x fewer", 0), ">= 60x fewer",
           verdict(level1 > 0 && peer / level1 >= 60.0));
  if (turnsAt(5) > 0) {
    printRow("turn at level 5 (median of " + std::to_string(turnsAt(5)) + ")", bytesText(level5),
             bytesText(peer), formatNumber(peer / std::max(level5, 1.0), "x fewer", 0), "-", "-");
  } else {
    printRow("turn at level 5 (bot reached level " + std::to_string(played.highestLevel) + ")", "not reached",
             "", "", "-", "-");
  }

  printSection("3. Idle (CPU of the game's threads, schedstat)");
  printRow("title, 10 s, no key", formatNumber(titleIdle.cpuShare * 100.0, " %", 3), "", "",
           "< 0.5 % of a core", verdict(titleIdle.cpuShare < 0.005));
  printRow("board, 10 s, no key", formatNumber(boardIdle.cpuShare * 100.0, " %", 3), "", "",
           "< 0.5 % of a core", verdict(boardIdle.cpuShare < 0.005));

  printSection("4. Latency and holds (real binary, pty)");
  const double latencyMedian = median(played.latencyMs);
  const double latency95 = percentile(played.latencyMs, 95.0);
  printRow("key to board, median of " + std::to_string(played.latencyMs.size()),
           formatNumber(latencyMedian, " ms"), formatNumber(kFramePeriodMs, " ms"),
           formatNumber(latencyMedian / kFramePeriodMs, " frames", 2), "-", "-");
  printRow("key to board, 95th percentile", formatNumber(latency95, " ms"),
           formatNumber(kFramePeriodMs, " ms"), formatNumber(latency95 / kFramePeriodMs, " frames", 2),
           "<= 2 frames", verdict(!played.latencyMs.empty() && latency95 <= 2.0 * kFramePeriodMs));
  if (!played.clearedHoldMs.empty()) {
    printRow("cleared callout on screen (" + std::to_string(played.clearedHoldMs.size()) + " holds)",
             formatNumber(median(played.clearedHoldMs) / 1000.0, " s", 3), "2.000 s",
             formatNumber(median(played.clearedHoldMs) / 2000.0, "", 3), "-", "-");
  }
  if (!played.caughtHoldMs.empty()) {
    printRow("caught callout on screen (" + std::to_string(played.caughtHoldMs.size()) + " holds)",
             formatNumber(median(played.caughtHoldMs) / 1000.0, " s", 3), "2.000 s",
             formatNumber(median(played.caughtHoldMs) / 2000.0, "", 3), "-", "-");
  }
  printRow("bot: games played, highest level",
           std::to_string(played.games) + ", " + std::to_string(played.highestLevel), "", "", "-", "-");

  printSection("5. Start (real binary, pty)");
  const double startMedian = median(starts);
  printRow("exec to title fully drawn, median of " + std::to_string(kStartRuns),
           formatNumber(startMedian, " ms"), "", "", "<= 100 ms",
           verdict(startMedian > 0 && startMedian <= 100.0));
  return 0;
}
