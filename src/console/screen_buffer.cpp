#include "console/screen_buffer.hpp"

#include <algorithm>
#include <cstddef>

namespace zarnovik {

namespace {
std::size_t index(int oneBased) {
  return static_cast<std::size_t>(oneBased - 1);
}
}  // namespace

void ScreenBuffer::locate(int row, int column) {
  cursorRow_ = std::clamp(row, 1, kScreenRows);
  cursorColumn_ = std::clamp(column, 1, kScreenColumns);
}

void ScreenBuffer::setColor(int foreground) {
  color_ = std::clamp(foreground, 0, 15);
}

void ScreenBuffer::printLine(std::string_view text) {
  auto& row = cells_[index(cursorRow_)];
  const auto foreground = static_cast<std::uint8_t>(color_);
  int column = cursorColumn_;
  for (const char character : text) {
    if (column > kScreenColumns) break;
    Cell& target = row[index(column)];
    const Cell next{character, foreground};
    if (target != next) {
      target = next;
      ++revision_;
    }
    ++column;
  }
  cursorRow_ = std::min(cursorRow_ + 1, kScreenRows);
  cursorColumn_ = 1;
}

const Cell& ScreenBuffer::cell(int row, int column) const {
  return cells_[index(std::clamp(row, 1, kScreenRows))][index(std::clamp(column, 1, kScreenColumns))];
}

std::string ScreenBuffer::rowText(int row) const {
  std::string text;
  text.reserve(kScreenColumns);
  for (const Cell& cell : cells_[index(std::clamp(row, 1, kScreenRows))]) text += cell.character;
  return text;
}

}  // namespace zarnovik
