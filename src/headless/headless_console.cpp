/*
 * Replaces the device with scripts driven by one frame counter: presentScreen advances it,
 * gatherKeys releases the keys that have come due, and sleeping merely moves the virtual clock.
 */
#include "headless/headless_console.hpp"

#include <utility>

namespace zarnovik {

HeadlessConsole::HeadlessConsole(std::uint64_t seed) : seed_(seed) {
  randomizeFromClock();
}

void HeadlessConsole::pressKeyAtFrame(long frame, std::string key) {
  scriptedKeys_.emplace(frame, std::move(key));
}

void HeadlessConsole::scriptRandom(std::vector<double> values) {
  scriptedRandom_.insert(scriptedRandom_.end(), values.begin(), values.end());
}

void HeadlessConsole::presentScreen(const ScreenBuffer& /*screen*/) {
  ++frames_;
  if (frames_ > frameLimit_) throw ScriptExhausted("headless run passed its frame limit");
  if (observer_) observer_(frames_);
}

void HeadlessConsole::gatherKeys(KeyQueue& keys) {
  // Keys of earlier frames are taken too: at frame 5, those for 3 and 5 go in that order and 6
  // stays.
  const auto due = scriptedKeys_.upper_bound(frames_);
  for (auto it = scriptedKeys_.begin(); it != due; ++it) keys.push(std::move(it->second));
  scriptedKeys_.erase(scriptedKeys_.begin(), due);
}

void HeadlessConsole::sleepUntil(Clock::time_point wakeTime) {
  // A wake time already past leaves the clock alone, so it never runs backwards.
  if (wakeTime > now_) now_ = wakeTime;
}

double HeadlessConsole::drawRandom() {
  if (scriptedRandom_.empty()) return Console::drawRandom();
  const double value = scriptedRandom_.front();
  scriptedRandom_.pop_front();
  return value;
}

}  // namespace zarnovik
