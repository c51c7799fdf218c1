// The real game in a pseudo-terminal: its start-up time, what it sends to the terminal, the CPU
// it takes while idle, and how soon a key shows on the board. The traffic is measured on each
// of the common terminal types, turn by turn against its floor (traffic_floor.hpp) and the
// full repaint. The board traffic of crowded levels needs a game that gets there, so a bot
// plays until it has played level 5, and stands still at levels 1 and 5 for a while.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <string_view>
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
#include "traffic_floor.hpp"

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
constexpr auto kShortIdleSpan = 2s;
constexpr double kFramePeriodMs = 1000.0 / 30.0;
// The terminal types most players meet: xterm and its kin, the two multiplexers, a terminal
// of 8 colours and one of none, the Linux console and a direct-colour one. The first also
// gives the idle, latency and hold figures.
const std::array<const char*, 7> kTerminalTypes{"xterm-256color", "tmux-256color", "screen-256color", "xterm",
                                                "vt100",          "linux",         "xterm-direct"};

struct StartFigures {
  std::vector<double> milliseconds;
};

// The game as a player starts it, in an 80 x 25 terminal of the type.
driver::TerminalSetup setupFor(const std::string& program, const std::string& type = "xterm-256color") {
  driver::TerminalSetup setup;
  setup.program = program;
  setup.term = type;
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
  double frames = 0.0;
};

// Nothing pressed for the span: the CPU the game's threads ran, and the bytes it wrote.
IdleFigures measureIdle(TerminalSession& game, std::chrono::seconds span) {
  const std::uint64_t cpuBefore = game.cpuNanoseconds();
  const std::size_t bytesBefore = game.bytesReceived();
  const auto from = Clock::now();
  game.waitUntil([] { return false; }, std::chrono::duration_cast<std::chrono::milliseconds>(span));
  const auto to = Clock::now();
  const std::uint64_t cpuAfter = game.cpuNanoseconds();
  IdleFigures figures;
  figures.cpuShare = static_cast<double>(cpuAfter - cpuBefore) / static_cast<double>((to - from).count());
  figures.bytes = game.bytesReceived() - bytesBefore;
  figures.frames = std::chrono::duration<double>(span).count() * 1000.0 / kFramePeriodMs;
  return figures;
}

// One turn's bytes, and the floor of what it changed on the screen (see traffic_floor.hpp).
struct TurnSample {
  double bytes = 0.0;
  double floor = 0.0;
};

enum class Player : std::uint8_t { Bot, StandingStill };

// Turns counted for each level and player: the first ones of a level, where it is crowded.
constexpr std::size_t kTurnsWanted = 10;

struct PlayFigures {
  std::map<std::pair<int, Player>, std::vector<TurnSample>> turns;  // by level and player
  std::vector<double> latencyMs;
  std::vector<double> caughtHoldMs;
  std::vector<double> clearedHoldMs;
  int highestLevel = 1;
  int games = 1;
  // Standing still at level 5 ends the game within a few turns, and the bot needs most of a
  // minute to get back there: one such level is counted, however many turns it lasts.
  bool stoodStillAtLevel5 = false;

  [[nodiscard]] std::size_t count(int level, Player player) const {
    const auto found = turns.find({level, player});
    return found == turns.end() ? 0 : found->second.size();
  }
  [[nodiscard]] bool hasTurnSamples() const {
    return count(1, Player::Bot) >= kTurnsWanted && count(5, Player::Bot) >= kTurnsWanted &&
           count(1, Player::StandingStill) >= kTurnsWanted && stoodStillAtLevel5;
  }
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

// Who plays the next turn: the player stands still ("5") at levels 1 and 5 once the bot has
// played its turns there, until those turns are counted too.
Player choosePlayer(const PlayFigures& figures, int level) {
  if (level == 1 && figures.count(1, Player::Bot) >= kTurnsWanted &&
      figures.count(1, Player::StandingStill) < kTurnsWanted) {
    return Player::StandingStill;
  }
  if (level == 5 && figures.count(5, Player::Bot) >= kTurnsWanted && !figures.stoodStillAtLevel5) {
    return Player::StandingStill;
  }
  return Player::Bot;
}

// The bot plays; every key waits a random part of a frame first, so that the latencies sample
// every phase of the frame clock. With `timing` the run also goes on until it has the
// latencies and a caught hold.
PlayFigures play(TerminalSession& game, const TerminalCapabilities& caps, std::chrono::seconds budget,
                 bool timing) {
  PlayFigures figures;
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayMs(0, 40);
  const auto deadline = Clock::now() + budget;
  int level = 1;
  while (Clock::now() < deadline) {
    const bool timed = !timing || (figures.latencyMs.size() >= 50 && !figures.caughtHoldMs.empty());
    if (figures.hasTurnSamples() && timed) break;
    const Player player = choosePlayer(figures, level);
    const std::string key =
        player == Player::StandingStill ? "5" : driver::chooseKey(driver::readBoard(game));
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    const ShownScreen before = captureScreen(game);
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
      if (level == 5 && player == Player::StandingStill) figures.stoodStillAtLevel5 = true;
      level = waitOutHold(game, game.lastChunkAt(), level, figures);
      figures.highestLevel = std::max(figures.highestLevel, level);
      continue;
    }
    figures.latencyMs.push_back(millisecondsBetween(pressedAt, game.lastChunkAt()));
    std::vector<TurnSample>& turns = figures.turns[{level, player}];
    if (turns.size() < kTurnsWanted) {
      // The requests the game asks the terminal with count where they are sent: they are
      // part of what the link carries, and of no frame.
      const std::string_view sent = std::string_view(game.received()).substr(bytesBefore);
      std::size_t requests = 0;
      for (std::size_t at = sent.find(caps.answerRequest);
           !caps.answerRequest.empty() && at != std::string_view::npos;
           at = sent.find(caps.answerRequest, at + 1))
        ++requests;
      const double floor = static_cast<double>(measureFloor(before, captureScreen(game), caps) +
                                               requests * caps.answerRequest.size());
      turns.push_back({static_cast<double>(game.bytesReceived() - bytesBefore), floor});
    }
  }
  return figures;
}

// The peer's frame: level 1's board as the game paints it, every cell repainted.
std::size_t measurePeer(const TerminalCapabilities& caps) {
  HeadlessConsole console(3);
  GameState state;
  state.boardHeight = kBoardRows;
  state.boardWidth = kBoardColumns;
  setUpLevel(state, console);
  state.playState = PlayState::Playing;
  drawBoard(state, console);
  drawStatusLine(state, console);
  return measureFullRepaint(console.screen(), caps);
}

// One terminal type's traffic: the title, the first board, an idle board and the turns.
struct TrafficFigures {
  std::string type;
  double title = 0.0;
  double firstBoard = 0.0;
  double peer = 0.0;
  IdleFigures titleIdle;
  IdleFigures boardIdle;
  PlayFigures played;
};

TrafficFigures measureTraffic(const std::string& program, const std::string& type,
                              std::chrono::seconds idleSpan, std::chrono::seconds budget, bool timing) {
  const TerminalCapabilities caps = TerminalCapabilities::load(type);
  TrafficFigures figures;
  figures.type = type;
  figures.peer = static_cast<double>(measurePeer(caps));
  TerminalSession game(setupFor(program, type));
  game.waitUntil([&] { return driver::showsTitle(game); }, 5000ms);
  game.waitForQuiet(150ms, 2000ms);
  figures.title = static_cast<double>(game.bytesReceived());
  figures.titleIdle = measureIdle(game, idleSpan);
  const std::size_t beforeBoard = game.bytesReceived();
  game.sendBytes("g");
  game.waitUntil([&] { return driver::showsBoard(game); }, 3000ms);
  game.waitForQuiet(100ms, 2000ms);
  figures.firstBoard = static_cast<double>(game.bytesReceived() - beforeBoard);
  figures.boardIdle = measureIdle(game, idleSpan);
  figures.played = play(game, caps, budget, timing);
  return figures;
}

std::string bytesText(double bytes) {
  return formatNumber(bytes, " B", 0);
}

// The types where a level-1 turn is to be 90 times below the full repaint: those most
// players sit in, locally or over SSH.
bool isCommonType(const std::string& type) {
  return type == "xterm-256color" || type == "tmux-256color" || type == "screen-256color";
}

void printTurns(const TrafficFigures& figures, int level, Player player) {
  const auto found = figures.played.turns.find({level, player});
  const std::string who = std::string(player == Player::Bot ? "bot" : "standing still");
  const std::string label = figures.type + " L" + std::to_string(level) + " " + who;
  if (found == figures.played.turns.end() || found->second.empty()) {
    printRow(label + ": not reached", "-", "", "", "-", "-");
    return;
  }
  std::vector<double> bytes;
  std::vector<double> floors;
  std::vector<double> toFloor;
  for (const TurnSample& turn : found->second) {
    bytes.push_back(turn.bytes);
    floors.push_back(turn.floor);
    toFloor.push_back(turn.bytes / std::max(turn.floor, 1.0));
  }
  const double turn = median(bytes);
  const double ratio = median(toFloor);
  const double worst = *std::max_element(toFloor.begin(), toFloor.end());
  const double least = *std::min_element(toFloor.begin(), toFloor.end());
  printRow(label + ": turn, median of " + std::to_string(bytes.size()), bytesText(turn),
           bytesText(median(floors)), formatNumber(ratio, "x floor", 3), "-", "-");
  printRow(label + ": worst turn", formatNumber(worst, "x floor", 3), "", "", "-", "-");
  // No writer goes below the floor: a turn under it is the floor's fault.
  printRow(label + ": least turn", formatNumber(least, "x floor", 3), "", "", ">= 1.00x floor",
           verdict(least >= 1.00));
  // Against the full repaint, the largest turn: every turn is to be that far below it.
  const double largest = *std::max_element(bytes.begin(), bytes.end());
  const double below = figures.peer / std::max(largest, 1.0);
  const bool targeted = level == 1 && player == Player::StandingStill && isCommonType(figures.type);
  printRow(label + ": largest turn below the full repaint", bytesText(largest), bytesText(figures.peer),
           formatNumber(below, "x fewer", 0), targeted ? ">= 90x fewer" : "-",
           targeted ? verdict(below >= 90.0) : "-");
}

void printTraffic(const TrafficFigures& figures) {
  const std::string& type = figures.type;
  printRow(type + ": full repaint of 1840 cells", bytesText(figures.peer), "", "", "peer", "-");
  printRow(type + ": title", bytesText(figures.title), "", "", "exact: e2e tests", "-");
  printRow(type + ": first board", bytesText(figures.firstBoard), bytesText(figures.peer),
           formatNumber(figures.peer / std::max(figures.firstBoard, 1.0), "x", 2), "-", "-");
  const IdleFigures& idle = figures.boardIdle;
  printRow(type + ": unchanged frame, mean of " + formatNumber(idle.frames, "", 0),
           formatNumber(static_cast<double>(idle.bytes) / idle.frames, " B", 2), "", "", "0 B",
           verdict(idle.bytes == 0));
  for (const int level : {1, 5}) {
    for (const Player player : {Player::Bot, Player::StandingStill}) printTurns(figures, level, player);
  }
}

}  // namespace
}  // namespace zarnovik::bench

int main(int argc, char** argv) {
  return zarnovik::bench::runMeasured("terminal_bench", [&] {
    using namespace zarnovik::bench;
    const std::string program = argc > 1 ? argv[1] : zarnovik::driver::gameBinaryPath();
    const bool header = argc > 2 && std::string(argv[2]) == "--header";
    if (header) printTableHeader();
    // Terminal types named after the program (and --header) replace the usual list; the first
    // of them gives the idle, latency and hold figures.
    std::vector<std::string> types(kTerminalTypes.begin(), kTerminalTypes.end());
    if (argc > (header ? 3 : 2)) types.assign(argv + (header ? 3 : 2), argv + argc);

    std::vector<double> starts;
    for (int run = 0; run < kStartRuns; ++run) starts.push_back(measureStart(program));

    std::vector<TrafficFigures> traffic;
    for (const std::string& type : types) {
      const bool first = traffic.empty();
      traffic.push_back(
          measureTraffic(program, type, first ? kIdleSpan : kShortIdleSpan, first ? 240s : 150s, first));
    }
    const TrafficFigures& main = traffic.front();
    const PlayFigures& played = main.played;
    const IdleFigures& titleIdle = main.titleIdle;
    const IdleFigures& boardIdle = main.boardIdle;

    printSection("2. Terminal traffic by terminal type (real binary, pty; floor: changed cells only)");
    for (const TrafficFigures& figures : traffic) printTraffic(figures);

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
  });
}
