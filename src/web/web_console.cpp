#include "web/web_console.hpp"

#include <emscripten.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace {

// The page reads the cells as bytes, a character and then its foreground index.
static_assert(sizeof(zarnovik::Cell) == 2);

// clang-format off
EM_JS(void, jsShowFrame, (const void* cells, int cellCount), {
  Module["showFrame"](HEAPU8.subarray(cells, cells + 2 * cellCount));
});

EM_JS(int, jsTakeKey, (char* buffer, int capacity), {
  const key = Module["takeKey"]();
  if (!key) return 0;
  const length = Math.min(key.length, capacity);
  HEAPU8.set(key.subarray(0, length), buffer);
  return length;
});

EM_JS(unsigned, jsRandomWord, (), {
  const word = new Uint32Array(1);
  crypto.getRandomValues(word);
  return word[0];
});

EM_JS(void, jsProgramEnded, (int exitStatus), {
  Module["programEnded"](exitStatus);
});
// clang-format on

}  // namespace

namespace zarnovik {

void WebConsole::reportProgramEnd(int exitStatus) {
  jsProgramEnded(exitStatus);
}

void WebConsole::presentScreen(const ScreenBuffer& screen) {
  // A frame that begins late begins without a sleep. Handed over in the same browser task as
  // the last one, it would replace that frame on the canvas before the browser painted it.
  if (!hasYieldedSinceFrame_) emscripten_sleep(0);
  hasYieldedSinceFrame_ = false;
  // The page reads the grid where it lies, row by row, and draws the cells that changed.
  const auto cells = screen.cells();
  jsShowFrame(cells.data(), static_cast<int>(cells.size()));
}

void WebConsole::gatherKeys(KeyQueue& keys) {
  // Long enough for any character in UTF-8 and for the two-character texts of other keys.
  char buffer[8];
  while (const int length = jsTakeKey(buffer, static_cast<int>(sizeof buffer)))
    keys.push(std::string(buffer, static_cast<std::size_t>(length)));
}

Clock::time_point WebConsole::now() {
  const std::chrono::duration<double, std::milli> sinceStart(emscripten_get_now());
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(sinceStart));
}

void WebConsole::sleepUntil(Clock::time_point wakeTime) {
  // A browser timer fires at the earliest after the milliseconds asked for, so rounding up
  // makes one wait enough; the loop only guards against a timer that fires early.
  for (auto left = wakeTime - now(); left > Clock::duration::zero(); left = wakeTime - now()) {
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    emscripten_sleep(static_cast<unsigned>(milliseconds));
    hasYieldedSinceFrame_ = true;
  }
}

std::uint64_t WebConsole::clockSeed() {
  const std::uint64_t high = jsRandomWord();
  return (high << 32) | jsRandomWord();
}

}  // namespace zarnovik
