// The game's screen, 80 x 25, and the least a device (a terminal, a console window) must show
// of it. 80 x 24 is enough: the game never writes row 24, so a device of 24 rows shows row 25,
// the end prompt, in its last row. The console and the device backends apply these; none
// defines its own.
#pragma once

#include <optional>

namespace zarnovik {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

struct DeviceSize {
  int rows = 0;
  int columns = 0;
  friend bool operator==(const DeviceSize&, const DeviceSize&) = default;
};

// The whole screen: what a device that can never be too small (a test's, the page's) reports.
inline constexpr DeviceSize kScreenSize{kScreenRows, kScreenColumns};
inline constexpr DeviceSize kSmallestPlayableSize{24, 80};

[[nodiscard]] constexpr bool isPlayable(DeviceSize size) {
  return size.rows >= kSmallestPlayableSize.rows && size.columns >= kSmallestPlayableSize.columns;
}

// The device row (from 1) that shows the screen's row, or nothing when the device leaves it out:
// row 24 on a device of exactly 24 rows, and the rows below a smaller device's last.
[[nodiscard]] constexpr std::optional<int> deviceRowOf(int screenRow, int deviceRows) {
  if (deviceRows == kSmallestPlayableSize.rows && deviceRows < kScreenRows) {
    if (screenRow == kScreenRows) return deviceRows;
    if (screenRow == deviceRows) return std::nullopt;
  }
  if (screenRow > deviceRows) return std::nullopt;
  return screenRow;
}

}  // namespace zarnovik
