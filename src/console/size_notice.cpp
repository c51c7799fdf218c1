/*
 * Builds the notice as one sentence, wraps it to the device's width and drops the lines that don't
 * fit its height. wrapText fills a line word by word and starts a new one when the next word has
 * no room.
 */
#include "console/size_notice.hpp"

#include <algorithm>
#include <cstddef>

namespace zarnovik {

std::vector<std::string> wrapText(std::string_view text, int width) {
  // A width of 0 or less counts as 1; with a limit of 0 the cutting of long words would never end.
  const auto limit = static_cast<std::size_t>(width < 1 ? 1 : width);
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    // Steps over the blank; a run of blanks gives empty words, which add nothing.
    at = end + 1;
    while (!word.empty()) {
      // The 1 is the blank before the word. The min keeps a full line at room 0, where the
      // unsigned subtraction would otherwise wrap round.
      const std::size_t room = line.empty() ? limit : limit - std::min(limit, line.size() + 1);
      if (word.size() <= room) {
        if (!line.empty()) line += ' ';
        line += word;
        word = {};
      } else if (line.empty()) {
        // With width 4, "abcdefghij" becomes "abcd", "efgh" and then "ij", which later words may
        // join.
        lines.emplace_back(word.substr(0, limit));
        word.remove_prefix(limit);
      } else {
        // The word is kept and tried again on the empty line.
        lines.push_back(std::move(line));
        line.clear();
      }
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> sizeNoticeLines(int columns, int rows, int neededColumns, int neededRows,
                                         std::string_view device) {
  const std::string notice = "Zarnovik needs a " + std::string(device) + " of at least " +
                             std::to_string(neededColumns) + " x " + std::to_string(neededRows) +
                             "; this one is " + std::to_string(columns) + " x " + std::to_string(rows) +
                             ". Enlarge it to go on, or press Esc to quit.";
  std::vector<std::string> lines = wrapText(notice, columns);
  // The end is cut first, so a very low window loses the hint about Esc; negative rows count as 0.
  if (lines.size() > static_cast<std::size_t>(std::max(rows, 0)))
    lines.resize(static_cast<std::size_t>(std::max(rows, 0)));
  return lines;
}

}  // namespace zarnovik
