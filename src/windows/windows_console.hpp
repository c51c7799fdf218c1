// The Windows console behind the game. Constructing it takes the console over: a screen buffer
// of its own made active, the cursor hidden, raw key input and the title "Zarnovik" (the code
// pages stay as they are); destroying it gives the console back as it was, on every way out of the program.
//
// Frames are written as the runs of cells that changed (WriteConsoleOutputW), keys read as
// input records (ReadConsoleInputW) and paced by a high-resolution timer. Ctrl+C and
// Ctrl+Break end the program with status 130, closing the window, logging off and shutting
// down with 129 (see control_events.hpp), by throwing ProgramEnd from the next console call.
#pragma once

#include <cstdint>
#include <memory>

#include "console/console.hpp"

namespace zarnovik {

class WindowsConsole final : public Console {
 public:
  // Throws std::runtime_error when there is no console to play in, or another game plays in
  // this one (console_claim.hpp); the console is then left as it is.
  WindowsConsole();
  ~WindowsConsole() override;
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;
  WindowsConsole(WindowsConsole&&) = delete;
  WindowsConsole& operator=(WindowsConsole&&) = delete;

 protected:
  // Writes what changed since the last frame; all of it after the window moved or changed size.
  void presentScreen(const ScreenBuffer& screen) override;
  void gatherKeys(KeyQueue& keys) override;
  // The window as last read: on a size record, and every few frames.
  DeviceSize measureDevice() override;
  // Wakes early for a key or a control event, and ends the program for the event.
  void waitForInput(std::chrono::milliseconds limit) override;
  Clock::time_point now() override;
  // Wakes early for a control event, and ends the program for it.
  void sleepUntil(Clock::time_point wakeTime) override;
  std::uint64_t clockSeed() override;

 private:
  class Session;
  std::unique_ptr<Session> session_;
};

}  // namespace zarnovik
