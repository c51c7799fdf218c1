// A frame of play at 1630 chasers (a safe teleport's turn, the board, the status line and the
// callout on the headless console), timed by itself with no benchmark library, so that the one
// source builds both natively and as WebAssembly linked as the page's module is
// (bench/CMakeLists.txt); scripts/bench-web runs the two in the same run (the WebAssembly one in
// a page of its own in a fresh Chromium each time) and prints their ratio. Prints the median
// microseconds of a frame.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "flow/program_flow.hpp"
#include "headless/headless_console.hpp"
#include "rules/level_setup.hpp"
#include "screens/board_renderer.hpp"
#include "screens/level_end_callout.hpp"

namespace {

constexpr int kChasers = 1630;
// Each sample times a batch of frames, each on a fresh copy of the level: a batch of some
// milliseconds is well above a page's clock resolution (0.1 ms where it is not isolated). The
// first samples are not counted: the engine compiles the sample's function again, optimised,
// once it has been called often enough, as it does the page's game loop.
constexpr int kBatch = 128;
constexpr int kWarmUpSamples = 40;
constexpr int kSamples = 61;

// The fullest level the game makes, in play, the player asking for a safe teleport so that the
// chasers step and the player lands on a free cell, however crowded the board.
zarnovik::GameState makePlayTurn() {
  zarnovik::HeadlessConsole console(11);
  zarnovik::GameState state;
  state.boardHeight = 23;
  state.boardWidth = 80;
  state.pictureRows = 22;
  state.pictureColumns = 40;
  state.chaserCount = static_cast<std::int16_t>(kChasers - 10);
  zarnovik::setUpLevel(state, console);
  state.playState = zarnovik::PlayState::Playing;
  state.safeTeleports = 1;
  state.lastKey = "+";
  return state;
}

// One sample: microseconds a frame over a batch. A function of its own, called for every
// sample, because an engine moves a WebAssembly function to its optimising tier only between
// calls: timed inside main, every frame would run the code main was first compiled to.
[[gnu::noinline]] double timeSample(std::vector<zarnovik::GameState>& batch, const zarnovik::GameState& model,
                                    zarnovik::HeadlessConsole& console) {
  for (zarnovik::GameState& state : batch) state = model;
  const auto start = std::chrono::steady_clock::now();
  for (zarnovik::GameState& state : batch) {
    zarnovik::runTurn(state, console);
    zarnovik::drawBoard(state, console);
    zarnovik::drawStatusLine(state, console);
    zarnovik::drawLevelEndCallout(state, console);
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / static_cast<double>(batch.size());
}

}  // namespace

int main() {
  const zarnovik::GameState model = makePlayTurn();
  zarnovik::HeadlessConsole console(5);
  std::vector<zarnovik::GameState> batch(kBatch, model);
  std::vector<double> microseconds;
  for (int sample = 0; sample < kWarmUpSamples + kSamples; ++sample) {
    const double spent = timeSample(batch, model, console);
    if (sample >= kWarmUpSamples) microseconds.push_back(spent);
  }
  std::nth_element(microseconds.begin(), microseconds.begin() + kSamples / 2, microseconds.end());
  std::printf("%.2f\n", microseconds[kSamples / 2]);
  return 0;
}
