// The game's only way to the screen, the keyboard, the frame clock and the random source.
// Rules, screens and the program flow call these operations and nothing else of the platform.
// Drawing goes into the cell grid; a backend presents the grid once a frame and gathers keys.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "console/cell.hpp"
#include "console/frame_limiter.hpp"
#include "console/key_queue.hpp"
#include "console/random_source.hpp"
#include "console/screen_size.hpp"
#include "console/screen_watcher.hpp"

namespace zarnovik {

// The cell grid is known here only by name: the screens, rules and flow that draw through the
// console are not rebuilt when the grid's header changes; the backends that present it, and the
// tests that read it, include console/screen_buffer.hpp.
class ScreenBuffer;

class Console {
 public:
  Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  Console(Console&&) = delete;
  Console& operator=(Console&&) = delete;
  virtual ~Console();

  // Called by every screen before each write. Rows 1-25, columns 1-80; others are clipped.
  void locate(int row, int column);
  // Foreground 0-15 for later writes; the background is always 0.
  void setColor(int foreground);
  // The text at the cursor, then the cursor to column 1 of the next row. Never scrolls.
  void printLine(std::string_view text);
  // Called by the board renderer, a row at a time: the cells from (row, column) on, each in its
  // own colour, exactly as locate, setColor and printLine would write them cell by cell; the
  // cursor then goes to column 1 of the next row and the colour is the last cell's. Never
  // scrolls.
  void printCells(int row, int column, std::span<const Cell> cells);

  // Called once per frame by the frame loop and by the key waits. Never waits: returns "" when
  // no key is queued, one character for a character key (Esc is "\x1b"), or "\0" and a key code
  // for keys that are not characters. A key the screen's watcher claims is taken from the
  // queue and returns "" too: it passes no turn.
  std::string inkey();

  // Called at the top of every frame. Presents the frame drawn since the last call, then sleeps
  // so that frames begin perSecond times a second. The only place the game ever sleeps.
  // While the device is smaller than kSmallestPlayableSize no frame of the game is presented:
  // the size notice stands in its place until the device has room again, and Esc meanwhile
  // ends the program by throwing ProgramEnd(0) (there is no room for the end prompt).
  void limitFrames(int perSecond);

  // The next random value, uniform in [0, 1) in steps of 2^-24.
  double rnd() { return drawRandom(); }
  // Called once at start-up, so that runs differ.
  void randomizeFromClock() { random_.seed(clockSeed()); }

  // Called on Esc. Writes "Press any key to continue" on row 25, waits for a new key, then ends
  // the program by throwing ProgramEnd(0), which unwinds to main. Never returns.
  [[noreturn]] void endProgram();

  // Called before drawing a screen that replaces what the last one meant (the end prompt, the
  // title after a game): a device still drawing earlier frames behind a slow link may drop
  // them, since nothing of theirs matters any more. Draws nothing; never blocks.
  void dropUndrawnFrames() { discardUndrawnOutput(); }

  [[nodiscard]] const ScreenBuffer& screen() const { return *screen_; }

  // Called by a main before the game starts: the watcher is told of every frame presented
  // from then on and offered every key. nullptr: none. The watcher must outlive its watch.
  void watchScreen(ScreenWatcher* watcher) { watcher_ = watcher; }

 protected:
  // Shows the grid on the device: the game's frame, or the size notice while the device is too
  // small. Called before every sleep and every wait for a key. Never waits for room.
  virtual void presentScreen(const ScreenBuffer& screen) = 0;
  // Moves the keys that have arrived into the queue. Never waits.
  virtual void gatherKeys(KeyQueue& keys) = 0;
  // The device's size in cells, as the backend knows it now; called at the top of every frame.
  // Never waits. A device that cannot be too small keeps the default.
  [[nodiscard]] virtual DeviceSize measureDevice() { return kScreenSize; }
  // Waits at most `limit` for a key or an event of the device, and answers the events (which
  // may end the program); the keys stay for gatherKeys. Called only while the device is too
  // small.
  virtual void waitForInput(std::chrono::milliseconds limit) { sleepUntil(now() + limit); }
  // What the player calls the device, for the size notice ("terminal", "window").
  [[nodiscard]] virtual std::string_view deviceName() const { return "window"; }
  [[nodiscard]] virtual Clock::time_point now() = 0;
  virtual void sleepUntil(Clock::time_point wakeTime) = 0;
  // A seed from the time of day, fine enough that two runs in the same second differ.
  [[nodiscard]] virtual std::uint64_t clockSeed() = 0;
  virtual double drawRandom() { return random_.next(); }
  // For dropUndrawnFrames; nothing where every frame is shown as it is presented.
  virtual void discardUndrawnOutput() {}
  // For presentScreen: whether keys wait whose turns will change the screen again, so that a
  // backend behind a slow link may leave this frame undrawn.
  [[nodiscard]] bool hasKeysWaiting() const { return !keys_.empty(); }

 private:
  void waitForRoom();
  // Out of line: the browser build rewrites limitFrames, as every function on the way to a
  // sleep, to unwind and rewind the stack, which would double whatever the watcher's work
  // brought into it.
  [[gnu::noinline]] void tellWatcher();

  std::unique_ptr<ScreenBuffer> screen_;
  KeyQueue keys_;
  FrameLimiter limiter_;
  RandomSource random_;
  ScreenWatcher* watcher_ = nullptr;
};

}  // namespace zarnovik
