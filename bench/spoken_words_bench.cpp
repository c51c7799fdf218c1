// What a player who cannot see the screen hears: the words of each turn's sentence at level 1
// and at level 6, and the time from a key to its sentence, on the headless console with the
// describer watching and a player that moves every few frames away from the chasers (reading
// the game's state, which only this player may), asking for the whole board at each level's
// start. The virtual clock paces 30 frames a second; a key arrives at a random moment of the
// frame before the one that takes it.
#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench_table.hpp"
#include "console/extended_key.hpp"
#include "console/speech_output.hpp"
#include "core/game_state.hpp"
#include "describer/narrator.hpp"
#include "flow/program_flow.hpp"
#include "headless/headless_console.hpp"

namespace zarnovik::bench {
namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kFramesBetweenKeys = 6;
constexpr std::size_t kTurnsPerLevel = 1500;

struct Heard {
  std::vector<double> turnWords;
  std::vector<double> pageWords;
  std::vector<double> keyToSentenceMs;
};

double wordsIn(std::string_view sentence) {
  std::istringstream words{std::string(sentence)};
  double count = 0;
  for (std::string word; words >> word;) ++count;
  return count;
}

class MeasuringOutput final : public SpeechOutput {
 public:
  MeasuringOutput(const HeadlessConsole& console, Heard& heard) : console_(console), heard_(heard) {}
  void say(std::string_view sentence, SpeechKind kind) override {
    if (kind != SpeechKind::Turn) return;
    if (sentence.find(", of 78 by 21.") != std::string_view::npos) {
      heard_.pageWords.push_back(wordsIn(sentence));
      return;
    }
    heard_.turnWords.push_back(wordsIn(sentence));
    if (keyArrivedAt_)
      heard_.keyToSentenceMs.push_back(Milliseconds(console_.virtualNow() - *keyArrivedAt_).count());
    keyArrivedAt_.reset();
  }
  void keyArrived(Clock::time_point at) { keyArrivedAt_ = at; }

 private:
  const HeadlessConsole& console_;
  Heard& heard_;
  std::optional<Clock::time_point> keyArrivedAt_;
};

// The move that keeps the Q furthest from every active chaser once they have stepped toward
// it, off wrecks; a teleport when every move is caught.
std::string chooseMove(const GameState& state) {
  static constexpr struct {
    char key;
    int rows;
    int columns;
  } kMoves[] = {{'7', -1, -1}, {'8', -1, 0}, {'9', -1, 1}, {'4', 0, -1}, {'5', 0, 0},
                {'6', 0, 1},   {'1', 1, -1}, {'2', 1, 0},  {'3', 1, 1}};
  std::string best = "*";
  int bestRoom = 0;
  for (const auto& move : kMoves) {
    const int row = std::clamp(state.playerRow + move.rows, 2, state.boardHeight - 1);
    const int column = std::clamp(state.playerColumn + move.columns, 2, state.boardWidth - 1);
    int room = 99;
    for (int slot = 1; slot <= state.chaserCount; ++slot) {
      const auto status = state.chaserStatus[static_cast<std::size_t>(slot)];
      if (status == ChaserStatus::Absent) continue;
      const int steps = std::max(std::abs(state.chaserRow[static_cast<std::size_t>(slot)] - row),
                                 std::abs(state.chaserColumn[static_cast<std::size_t>(slot)] - column));
      room = std::min(room, status == ChaserStatus::Wreck ? (steps == 0 ? 0 : 99) : steps - 1);
    }
    if (room > bestRoom) {
      bestRoom = room;
      best = std::string(1, move.key);
    }
  }
  return best;
}

// Levels of the given number, each from a new game's state with that many chasers, until
// enough turns have been said.
Heard hearLevels(int level, std::uint64_t seed) {
  HeadlessConsole console(seed);
  Heard heard;
  MeasuringOutput output(console, heard);
  Narrator narrator(output);
  console.watchScreen(&narrator);
  GameState state;
  startUp(state, console);
  std::mt19937 arrival(static_cast<std::mt19937::result_type>(seed));
  std::uniform_real_distribution<double> withinFrame(0.0, 1.0);
  long levelFrame = 0;
  console.onFrame([&](long frame) {
    ++levelFrame;
    if (levelFrame == 2) console.pressKeyAtFrame(frame, extendedKeyText(functionKeyCode(2)));
    if (levelFrame < 3 || frame % kFramesBetweenKeys != 0 || state.playState != PlayState::Playing) return;
    console.pressKeyAtFrame(frame, chooseMove(state));
    const Milliseconds early(withinFrame(arrival) * 1000.0 / kFramesPerSecond);
    output.keyArrived(console.virtualNow() - std::chrono::duration_cast<Clock::duration>(early));
  });
  while (heard.turnWords.size() < kTurnsPerLevel) {
    startNewGame(state);
    state.chaserCount = static_cast<std::int16_t>(10 * (level - 1));
    levelFrame = 0;
    startLevel(state, console);
    playLevel(state, console);
  }
  return heard;
}

struct Before {
  std::string median;
  std::string p90;
};

void printWords(const std::string& level, const Heard& heard, const Before& before) {
  const double middle = median(heard.turnWords);
  const double p90 = percentile(heard.turnWords, 90.0);
  printRow("words a turn at level " + level + ", median", formatNumber(middle, "", 0), before.median, "",
           level == "1" ? "<= 12" : "-", level == "1" ? verdict(middle <= 12.0) : "-");
  printRow("words a turn at level " + level + ", p90", formatNumber(p90, "", 0), before.p90, "", "-", "-");
  printRow("words a turn at level " + level + ", most",
           formatNumber(percentile(heard.turnWords, 100.0), "", 0), "", "", "-", "-");
  printRow("words of F2's first page at level " + level + ", most",
           formatNumber(percentile(heard.pageWords, 100.0), "", 0), "", "", "about 40", "-");
}

}  // namespace
}  // namespace zarnovik::bench

int main(int argc, char** argv) {
  return zarnovik::bench::runMeasured("spoken_words_bench", [&] {
    using namespace zarnovik::bench;
    if (argc > 1 && std::string(argv[1]) == "--header") printTableHeader();
    const Heard first = hearLevels(1, 11);
    const Heard sixth = hearLevels(6, 12);
    printSection("7. Spoken words (describer on the headless console, 1500 said turns a level)");
    // The words the page said before the describer moved into the module, on this bench's own
    // screens: 34 at the median at both levels, p90 39. Its blind-player bot, which stays off
    // the walls more, heard 24 (p90 34) at level 1.
    printWords("1", first, {"34", "39"});
    printWords("6", sixth, {"34", "39"});
    std::vector<double> latencies = first.keyToSentenceMs;
    latencies.insert(latencies.end(), sixth.keyToSentenceMs.begin(), sixth.keyToSentenceMs.end());
    const double latency = median(latencies);
    printRow("key to sentence once the keys pause, median", formatNumber(latency, " ms"), "161 ms", "",
             "<= 200 ms", verdict(latency <= 200.0));
    printRow("key to sentence, p90", formatNumber(percentile(latencies, 90.0), " ms"), "", "", "<= 200 ms",
             verdict(percentile(latencies, 90.0) <= 200.0));
    return 0;
  });
}
