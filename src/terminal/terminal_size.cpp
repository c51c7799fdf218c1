#include "terminal/terminal_size.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace zarnovik {

std::optional<TerminalSize> readTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
    return std::nullopt;
  return TerminalSize{size.ws_row, size.ws_col};
}

TerminalSize boundForCurses(TerminalSize reported) {
  return {std::min(reported.rows, kLargestCursesSize.rows),
          std::min(reported.columns, kLargestCursesSize.columns)};
}

}  // namespace zarnovik
