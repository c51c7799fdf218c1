// The real terminal behind the console: termios and terminfo, with a frame writer and a key
// decoder of the program's own. It owns the terminal session: constructing it takes the
// terminal over, destroying it gives the terminal back as it was (modes, cursor, main
// screen), on every way out of the program.
//
// Besides presenting frames and gathering keys it answers what a terminal does to a program:
// SIGINT, SIGTERM, SIGHUP and SIGQUIT end the program with status 128 + the signal's number,
// by throwing ProgramEnd from the next console call, so every destructor runs; the other
// signals whose default action ends a process throw EndedBySignal the same way, and main ends
// the process by the signal once the terminal is back; Ctrl+Z gives the terminal back and
// stops; a terminal that has gone away ends the program as a hang-up would. Its size is read
// at the start and again at every SIGWINCH.
#pragma once

#include <cstdint>
#include <memory>

#include "console/console.hpp"
#include "terminal/terminal_unavailable.hpp"

namespace zarnovik {

class TerminalConsole final : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;
  TerminalConsole(TerminalConsole&&) = delete;
  TerminalConsole& operator=(TerminalConsole&&) = delete;

 protected:
  // Sends what changed since the last frame the terminal took.
  void presentScreen(const ScreenBuffer& screen) override;
  void gatherKeys(KeyQueue& keys) override;
  DeviceSize measureDevice() override;
  void waitForInput(std::chrono::milliseconds limit) override;
  [[nodiscard]] std::string_view deviceName() const override { return "terminal"; }
  Clock::time_point now() override;
  // Wakes early for a signal, acts on it, and sleeps on.
  void sleepUntil(Clock::time_point wakeTime) override;
  std::uint64_t clockSeed() override;
  // Drops the frames the terminal may not have drawn yet; the next frame is painted whole,
  // its bottom row first.
  void discardUndrawnOutput() override;

 private:
  class Session;
  std::unique_ptr<Session> session_;
};

}  // namespace zarnovik
