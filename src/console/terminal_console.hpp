// The real terminal behind the console, on the wide-character ncurses. It owns the terminal
// session: constructing it takes the terminal over, destroying it gives the terminal back as
// it was, on every way out of the program.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "console/console.hpp"

namespace zarnovik {

// The terminal cannot be used: not a terminal, or a type terminfo does not know.
class TerminalUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TerminalConsole final : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;
  TerminalConsole(TerminalConsole&&) = delete;
  TerminalConsole& operator=(TerminalConsole&&) = delete;

 protected:
  void presentScreen(const ScreenBuffer& screen) override;
  void gatherKeys(KeyQueue& keys) override;
  Clock::time_point now() override;
  void sleepUntil(Clock::time_point wakeTime) override;
  std::uint64_t clockSeed() override;

 private:
  void setUpColors();
  void paintAll(const ScreenBuffer& screen);

  struct Session;
  Session* session_;
  int terminalColors_ = 0;
  std::uint64_t presentedRevision_ = 0;
  bool presentedOnce_ = false;
};

}  // namespace zarnovik
