/*
 * Drawing changes only the cell grid; limitFrames hands the grid to the backend and then sleeps,
 * while inkey moves arrived keys into the queue and pops one.
 */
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
  return keys_.pop();
}

void Console::limitFrames(int perSecond) {
  // Presenting comes before now() is read, so the time it takes counts towards the frame's period.
  presentScreen(*screen_);
  if (const auto wakeTime = limiter_.schedule(now(), perSecond)) sleepUntil(*wakeTime);
}

void Console::endProgram() {
  constexpr int kPromptRow = kScreenRows;
  constexpr int kPromptPace = 30;
  screen_->locate(kPromptRow, 1);
  screen_->printLine(std::string(kScreenColumns, ' '));
  screen_->locate(kPromptRow, 1);
  screen_->printLine("Press any key to continue");
  // Keys that arrived before the prompt are gathered and dropped, so they cannot answer it.
  gatherKeys(keys_);
  keys_.clear();
  // Must precede the first limitFrames, or the prompt's own frame could be dropped.
  startNewScreen();
  while (true) {
    limitFrames(kPromptPace);
    if (!inkey().empty()) break;
  }
  throw ProgramEnd(0);
}

}  // namespace zarnovik
