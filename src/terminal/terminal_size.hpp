// The terminal's size as the kernel reports it, and whether the game fits in it: 80 columns
// and 24 rows at least. With exactly 24 rows the end prompt of row 25 takes row 24, which the
// game never writes.
#pragma once

#include <optional>

namespace zarnovik {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

inline constexpr TerminalSize kSmallestPlayableSize{24, 80};

// The size of the terminal on the descriptor; nothing when it does not say.
std::optional<TerminalSize> readTerminalSize(int fd);

[[nodiscard]] inline bool isPlayable(TerminalSize size) {
  return size.rows >= kSmallestPlayableSize.rows && size.columns >= kSmallestPlayableSize.columns;
}

}  // namespace zarnovik
