// The browser behind the console: frames go to the page's canvas, keys come from the page's
// key handlers, sleeping yields to the browser's event loop (the program is built with
// Asyncify, so the blocking program flow runs unchanged), and the seed comes from the
// browser's random source. The page itself is web/index.html and web/page.js.
#pragma once

#include <array>
#include <cstdint>

#include "console/console.hpp"

namespace zarnovik {

class WebConsole final : public Console {
 protected:
  // Hands the page the cells when any differs from the last frame handed over; otherwise
  // only tells it that a frame has passed.
  void presentScreen(const ScreenBuffer& screen) override;
  void gatherKeys(KeyQueue& keys) override;
  Clock::time_point now() override { return Clock::now(); }
  // Yields to the browser until wakeTime: keys, drawing and the page's timers run meanwhile.
  void sleepUntil(Clock::time_point wakeTime) override;
  std::uint64_t clockSeed() override;

 private:
  static constexpr int kCellCount = kScreenRows * kScreenColumns;

  ScreenBuffer shown_;
  bool shownOnce_ = false;
  std::array<char, kCellCount> characters_{};
  std::array<std::uint8_t, kCellCount> foregrounds_{};
};

}  // namespace zarnovik
