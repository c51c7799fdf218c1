// The browser behind the console: frames go to the page's canvas, keys come from the page's
// key handlers, sleeping yields to the browser's event loop (the program is built with
// Asyncify, so the blocking program flow runs unchanged), and the seed comes from the
// browser's random source. The page itself is web/index.html and web/page.js; every call
// between the two goes through the module object the page makes for each run, so that a new
// run never sees the last one's state. Only the web main makes one.
#pragma once

#include <cstdint>

#include "console/console.hpp"
#include "console/screen_buffer.hpp"

namespace zarnovik {

class WebConsole final : public Console {
 public:
  // Tells the page that the program has ended and how. Called by main once the run is over.
  static void reportProgramEnd(int exitStatus);

 protected:
  // Hands the page every cell; the page draws only those that changed. Yields to the browser
  // first when nothing has since the last frame, so that the browser paints every frame.
  void presentScreen(const ScreenBuffer& screen) override;
  void gatherKeys(KeyQueue& keys) override;
  // The browser's monotonic clock (performance.now), which steady_clock reads too, but without
  // the error path that would bring every errno message of the C library into the module.
  Clock::time_point now() override;
  // Yields to the browser until wakeTime: keys, drawing and the page's timers run meanwhile.
  void sleepUntil(Clock::time_point wakeTime) override;
  std::uint64_t clockSeed() override;

 private:
  bool hasYieldedSinceFrame_ = true;
};

}  // namespace zarnovik
