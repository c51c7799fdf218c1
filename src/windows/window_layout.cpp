/*
 * Maps rows unchanged until the window is too short for the whole screen.
 */
#include "windows/window_layout.hpp"

#include "console/screen_buffer.hpp"

namespace zarnovik {

std::optional<int> windowRowOf(int screenRow, int windowRows) {
  if (windowRows >= kScreenRows) return screenRow;
  if (screenRow < kNeededRows) return screenRow;
  // With 24 window rows, 23 stays 23, 25 becomes 24 and 24 gives nothing.
  if (screenRow == kScreenRows) return kNeededRows;
  return std::nullopt;
}

}  // namespace zarnovik
