#include "terminal/size_notice.hpp"

#include <curses.h>

#include <algorithm>

#include "console/screen_buffer.hpp"

namespace zarnovik {

std::vector<std::string> wrapText(std::string_view text, int width) {
  const auto limit = static_cast<std::size_t>(width < 1 ? 1 : width);
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    at = end + 1;
    while (!word.empty()) {
      const std::size_t room = line.empty() ? limit : limit - std::min(limit, line.size() + 1);
      if (word.size() <= room) {
        if (!line.empty()) line += ' ';
        line += word;
        word = {};
      } else if (line.empty()) {
        lines.emplace_back(word.substr(0, limit));
        word.remove_prefix(limit);
      } else {
        lines.push_back(std::move(line));
        line.clear();
      }
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

void drawSizeNotice(TerminalSize reported) {
  const std::string notice = "Zarnovik needs a terminal of at least " + std::to_string(kScreenColumns) +
                             " x " + std::to_string(kScreenRows) + "; this one is " +
                             std::to_string(reported.columns) + " x " + std::to_string(reported.rows) +
                             ". Enlarge it to go on, or press Esc to quit.";
  werase(stdscr);
  clearok(curscr, TRUE);
  int row = 0;
  for (const std::string& line : wrapText(notice, COLS)) {
    if (row >= LINES) break;
    mvaddnstr(row++, 0, line.c_str(), COLS);
  }
  wrefresh(stdscr);
}

}  // namespace zarnovik
