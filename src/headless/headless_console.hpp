// A console without a terminal, for tests: keys scripted frame by frame, a virtual clock that
// sleeps by advancing, a fixed seed, and the cell grid open to assertions.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.hpp"

namespace zarnovik {

// Thrown when a scripted run goes on past its frame limit, so a faulty test ends instead of
// waiting for ever for a key that no script will send.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HeadlessConsole final : public Console {
 public:
  explicit HeadlessConsole(std::uint64_t seed = 1);

  // The key arrives before the next inkey.
  void pressKey(std::string key) { pressKeyAtFrame(frames_, std::move(key)); }
  // The key arrives during the given call of limitFrames (the first call is frame 1), so the
  // inkey of that frame reads it when the queue is otherwise empty.
  void pressKeyAtFrame(long frame, std::string key);
  // Values that rnd returns, in order, before the seeded engine takes over.
  void scriptRandom(std::vector<double> values);
  // Called at the start of every limitFrames with the number of the frame about to begin.
  void onFrame(std::function<void(long frame)> observer) { observer_ = std::move(observer); }
  void setFrameLimit(long frames) { frameLimit_ = frames; }
  // Time that passes outside any sleep, as a slow frame would take it.
  void advanceClock(Clock::duration elapsed) { now_ += elapsed; }

  [[nodiscard]] long frames() const { return frames_; }
  [[nodiscard]] Clock::time_point virtualNow() const { return now_; }

 protected:
  void presentScreen(const ScreenBuffer& screen) override;
  void gatherKeys(KeyQueue& keys) override;
  Clock::time_point now() override { return now_; }
  void sleepUntil(Clock::time_point wakeTime) override;
  std::uint64_t clockSeed() override { return seed_; }
  double drawRandom() override;

 private:
  std::uint64_t seed_;
  long frames_ = 0;
  long frameLimit_ = 1'000'000;
  Clock::time_point now_{};
  std::multimap<long, std::string> scriptedKeys_;
  std::deque<double> scriptedRandom_;
  std::function<void(long)> observer_;
};

}  // namespace zarnovik
