#include "console/console.hpp"

#include "console/program_end.hpp"
#include "console/screen_buffer.hpp"

namespace zarnovik {

Console::Console() : screen_(std::make_unique<ScreenBuffer>()) {}

Console::~Console() = default;

void Console::locate(int row, int column) {
  screen_->locate(row, column);
}

void Console::setColor(int foreground) {
  screen_->setColor(foreground);
}

void Console::printLine(std::string_view text) {
  screen_->printLine(text);
}

void Console::printCells(int row, int column, std::span<const Cell> cells) {
  screen_->printCells(row, column, cells);
}

std::string Console::inkey() {
  gatherKeys(keys_);
  std::string key = keys_.pop();
  if (watcher_ != nullptr && !key.empty() && watcher_->claimsKey(key)) return {};
  return key;
}

void Console::limitFrames(int perSecond) {
  presentScreen(*screen_);
  if (watcher_ != nullptr) {
    // The keys that came while the frame was drawn are queued first, so that the watcher
    // knows whether the next frame will already answer one of them.
    gatherKeys(keys_);
    watcher_->screenShown(*screen_, !keys_.empty());
  }
  if (const auto wakeTime = limiter_.schedule(now(), perSecond)) sleepUntil(*wakeTime);
}

void Console::endProgram() {
  constexpr int kPromptRow = kScreenRows;
  constexpr int kPromptPace = 30;
  screen_->locate(kPromptRow, 1);
  screen_->printLine(std::string(kScreenColumns, ' '));
  screen_->locate(kPromptRow, 1);
  screen_->printLine("Press any key to continue");
  gatherKeys(keys_);
  keys_.clear();
  startNewScreen();
  while (true) {
    limitFrames(kPromptPace);
    if (!inkey().empty()) break;
  }
  throw ProgramEnd(0);
}

}  // namespace zarnovik
