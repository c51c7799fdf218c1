// The terminal's frame writer on every terminal kind, turn by turn against the floor no writer
// can go below (traffic_floor.hpp): the game's own frames, played headless by the driver's bot from the
// title into levels 1, 5, 20 and 163 (1630 chasers, the most a board holds), several games
// each. The pty traffic of the real binary is terminal_bench's; this reaches the crowded
// levels no bot gets to in a few minutes, and shows the turns furthest from the floor on both
// sides. A turn under the floor is a fault of the floor's, and fails the bench (exit status 1).
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_table.hpp"
#include "core/board.hpp"
#include "driver/game_bot.hpp"
#include "flow/program_flow.hpp"
#include "full_repaint_peer.hpp"
#include "headless/headless_console.hpp"
#include "screens/board_renderer.hpp"
#include "screens/level_end_callout.hpp"
#include "screens/title_screen.hpp"
#include "terminal/frame_writer.hpp"
#include "terminal/terminal_capabilities.hpp"
#include "traffic_floor.hpp"

namespace zarnovik::bench {
namespace {

constexpr std::array<const char*, 7> kTypes{"xterm-256color", "tmux-256color", "screen-256color", "xterm",
                                            "vt100",          "linux",         "xterm-direct"};
constexpr std::array<int, 4> kLevels{1, 5, 20, 163};
constexpr int kGames = 3;
constexpr int kTurnsPerGame = 40;
constexpr double kFloor = 1.00;
// Whether any turn went under the floor.
bool isUnderFloor = false;
constexpr int kCrowdedLevel = 20;
constexpr std::int16_t kMostSafeTeleports = 10;

struct Sample {
  double bytes = 0.0;
  double floor = 0.0;
  [[nodiscard]] double ratio() const { return bytes / std::max(floor, 1.0); }
};

// Sends the console's screen through the writer; the sample holds its bytes and floor.
Sample present(ShownTerminal& shown, const ScreenBuffer& next, const TerminalCapabilities& caps,
               const ScreenBuffer& before) {
  const ShownScreen shownBefore = showScreen(before, caps, shown.cursor, shown.isKnown && shown.pen.isBold,
                                             shown.isKnown ? shown.pen.foreground : std::nullopt);
  const std::string bytes = writeFrame(shown, next, kScreenSize, caps);
  const ShownScreen shownAfter = showScreen(next, caps, shown.cursor);
  return {static_cast<double>(bytes.size()),
          static_cast<double>(measureFloor(shownBefore, shownAfter, caps))};
}

void drawPlay(GameState& state, Console& console) {
  drawBoard(state, console);
  drawStatusLine(state, console);
  drawLevelEndCallout(state, console);
}

struct LevelFigures {
  std::vector<Sample> firstBoards;
  std::vector<Sample> turns;
  std::vector<Sample> standingStill;  // level 1 only
};

// One game from the title into the level; the bot plays (or the player stands still).
void playGame(int level, int game, bool standStill, const TerminalCapabilities& caps, LevelFigures& figures) {
  HeadlessConsole console(static_cast<std::uint64_t>(1000 * level + game));
  GameState state;
  startUp(state, console);
  drawTitleScreen(state, console);
  ShownTerminal shown;
  (void)writeFrame(shown, console.screen(), kScreenSize, caps);
  ScreenBuffer before = console.screen();
  startNewGame(state);
  state.chaserCount = static_cast<std::int16_t>(10 * (level - 1));
  // A player who gets that far has safe teleports in stock, the one way to live through a
  // crowded board's turns.
  if (level >= kCrowdedLevel) state.safeTeleports = kMostSafeTeleports;
  startLevel(state, console);
  drawPlay(state, console);
  const Sample firstBoard = present(shown, console.screen(), caps, before);
  if (!standStill) figures.firstBoards.push_back(firstBoard);
  before = console.screen();
  for (int turn = 0; turn < kTurnsPerGame; ++turn) {
    if (state.playState == PlayState::Playing) {
      state.lastKey = standStill ? "5" : driver::chooseKey(state);
    } else if (state.playState != PlayState::Waiting) {
      break;
    }
    runTurn(state, console);
    drawPlay(state, console);
    const Sample sample = present(shown, console.screen(), caps, before);
    before = console.screen();
    // The turn that ends the level brings the callout, a frame of another kind.
    if (state.playState == PlayState::Caught || state.playState == PlayState::Cleared) break;
    (standStill ? figures.standingStill : figures.turns).push_back(sample);
  }
}

double peerBytes(const TerminalCapabilities& caps) {
  HeadlessConsole console(3);
  GameState state;
  startUp(state, console);
  startNewGame(state);
  startLevel(state, console);
  drawPlay(state, console);
  return static_cast<double>(measureFullRepaint(console.screen(), caps));
}

double worstRatio(const std::vector<Sample>& samples) {
  double worst = 0.0;
  for (const Sample& sample : samples) worst = std::max(worst, sample.ratio());
  return worst;
}

double leastRatio(const std::vector<Sample>& samples) {
  double least = samples.empty() ? kFloor : samples.front().ratio();
  for (const Sample& sample : samples) least = std::min(least, sample.ratio());
  return least;
}

void printSamples(const std::string& label, const std::vector<Sample>& samples) {
  std::vector<double> bytes;
  std::vector<double> floors;
  std::vector<double> ratios;
  for (const Sample& sample : samples) {
    bytes.push_back(sample.bytes);
    floors.push_back(sample.floor);
    ratios.push_back(sample.ratio());
  }
  printRow(label + ", median of " + std::to_string(samples.size()), formatNumber(median(bytes), " B", 0),
           formatNumber(median(floors), " B", 0), formatNumber(median(ratios), "x", 3), "-", "-");
  printRow(label + ", worst", formatNumber(worstRatio(samples), "x floor", 3), "", "", "-", "-");
  const double least = leastRatio(samples);
  // Bytes are whole: a floor above the writer by any amount is one no writer could meet.
  const bool holds = std::all_of(samples.begin(), samples.end(),
                                 [](const Sample& sample) { return sample.bytes >= sample.floor; });
  isUnderFloor = isUnderFloor || !holds;
  printRow(label + ", least", formatNumber(least, "x floor", 3), "", "", ">= 1.00x floor", verdict(holds));
}

void measureType(const char* type) {
  const TerminalCapabilities caps = TerminalCapabilities::load(type);
  for (const int level : kLevels) {
    LevelFigures figures;
    for (int game = 0; game < kGames; ++game) playGame(level, game, false, caps, figures);
    const std::string label = std::string(type) + " L" + std::to_string(level);
    printSamples(label + " first board", figures.firstBoards);
    printSamples(label + " bot turn", figures.turns);
    if (level != 1) continue;
    for (int game = 0; game < kGames; ++game) playGame(level, game, true, caps, figures);
    printSamples(label + " standing still", figures.standingStill);
    std::vector<double> bytes;
    for (const Sample& sample : figures.standingStill) bytes.push_back(sample.bytes);
    const double worst = *std::max_element(bytes.begin(), bytes.end());
    const double peer = peerBytes(caps);
    printRow(label + " standing still, worst below repaint", formatNumber(worst, " B", 0),
             formatNumber(peer, " B", 0), formatNumber(peer / std::max(worst, 1.0), "x fewer", 0),
             ">= 90x fewer", verdict(peer / std::max(worst, 1.0) >= 90.0));
  }
}

}  // namespace
}  // namespace zarnovik::bench

int main(int argc, char** argv) {
  return zarnovik::bench::runMeasured("writer_bench", [&] {
    using namespace zarnovik::bench;
    if (argc > 1 && std::string(argv[1]) == "--header") printTableHeader();
    printSection(
        "2a. Frame writer traffic by terminal type (headless game, bot; floor: the least any writer sends)");
    for (const char* type : kTypes) measureType(type);
    return isUnderFloor ? 1 : 0;
  });
}
