// What a frame costs on the headless console, the fast forms beside the literal ones in the same
// run: whole frames of play at 10 to 1630 chasers (a turn the player lives through: a safe
// teleport, which every crowded level still allows), each step of a turn and the board on its
// own, the floor that no renderer can go below, 1840 cells painted with no game logic at all,
// and the terminal's frame writer on that frame at 1630 chasers, in time and in bytes.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench_table.hpp"
#include "flow/program_flow.hpp"
#include "headless/headless_console.hpp"
#include "literal_board.hpp"
#include "literal_rules.hpp"
#include "rules/chaser_advance.hpp"
#include "rules/collisions.hpp"
#include "rules/level_setup.hpp"
#include "screens/board_renderer.hpp"
#include "screens/level_end_callout.hpp"
#include "terminal/frame_writer.hpp"
#include "terminal/terminal_capabilities.hpp"

namespace zarnovik::bench {
namespace {

// Each iteration times this many calls, each on its own fresh copy of the state where the call
// changes it: per-call times of tens of nanoseconds then stay clear of the clock's own cost.
constexpr int kBatch = 32;
constexpr std::array<int, 4> kFrameCounts = {10, 100, 1000, 1630};
constexpr std::array<int, 3> kStepCounts = {10, 100, 1630};

struct Form {
  const char* name;
  void (*setUpLevel)(GameState&, Console&);
  void (*runTurn)(GameState&, Console&);
  void (*advanceChasers)(GameState&);
  void (*landSafeTeleport)(GameState&, Console&);
  void (*resolveCollisions)(GameState&);
  void (*drawBoard)(const GameState&, Console&);
};

const Form kFast = {"fast",    &setUpLevel, &runTurn, &advanceChasers, &landSafeTeleport, &resolveCollisions,
                    &drawBoard};
const Form kLiteral = {"literal",
                       &reference::setUpLevel,
                       &reference::runTurn,
                       &reference::advanceChasers,
                       &reference::landSafeTeleport,
                       &reference::resolveCollisions,
                       &reference::drawBoard};

// A level of `chasers` chasers as setUpLevel makes it, in the waiting mode.
GameState makeLevel(int chasers) {
  HeadlessConsole console(11);
  GameState state;
  state.boardHeight = 23;
  state.boardWidth = 80;
  state.pictureRows = 22;
  state.pictureColumns = 40;
  state.chaserCount = static_cast<std::int16_t>(chasers - 10);
  setUpLevel(state, console);
  state.playState = PlayState::Waiting;
  return state;
}

// The same level as a frame of play: the player asks for a safe teleport, so that the
// chasers step, the player lands on a free cell and lives, however crowded the board.
GameState makePlayTurn(int chasers) {
  GameState state = makeLevel(chasers);
  state.playState = PlayState::Playing;
  state.safeTeleports = 1;
  state.lastKey = "+";
  return state;
}

// The same level one step on: chasers on shared cells, waiting for the collision step.
GameState makeAdvanced(int chasers) {
  GameState state = makeLevel(chasers);
  advanceChasers(state);
  return state;
}

// The same level after a whole turn: wrecks on the board, as a frame draws it.
GameState makeTurned(int chasers) {
  HeadlessConsole console(12);
  GameState state = makeLevel(chasers);
  runTurn(state, console);
  state.playState = PlayState::Waiting;
  return state;
}

using Seconds = std::chrono::duration<double>;

// Times `work` over a batch of fresh copies of the model; the copying is not timed.
template <typename Work>
void timeOnCopies(benchmark::State& run, const GameState& model, Work work) {
  std::vector<GameState> batch(kBatch, model);
  for (auto _ : run) {
    for (GameState& state : batch) state = model;
    const auto start = std::chrono::steady_clock::now();
    for (GameState& state : batch) work(state);
    run.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(batch.data());
  }
}

// Times `work` called kBatch times in a row.
template <typename Work>
void timeRepeated(benchmark::State& run, Work work) {
  for (auto _ : run) {
    const auto start = std::chrono::steady_clock::now();
    for (int call = 0; call < kBatch; ++call) work();
    run.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start).count());
    benchmark::ClobberMemory();
  }
}

// Every benchmark here times itself, so that the untimed copying stays out of its figure.
template <typename Body>
void addBenchmark(const std::string& name, Body body) {
  benchmark::RegisterBenchmark(name.c_str(), body)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

std::string benchmarkName(std::string_view what, int chasers, const Form& form) {
  return std::string(what) + "/" + std::to_string(chasers) + "/" + form.name;
}

void registerForm(const Form& form) {
  for (const int chasers : kFrameCounts) {
    addBenchmark(benchmarkName("frame", chasers, form), [&form, chasers](benchmark::State& run) {
      HeadlessConsole console(5);
      timeOnCopies(run, makePlayTurn(chasers), [&](GameState& state) {
        form.runTurn(state, console);
        form.drawBoard(state, console);
        drawStatusLine(state, console);
        drawLevelEndCallout(state, console);
      });
    });
  }
  for (const int chasers : kStepCounts) {
    addBenchmark(benchmarkName("setUpLevel", chasers, form), [&form, chasers](benchmark::State& run) {
      HeadlessConsole console(6);
      GameState state = makeLevel(chasers);
      timeRepeated(run, [&] {
        state.chaserCount = static_cast<std::int16_t>(chasers - 10);
        form.setUpLevel(state, console);
      });
    });
    addBenchmark(benchmarkName("advanceChasers", chasers, form), [&form, chasers](benchmark::State& run) {
      timeOnCopies(run, makeLevel(chasers), [&](GameState& state) { form.advanceChasers(state); });
    });
    addBenchmark(benchmarkName("landSafeTeleport", chasers, form), [&form, chasers](benchmark::State& run) {
      HeadlessConsole console(7);
      GameState state = makeTurned(chasers);
      state.safeTeleportRequested = 1;
      timeRepeated(run, [&] { form.landSafeTeleport(state, console); });
    });
    addBenchmark(benchmarkName("resolveCollisions", chasers, form), [&form, chasers](benchmark::State& run) {
      timeOnCopies(run, makeAdvanced(chasers), [&](GameState& state) { form.resolveCollisions(state); });
    });
    addBenchmark(benchmarkName("drawBoard", chasers, form), [&form, chasers](benchmark::State& run) {
      HeadlessConsole console(8);
      const GameState state = makeTurned(chasers);
      timeRepeated(run, [&] { form.drawBoard(state, console); });
    });
  }
}

// The floor: the cells of a drawn board, painted back cell by cell through the same three
// console calls, the colour set on every cell, with nothing to decide.
void registerPaintFloor() {
  addBenchmark("paintFloor", [](benchmark::State& run) {
    HeadlessConsole drawn(9);
    drawBoard(makeTurned(1630), drawn);
    std::vector<Cell> cells;
    for (int row = 1; row <= 23; ++row) {
      for (int column = 1; column <= 80; ++column) cells.push_back(drawn.screen().cell(row, column));
    }
    HeadlessConsole console(9);
    timeRepeated(run, [&] {
      std::size_t next = 0;
      for (int row = 1; row <= 23; ++row) {
        for (int column = 1; column <= 80; ++column) {
          const Cell& cell = cells[next++];
          console.locate(row, column);
          console.setColor(cell.foreground);
          console.printLine(std::string_view(&cell.character, 1));
        }
      }
    });
  });
}

// The screens before and after the frame of play at `chasers`, as the terminal would get them.
struct PlayScreens {
  ScreenBuffer before;
  ScreenBuffer after;
  bool isPlayerAlive = false;
};

PlayScreens drawPlayScreens(int chasers) {
  HeadlessConsole console(10);
  GameState state = makePlayTurn(chasers);
  drawBoard(state, console);
  drawStatusLine(state, console);
  PlayScreens screens;
  screens.before = console.screen();
  runTurn(state, console);
  drawBoard(state, console);
  drawStatusLine(state, console);
  drawLevelEndCallout(state, console);
  screens.after = console.screen();
  screens.isPlayerAlive = state.playState == PlayState::Playing;
  return screens;
}

constexpr const char* kWriterType = "xterm-256color";

// The writer turning the terminal's picture of the frame before into the frame of play.
void registerFrameWriter() {
  addBenchmark("writeFrame/1630", [](benchmark::State& run) {
    const TerminalCapabilities caps = TerminalCapabilities::load(kWriterType);
    const PlayScreens screens = drawPlayScreens(1630);
    ShownTerminal before;
    (void)writeFrame(before, screens.before, kScreenSize, caps);
    std::vector<ShownTerminal> batch(kBatch, before);
    for (auto _ : run) {
      for (ShownTerminal& shown : batch) shown = before;
      const auto start = std::chrono::steady_clock::now();
      for (ShownTerminal& shown : batch)
        benchmark::DoNotOptimize(writeFrame(shown, screens.after, kScreenSize, caps));
      run.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start).count());
    }
  });
}

// Keeps every repetition's time per call, by benchmark, for the medians of the table.
class MedianCollector : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& /*context*/) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const double microseconds = run.GetAdjustedRealTime() / kBatch;
      samples_[run.run_name.function_name].push_back(microseconds);
      std::fputc('.', stderr);
    }
  }
  void Finalize() override { std::fputc('\n', stderr); }

  // Nothing for a benchmark that did not run (a filter left it out): no figure stands in.
  [[nodiscard]] std::optional<double> medianOf(const std::string& name) const {
    const auto found = samples_.find(name);
    if (found == samples_.end()) return std::nullopt;
    return median(found->second);
  }
  [[nodiscard]] bool isEmpty() const { return samples_.empty(); }
  // Every benchmark that ran, ran as often as the others.
  [[nodiscard]] std::size_t repetitions() const {
    return samples_.empty() ? 0 : samples_.begin()->second.size();
  }

 private:
  std::map<std::string, std::vector<double>> samples_;
};

std::string microseconds(double value) {
  return formatNumber(value, " us", value < 10.0 ? 3 : 1);
}

// A row whose figures did not all run: it says so, and judges nothing.
void printNotMeasured(const std::string& what, const std::string& target) {
  printRow(what, "not measured", "", "", target, "-");
}

void printFrameRows(const MedianCollector& results, std::optional<double> floor) {
  for (const int chasers : kFrameCounts) {
    const std::string what = "frame of play, " + std::to_string(chasers) + " chasers";
    std::string target = "-";
    if (chasers == 1630) target = ">= 20x faster";
    if (chasers == 10) target = "no slower (>= 1x)";
    const auto fast = results.medianOf(benchmarkName("frame", chasers, kFast));
    const auto literal = results.medianOf(benchmarkName("frame", chasers, kLiteral));
    if (!fast || !literal) {
      printNotMeasured(what, target);
      continue;
    }
    const double speedUp = *literal / *fast;
    std::string met = "-";
    if (chasers == 1630) met = verdict(speedUp >= 20.0);
    if (chasers == 10) met = verdict(speedUp >= 1.0);
    printRow(what, microseconds(*fast), microseconds(*literal), formatNumber(speedUp, "x", 1), target, met);
  }
  const std::string toFloor = "frame of play at 1630 / paint floor";
  const auto fastFull = results.medianOf(benchmarkName("frame", 1630, kFast));
  if (fastFull && floor) {
    printRow(toFloor, formatNumber(*fastFull / *floor, "x", 2), microseconds(*floor), "", "<= 1.5x the floor",
             verdict(*fastFull <= 1.5 * *floor));
  } else {
    printNotMeasured(toFloor, "<= 1.5x the floor");
  }
}

void printWriterRow(const MedianCollector& results, const PlayScreens& screens, std::optional<double> floor) {
  const TerminalCapabilities caps = TerminalCapabilities::load(kWriterType);
  ShownTerminal shown;
  (void)writeFrame(shown, screens.before, kScreenSize, caps);
  const std::size_t bytes = writeFrame(shown, screens.after, kScreenSize, caps).size();
  const std::string what =
      std::string("frame writer at 1630 (") + kWriterType + "), " + std::to_string(bytes) + " B";
  const auto writer = results.medianOf("writeFrame/1630");
  if (!writer) {
    printNotMeasured(what, "-");
    return;
  }
  printRow(what, microseconds(*writer), floor ? microseconds(*floor) : "",
           floor ? formatNumber(*writer / *floor, "x floor", 2) : "", "-", "-");
}

void printStepRows(const MedianCollector& results) {
  for (const std::string_view step :
       {"setUpLevel", "advanceChasers", "landSafeTeleport", "resolveCollisions", "drawBoard"}) {
    for (const int chasers : kStepCounts) {
      const std::string what = std::string(step) + ", " + std::to_string(chasers) + " chasers";
      const auto fast = results.medianOf(benchmarkName(step, chasers, kFast));
      const auto literal = results.medianOf(benchmarkName(step, chasers, kLiteral));
      if (!fast || !literal) {
        printNotMeasured(what, "-");
        continue;
      }
      printRow(what, microseconds(*fast), microseconds(*literal), formatNumber(*literal / *fast, "x", 1), "-",
               "-");
    }
  }
}

void printFrameTable(const MedianCollector& results) {
  const auto floor = results.medianOf("paintFloor");
  printSection("1. Frame cost (headless console, Release; median of " +
               std::to_string(results.repetitions()) + " interleaved repetitions; ratio = literal / fast)");
  const std::string floorRow = "paint floor: 1840 cells, locate+setColor+printLine";
  if (floor) {
    printRow(floorRow, microseconds(*floor), "", "", "-", "-");
  } else {
    printNotMeasured(floorRow, "-");
  }
  printFrameRows(results, floor);
  const PlayScreens screens = drawPlayScreens(1630);
  printRow("frame of play at 1630: the player lives", screens.isPlayerAlive ? "yes" : "no", "", "", "yes",
           verdict(screens.isPlayerAlive));
  printWriterRow(results, screens, floor);
  printStepRows(results);
}

}  // namespace
}  // namespace zarnovik::bench

int main(int argc, char** argv) {
  using namespace zarnovik::bench;
  // Defaults for a noisy shared machine: several repetitions, shuffled among the benchmarks so
  // that a busy spell hits both forms alike. Flags given on the command line come after these
  // and win.
  std::vector<std::string> arguments = {argv[0], "--benchmark_repetitions=7", "--benchmark_min_time=0.05",
                                        "--benchmark_enable_random_interleaving=true"};
  bool header = false;
  for (int index = 1; index < argc; ++index) {
    if (std::string(argv[index]) == "--header") {
      header = true;
    } else {
      arguments.emplace_back(argv[index]);
    }
  }
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  int count = static_cast<int>(pointers.size());
  benchmark::Initialize(&count, pointers.data());

  registerForm(kFast);
  registerForm(kLiteral);
  registerPaintFloor();
  registerFrameWriter();

  MedianCollector results;
  benchmark::RunSpecifiedBenchmarks(&results);
  benchmark::Shutdown();
  // A filter that matches nothing measures nothing, and a table of no figures is no pass.
  if (results.isEmpty()) {
    std::fprintf(stderr, "frame_bench: nothing measured (no benchmark ran; check --benchmark_filter)\n");
    return 1;
  }
  if (header) printTableHeader();
  printFrameTable(results);
  return 0;
}
