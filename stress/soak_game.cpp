#include "stress/soak_game.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <string_view>

#include "flow/program_flow.hpp"
#include "headless/headless_console.hpp"
#include "stress/state_invariants.hpp"

namespace zarnovik {

namespace {

// Far more frames than any game of random keys lasts: the cap only guards against a game that
// cannot end, which ends the soak's game as a script would.
constexpr long kMostFramesPerGame = 2'000'000;

// Thrown from the frame observer to leave the game at the first broken invariant.
struct InvariantBroken {};

// A player who mostly moves, more often than not away from the nearest chaser so that games
// last and levels get cleared, sometimes teleports, now and then waits for the end of the level,
// idles for a frame or presses a key that is no command.
class RandomPlayer {
 public:
  explicit RandomPlayer(std::uint64_t seed) : engine_(seed) {}

  std::string chooseKey(const GameState& state) {
    static constexpr std::array<std::string_view, 9> kOthers{
        "a",   "Z", " ", "\r", "\xc3\xa9", "55", std::string_view("\0H", 2), std::string_view("\0\x3b", 2),
        "\x7f"};
    const unsigned roll = pick(1000);
    if (roll < 750) return fleeingMove(state);
    if (roll < 880) return std::string(1, static_cast<char>('1' + pick(9)));
    if (roll < 910) return "*";
    if (roll < 950) return "+";
    if (roll < 955) return "0";
    if (roll < 975) return std::string(kOthers[pick(kOthers.size())]);
    return "";
  }

 private:
  unsigned pick(std::size_t choices) { return static_cast<unsigned>(engine_() % choices); }

  // The keypad move whose cell lies farthest, by king's moves, from every active chaser, and
  // off every wreck; ties go to the first found from a random start. Cornered, a teleport.
  std::string fleeingMove(const GameState& state) {
    static constexpr std::array<std::array<int, 3>, 9> kMoves{{{'1', -1, 1},
                                                               {'2', 0, 1},
                                                               {'3', 1, 1},
                                                               {'4', -1, 0},
                                                               {'5', 0, 0},
                                                               {'6', 1, 0},
                                                               {'7', -1, -1},
                                                               {'8', 0, -1},
                                                               {'9', 1, -1}}};
    const unsigned start = pick(kMoves.size());
    int bestDistance = -2;
    char best = '5';
    for (std::size_t i = 0; i < kMoves.size(); ++i) {
      const auto& [key, columnStep, rowStep] = kMoves[(start + i) % kMoves.size()];
      const int distance =
          distanceFromChasers(state, state.playerColumn + columnStep, state.playerRow + rowStep);
      if (distance > bestDistance) {
        bestDistance = distance;
        best = static_cast<char>(key);
      }
    }
    if (bestDistance <= 1) return state.safeTeleports > 0 ? "+" : "*";
    return std::string(1, best);
  }

  static int distanceFromChasers(const GameState& state, int column, int row) {
    if (column < 2 || column > state.boardWidth - 1 || row < 2 || row > state.boardHeight - 1) return -1;
    int nearest = state.boardWidth;
    for (std::size_t chaser = 1; chaser < state.chaserStatus.size(); ++chaser) {
      const int apart =
          std::max(std::abs(state.chaserColumn[chaser] - column), std::abs(state.chaserRow[chaser] - row));
      if (state.chaserStatus[chaser] == ChaserStatus::Wreck) {
        if (apart == 0) return -1;
      } else {
        nearest = std::min(nearest, apart);
      }
    }
    return nearest;
  }

  std::mt19937_64 engine_;
};

// Energy and safe teleports as the earlier levels of a game could have left them.
void startPartWay(GameState& state, int firstLevel, std::mt19937_64& engine) {
  const int chasersBefore = expectedChaserCount(firstLevel - 1);
  state.chaserCount = static_cast<std::int16_t>(chasersBefore);
  state.energy = static_cast<std::int32_t>(engine() % static_cast<std::uint64_t>(10L * chasersBefore + 1));
  state.safeTeleports = static_cast<std::int16_t>(engine() % 11);
}

}  // namespace

SoakResult playSoakGame(const SoakGame& game) {
  HeadlessConsole console(game.seed);
  console.setFrameLimit(kMostFramesPerGame);
  GameState state;
  InvariantWatch watch(game.firstLevel);
  RandomPlayer player(game.seed ^ 0x9E3779B97F4A7C15ULL);
  SoakResult result;

  console.onFrame([&](long frame) {
    if (auto broken = watch.check(state)) {
      result.failure = "frame " + std::to_string(frame) + ", " + *broken;
      throw InvariantBroken{};
    }
    const std::string key = player.chooseKey(state);
    // The state is as the frame loop will judge it: it reads this key before anything changes.
    const bool turnDue =
        (!key.empty() && state.playState == PlayState::Playing) || state.playState == PlayState::Waiting;
    if (turnDue) ++result.turns;
    if (!key.empty()) console.pressKeyAtFrame(frame, key);
  });

  try {
    startUp(state, console);
    startNewGame(state);
    if (game.firstLevel > 1) {
      std::mt19937_64 engine(game.seed);
      startPartWay(state, game.firstLevel, engine);
    }
    // The game part of the program flow: levels until one is not cleared.
    do {
      startLevel(state, console);
      playLevel(state, console);
    } while (state.playState == PlayState::Cleared);
    // The frame that ended the game is seen by no later frame.
    if (auto broken = watch.check(state)) result.failure = "after the last frame, " + *broken;
  } catch (const InvariantBroken&) {
  } catch (const ScriptExhausted&) {
  }
  result.frames = console.frames();
  result.levelsBegun = watch.levelsBegun();
  result.lastLevel = watch.level();
  return result;
}

}  // namespace zarnovik
