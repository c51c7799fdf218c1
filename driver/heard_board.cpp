// Sentences are parts joined by ". "; a part that places pieces is "NAME WAY" items joined by
// "; ". A number in a way counts the steps of the directions after it.
#include "driver/heard_board.hpp"

#include <charconv>
#include <regex>

#include "driver/screen_reader.hpp"

namespace zarnovik::driver {

namespace {

// Gives at least one piece, an empty one for empty text. For the last piece `end` is npos, and
// substr cuts the huge count down to what is left.
std::vector<std::string> splitAt(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    pieces.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + separator.size();
  }
}

bool isPieceName(std::string_view name) {
  return name == "M" || name == "S" || name == "K" || name == "H" || name == "wreck";
}

// The pattern must put the digits in its first group, the part that becomes the number.
std::optional<int> readNumber(const std::string& text, const std::regex& pattern) {
  std::smatch found;
  if (!std::regex_search(text, found, pattern)) return std::nullopt;
  return std::stoi(found[1].str());
}

}  // namespace

// A number holds for the directions after it until the next number: "2 down right" gives (2, 2)
// and "3 up 1 left" gives (-3, -1). Without a number a direction is one step.
std::optional<std::pair<int, int>> readWay(std::string_view way) {
  if (way == "here") return std::pair{0, 0};
  int rows = 0;
  int columns = 0;
  int steps = 1;
  bool hasDirection = false;
  for (const std::string& word : splitAt(way, " ")) {
    int number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    // The number has to fill the whole word: "2x" is taken for a direction, matches none and makes
    // the whole way unreadable.
    if (error == std::errc() && end == word.data() + word.size()) {
      steps = number;
    } else if (word == "up" || word == "down") {
      rows = word == "up" ? -steps : steps;
      hasDirection = true;
    } else if (word == "left" || word == "right") {
      columns = word == "left" ? -steps : steps;
      hasDirection = true;
    } else {
      return std::nullopt;
    }
  }
  if (!hasDirection) return std::nullopt;
  return std::pair{rows, columns};
}

std::vector<std::string> splitParts(std::string_view sentence) {
  // The closing full stop has no blank after it, so the split would leave it on the last part,
  // where "left." is no direction.
  if (sentence.ends_with('.')) sentence.remove_suffix(1);
  return splitAt(sentence, ". ");
}

std::vector<HeardPiece> readPieces(std::string_view sentence) {
  std::vector<HeardPiece> pieces;
  for (const std::string& part : splitParts(sentence)) {
    std::vector<HeardPiece> inPart;
    for (const std::string& item : splitAt(part, "; ")) {
      // The first blank ends the name and the rest is the way: "K 2 down right" becomes K at (2,
      // 2).
      const std::size_t space = item.find(' ');
      if (space == std::string::npos || !isPieceName(item.substr(0, space))) break;
      const auto way = readWay(std::string_view(item).substr(space + 1));
      if (!way) break;
      inPart.push_back({item.substr(0, space), way->first, way->second});
    }
    pieces.insert(pieces.end(), inPart.begin(), inPart.end());
  }
  return pieces;
}

std::optional<Position> readPlace(std::string_view sentence) {
  static const std::regex kPlace("Q at column ([0-9]+), row ([0-9]+)");
  std::match_results<std::string_view::const_iterator> found;
  if (!std::regex_search(sentence.begin(), sentence.end(), found, kPlace)) return std::nullopt;
  // The sentence gives the column first, Position takes the row first. The 1 added is for the
  // wall: column 12, row 5 becomes row 6, column 13.
  return Position{std::stoi(found[2].str()) + 1, std::stoi(found[1].str()) + 1};
}

bool hasMorePages(std::string_view page) {
  return page.ends_with("More on F2.");
}

std::optional<GameState> readHeardBoard(const std::vector<std::string>& pages) {
  if (pages.empty()) return std::nullopt;
  static const std::regex kEnergy("Energy (-?[0-9]+)");
  static const std::regex kSafeTeleports("safe teleports ([0-9]+)");
  const std::optional<Position> player = readPlace(pages.front());
  const std::optional<int> energy = readNumber(pages.front(), kEnergy);
  const std::optional<int> safeTeleports = readNumber(pages.front(), kSafeTeleports);
  // All three must come from the first page; later pages are read for their pieces alone.
  if (!player || !energy || !safeTeleports) return std::nullopt;
  std::vector<Position> wrecks;
  std::vector<Position> chasers;
  for (const std::string& page : pages) {
    for (const HeardPiece& piece : readPieces(page)) {
      // With the Q at row 6, column 13, a piece "2 down right" lands on row 8, column 15.
      const Position at{player->row + piece.rows, player->column + piece.columns};
      (piece.name == "wreck" ? wrecks : chasers).push_back(at);
    }
  }
  return boardOf(*player, wrecks, chasers, *energy, *safeTeleports);
}

}  // namespace zarnovik::driver
