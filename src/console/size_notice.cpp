/*
 * Joins the size notice into one string, wraps it greedily word by word, then drops the last lines
 * that do not fit.
 */
#include "console/size_notice.hpp"

#include <algorithm>
#include <cstddef>

namespace zarnovik {

std::vector<std::string> wrapText(std::string_view text, int width) {
  // A limit of 0 would cut nothing off a long word and loop forever, so widths below 1 count as 1.
  const auto limit = static_cast<std::size_t>(width < 1 ? 1 : width);
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    at = end + 1;
    // Repeated blanks give an empty word, which adds nothing.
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
        // The word is kept and tried again on the emptied line.
        lines.push_back(std::move(line));
        line.clear();
      }
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> sizeNoticeLines(DeviceSize size, std::string_view deviceName) {
  const DeviceSize needed = kSmallestPlayableSize;
  const std::string notice = "Zarnovik needs a " + std::string(deviceName) + " of at least " +
                             std::to_string(needed.columns) + " x " + std::to_string(needed.rows) +
                             "; this one is " + std::to_string(size.columns) + " x " +
                             std::to_string(size.rows) + ". Enlarge it to go on, or press Esc to quit.";
  // Shown as a frame of the screen, so on no more of the device than the screen covers.
  std::vector<std::string> lines = wrapText(notice, std::min(size.columns, kScreenColumns));
  // Clamped before the cast, since a negative count would become huge.
  const auto rows = static_cast<std::size_t>(std::clamp(size.rows, 0, kScreenRows));
  if (lines.size() > rows) lines.resize(rows);
  return lines;
}

}  // namespace zarnovik
