/*
 * Asks the terminal driver for its window size; a failed call or a zero dimension gives nothing.
 */
#include "terminal/terminal_size.hpp"

#include <sys/ioctl.h>

namespace zarnovik {

std::optional<DeviceSize> readTerminalSize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
  return DeviceSize{size.ws_row, size.ws_col};
}

}  // namespace zarnovik
