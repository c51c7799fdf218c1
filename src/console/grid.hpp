// A value for every cell of a rows x columns area, addressed by Position (counted from 1).
// The screen model keeps its cells in one; the rules count what stands on each board cell in
// another. Positions are not checked: callers keep to the area, as the board's interior does.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "console/position.hpp"

namespace zarnovik {

template <typename T, int Rows, int Columns>
class Grid {
 public:
  static constexpr auto kRowLength = static_cast<std::size_t>(Columns);

  [[nodiscard]] T& operator[](Position at) { return cells_[index(at)]; }
  [[nodiscard]] const T& operator[](Position at) const { return cells_[index(at)]; }

  // The cells of one row, left to right.
  [[nodiscard]] std::span<const T, kRowLength> row(int row) const {
    return std::span<const T, kRowLength>(&cells_[index({row, 1})], kRowLength);
  }

  // Every cell, row by row from the top left: the grid's own memory, one row-major array.
  [[nodiscard]] std::span<const T, static_cast<std::size_t>(Rows* Columns)> all() const { return cells_; }

  friend bool operator==(const Grid&, const Grid&) = default;

 private:
  static constexpr std::size_t index(Position at) {
    return static_cast<std::size_t>(at.row - 1) * static_cast<std::size_t>(Columns) +
           static_cast<std::size_t>(at.column - 1);
  }

  std::array<T, static_cast<std::size_t>(Rows* Columns)> cells_{};
};

}  // namespace zarnovik
