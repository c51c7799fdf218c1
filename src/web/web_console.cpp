#include "web/web_console.hpp"

#include <emscripten.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "web/page_bridge.hpp"

namespace zarnovik {

void WebConsole::presentScreen(const ScreenBuffer& screen) {
  if (shownOnce_ && screen.hasSameCells(shown_)) {
    page::showFrame(nullptr, nullptr);
    return;
  }
  std::size_t next = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      characters_[next] = cell.character;
      foregrounds_[next] = cell.foreground;
      ++next;
    }
  }
  shown_ = screen;
  shownOnce_ = true;
  page::showFrame(characters_.data(), foregrounds_.data());
}

void WebConsole::gatherKeys(KeyQueue& keys) {
  // Long enough for any character in UTF-8 and for the two-character texts of other keys.
  char buffer[8];
  while (const std::size_t length = page::takeKey(buffer, sizeof buffer))
    keys.push(std::string(buffer, length));
}

void WebConsole::sleepUntil(Clock::time_point wakeTime) {
  // A browser timer fires at the earliest after the milliseconds asked for, so rounding up
  // makes one wait enough; the loop only guards against a timer that fires early.
  for (auto left = wakeTime - Clock::now(); left > Clock::duration::zero(); left = wakeTime - Clock::now()) {
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    emscripten_sleep(static_cast<unsigned>(milliseconds));
  }
}

std::uint64_t WebConsole::clockSeed() {
  const std::uint64_t high = page::randomWord();
  return (high << 32) | page::randomWord();
}

}  // namespace zarnovik
