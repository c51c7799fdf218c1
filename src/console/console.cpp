#include "console/console.hpp"

#include <string>
#include <vector>

#include "console/extended_key.hpp"
#include "console/program_end.hpp"
#include "console/screen_buffer.hpp"
#include "console/size_notice.hpp"

namespace zarnovik {

namespace {

// How often the size wait looks at the device again.
constexpr std::chrono::milliseconds kRoomPoll{100};
// Enough for every key a backend reads in one look (a paste included), so that none is lost
// unseen: an Esc among them ends the wait.
constexpr std::size_t kRoomWaitKeys = 4096;

// The notice as a frame of its own, in the start colour from the top left on blanks.
void drawSizeNotice(ScreenBuffer& notice, DeviceSize size, std::string_view deviceName) {
  notice = ScreenBuffer{};
  int row = 1;
  for (const std::string& line : sizeNoticeLines(size, deviceName)) {
    notice.locate(row++, 1);
    notice.printLine(line);
  }
}

}  // namespace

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
  waitForRoom();
  presentScreen(*screen_);
  if (watcher_ != nullptr) tellWatcher();
  if (const auto wakeTime = limiter_.schedule(now(), perSecond)) sleepUntil(*wakeTime);
}

// The notice is presented like any frame, once a look, so that a backend that had to skip
// one (a terminal still taking the last) shows it at the next; the watcher is told of each,
// so that a player who listens hears it too (once: it says only what is new on a screen). The
// keys typed meanwhile never reach the game, but the watcher's own still do their work there
// (the notice said again). A new size may arrive in any look: the next frame of the game is
// then painted whole, as after any change of size.
void Console::waitForRoom() {
  DeviceSize size = measureDevice();
  if (isPlayable(size)) return;
  ScreenBuffer notice;
  DeviceSize drawnFor{};
  KeyQueue keys(kRoomWaitKeys);
  for (; !isPlayable(size); size = measureDevice()) {
    if (size != drawnFor) drawSizeNotice(notice, size, deviceName());
    drawnFor = size;
    presentScreen(notice);
    if (watcher_ != nullptr) watcher_->screenShown(notice, false);
    waitForInput(kRoomPoll);
    gatherKeys(keys);
    while (!keys.empty()) {
      const std::string key = keys.pop();
      if (isEsc(key)) throw ProgramEnd(0);
      if (watcher_ != nullptr) watcher_->claimsKey(key);
    }
  }
}

void Console::tellWatcher() {
  // The keys that came while the frame was drawn are queued first, so that the watcher knows
  // whether the next frame will already answer one of them.
  gatherKeys(keys_);
  watcher_->screenShown(*screen_, !keys_.empty());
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
  dropUndrawnFrames();
  while (true) {
    limitFrames(kPromptPace);
    if (!inkey().empty()) break;
  }
  throw ProgramEnd(0);
}

}  // namespace zarnovik
