// zarnovik_soak [TURNS] [SEED]: random seeded games on the headless console until TURNS turns
// (default 1,000,000) have been played, every invariant checked at every frame. One game in ten
// starts at a level from 160 to 168, at and past the chaser limit. Prints the figures and the
// seed, which replays the same run; exits 1 when any invariant broke.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "stress/soak_game.hpp"

namespace {

constexpr long kDefaultTurns = 1'000'000;
constexpr int kPartWayEvery = 10;
constexpr int kFirstPartWayLevel = 160;
constexpr int kPartWayLevels = 9;

// Spreads consecutive game numbers over unrelated seeds.
std::uint64_t mixSeed(std::uint64_t value) {
  // Unsigned arithmetic wraps, so no step here overflows. Adding a constant, xoring with a right
  // shift and multiplying by an odd number can each be undone, so different inputs give different
  // results and no two games of a run share a seed.
  value += 0x9E3779B97F4A7C15ULL;
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
  return value ^ (value >> 31);
}

std::uint64_t seedFromClock() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

struct Options {
  long turns = kDefaultTurns;
  std::uint64_t seed = 0;
};

// Returns nothing for arguments it cannot use, which main answers with the usage line and status
// 2. An argument left out keeps its default.
std::optional<Options> readOptions(int argc, char** argv) {
  Options options;
  options.seed = seedFromClock();
  try {
    std::size_t used = 0;
    if (argc > 1) options.turns = std::stol(argv[1], &used);
    // stol stops at the first character it cannot use and still succeeds: "12x" gives 12 with used
    // at 2, and the 'x' found there rejects the argument.
    if (argc > 1 && argv[1][used] != '\0') return std::nullopt;
    if (argc > 2) options.seed = std::stoull(argv[2], &used);
    if (argc > 2 && argv[2][used] != '\0') return std::nullopt;
  } catch (const std::logic_error&) {
    // Both invalid_argument (no digits) and out_of_range (too large for the type) derive from
    // logic_error.
    return std::nullopt;
  }
  if (argc > 3 || options.turns < 0) return std::nullopt;
  return options;
}

struct Tally {
  long turns = 0;
  long frames = 0;
  long games = 0;
  long levels = 0;
  int highestLevel = 0;
  long failures = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const auto options = readOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: zarnovik_soak [TURNS] [SEED]\n");
    return 2;
  }
  const long turns = options->turns;
  const std::uint64_t seed = options->seed;

  Tally tally;
  const auto start = std::chrono::steady_clock::now();
  // The target is tested between games, so the last game is played to its end and the total may
  // exceed TURNS.
  while (tally.turns < turns) {
    zarnovik::SoakGame game;
    game.seed = mixSeed(seed + static_cast<std::uint64_t>(tally.games));
    // tally.games still counts the finished games here, so the part-way ones are the 10th, the
    // 20th and so on.
    if (tally.games % kPartWayEvery == kPartWayEvery - 1) {
      game.firstLevel = kFirstPartWayLevel + static_cast<int>(game.seed % kPartWayLevels);
    }
    const zarnovik::SoakResult result = zarnovik::playSoakGame(game);
    // Counted before the report, so a FAILED line numbers games from 1: game 10 was seeded from
    // seed + 9.
    ++tally.games;
    tally.turns += result.turns;
    tally.frames += result.frames;
    tally.levels += result.levelsBegun;
    if (result.lastLevel > tally.highestLevel) tally.highestLevel = result.lastLevel;
    // A failure ends its own game but not the run; the later games are still played.
    if (result.failure) {
      ++tally.failures;
      std::printf("FAILED: game %ld (from level %d), %s\n", tally.games, game.firstLevel,
                  result.failure->c_str());
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("soak: %ld turns, %ld frames, %ld games, %ld levels (highest %d), %ld failures\n", tally.turns,
              tally.frames, tally.games, tally.levels, tally.highestLevel, tally.failures);
  std::printf("soak: %.2f s, %.0f turns/s, seed %llu (the arguments %ld %llu replay this run)\n", seconds,
              seconds > 0 ? static_cast<double>(tally.turns) / seconds : 0.0,
              static_cast<unsigned long long>(seed), turns, static_cast<unsigned long long>(seed));
  return tally.failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
