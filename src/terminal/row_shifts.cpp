/*
 * Reduces both frames to one string per row, then reports each row of the new frame whose text
 * changed in place yet occurs exactly once in either frame, so its match stands at another row.
 */
#include "terminal/row_shifts.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace zarnovik {

namespace {

using RowTexts = std::array<std::string, kScreenRows>;

// Curses compares rows by their characters alone, colours aside.
RowTexts textsOf(const ScreenBuffer& screen) {
  RowTexts texts;
  for (int row = 1; row <= kScreenRows; ++row) texts[static_cast<std::size_t>(row - 1)] = screen.rowText(row);
  return texts;
}

}  // namespace

std::vector<int> findShiftedRows(const ScreenBuffer& last, const ScreenBuffer& next) {
  const RowTexts lastTexts = textsOf(last);
  const RowTexts nextTexts = textsOf(next);
  std::vector<int> shifted;
  for (std::size_t row = 0; row < nextTexts.size(); ++row) {
    const std::string& text = nextTexts[row];
    if (text == lastTexts[row]) continue;
    // Repeated rows pair with nothing: two blank rows in the new frame count 2, so neither is
    // reported.
    if (std::count(nextTexts.begin(), nextTexts.end(), text) != 1) continue;
    if (std::count(lastTexts.begin(), lastTexts.end(), text) != 1) continue;
    shifted.push_back(static_cast<int>(row) + 1);
  }
  return shifted;
}

}  // namespace zarnovik
