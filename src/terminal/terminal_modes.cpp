/*
 * Reads the shell's modes once, at construction; enter derives the game's from that saved copy
 * each time, so entering again after a stop never builds on modes already changed.
 */
#include "terminal/terminal_modes.hpp"

#include "terminal/terminal_unavailable.hpp"

namespace zarnovik {

TerminalModes::TerminalModes(int fd) : fd_(fd) {
  if (tcgetattr(fd_, &shell_) != 0) throw TerminalUnavailable("the terminal's modes cannot be read");
}

termios TerminalModes::gameModesOf(const termios& shell) {
  termios game = shell;
  game.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  game.c_lflag |= ISIG;
  // Enter arrives as the carriage return the key sends; no byte is changed or dropped.
  game.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
  game.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL | ONLRET);
  // With ICANON off these two take effect: a read returns as soon as one byte is there, with no
  // timer.
  game.c_cc[VMIN] = 1;
  game.c_cc[VTIME] = 0;
  return game;
}

void TerminalModes::enter() const {
  const termios game = gameModesOf(shell_);
  tcsetattr(fd_, TCSANOW, &game);
}

void TerminalModes::leave() const {
  tcsetattr(fd_, TCSANOW, &shell_);
}

}  // namespace zarnovik
