// The terminal's line modes for the game, set on the terminal and put back as the shell had
// them. Not raw: Ctrl+C, Ctrl+Z and Ctrl+\ stay signals. Without echo and line editing, and
// without flow control, so that Ctrl+S and Ctrl+Q are keys like any other and never freeze
// the game. Output is not translated, so that a line feed moves the cursor down only.
#pragma once

#include <termios.h>

namespace zarnovik {

class TerminalModes {
 public:
  // Reads the shell's modes of the terminal on fd; throws TerminalUnavailable when it has none.
  explicit TerminalModes(int fd);
  // Puts the shell's modes back.
  ~TerminalModes() { leave(); }
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;
  TerminalModes(TerminalModes&&) = delete;
  TerminalModes& operator=(TerminalModes&&) = delete;

  // The game's modes; also after a stop, when the shell has had the terminal.
  void enter() const;
  void leave() const;
  [[nodiscard]] const termios& shellModes() const { return shell_; }

  // The game's modes made from the shell's.
  [[nodiscard]] static termios gameModesOf(const termios& shell);

 private:
  int fd_;
  termios shell_{};
};

}  // namespace zarnovik
