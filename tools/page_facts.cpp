// zarnovik_page_facts: the game's constants that the page, its icons and its tests need, as the
// JSON of web/game_facts.json: the screen's size, how many keys wait at most, the board's size
// (its walls are its first and last rows and columns, from the screen's top left), the
// console's 16 colours, each piece's letter and colour on the board, and the bytes a cell shows
// as themselves (console/printable_text.hpp), with what stands for the others. With no argument it
// prints them (build/tools/zarnovik_page_facts > web/game_facts.json writes the file anew);
// with --check FILE it says in one line, and fails, when FILE is not what it would print. The
// page_facts test runs the check, so that the page never draws from constants the game left.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/key_queue.hpp"
#include "console/palette_rgb.hpp"
#include "console/printable_text.hpp"
#include "console/screen_size.hpp"
#include "core/board.hpp"
#include "screens/board_looks.hpp"

namespace {

using zarnovik::Look;

std::string sizeJson(int rows, int columns) {
  return "{\"rows\": " + std::to_string(rows) + ", \"columns\": " + std::to_string(columns) + "}";
}

std::string paletteJson() {
  std::string json;
  for (const std::uint32_t rgb : zarnovik::kPaletteRgb) {
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "#%06x", static_cast<unsigned>(rgb));
    json += (json.empty() ? "[\"" : ", \"") + std::string(hex.data()) + "\"";
  }
  return json + "]";
}

std::string lookJson(Look look) {
  return std::string(R"({"glyph": ")") + zarnovik::kLookGlyphs[look] + R"(", "colour": )" +
         std::to_string(zarnovik::kLookColors[look]) + "}";
}

// The chasers in the order of their looks, by their cellCode mod 5.
std::string looksJson() {
  std::string chasers;
  for (int look = zarnovik::kChaser; look < zarnovik::kPlayer; ++look)
    chasers += (chasers.empty() ? "[" : ", ") + lookJson(static_cast<Look>(look));
  return "{\n    \"player\": " + lookJson(zarnovik::kPlayer) + ",\n    \"chasers\": " + chasers +
         "],\n    \"wreck\": " + lookJson(zarnovik::kWreck) +
         ",\n    \"wall\": " + lookJson(zarnovik::kBorder) + "\n  }";
}

bool isShownAsItself(int byte) {
  const auto character = static_cast<char>(byte);
  return zarnovik::shownCellCharacter(character) == character;
}

// The one run of bytes the rule shows as themselves, found by asking it of every byte; the page
// keeps the run's ends. A rule of more than one run would need more, and throws.
std::string printableJson() {
  int first = 0;
  while (first < 256 && !isShownAsItself(first)) ++first;
  int last = first;
  while (last + 1 < 256 && isShownAsItself(last + 1)) ++last;
  for (int byte = last + 1; byte < 256; ++byte) {
    if (isShownAsItself(byte)) throw std::logic_error("the printable bytes are more than one run");
  }
  return "{\"first\": " + std::to_string(first) + ", \"last\": " + std::to_string(last) +
         ", \"standIn\": " + std::to_string(zarnovik::kUnprintableStandIn) + "}";
}

std::string factsJson() {
  return "{\n  \"screen\": " + sizeJson(zarnovik::kScreenRows, zarnovik::kScreenColumns) +
         ",\n  \"keyQueueLength\": " + std::to_string(zarnovik::KeyQueue::kCapacity) +
         ",\n  \"board\": " + sizeJson(zarnovik::kBoardRows, zarnovik::kBoardColumns) +
         ",\n  \"palette\": " + paletteJson() + ",\n  \"looks\": " + looksJson() +
         ",\n  \"printable\": " + printableJson() + "\n}\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string facts = factsJson();
  if (argc == 1) {
    std::fputs(facts.c_str(), stdout);
    return 0;
  }
  if (argc != 3 || std::string_view(argv[1]) != "--check") {
    std::fputs("usage: zarnovik_page_facts [--check FILE]\n", stderr);
    return 2;
  }
  std::ifstream file(argv[2], std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (written == facts) return 0;
  std::fprintf(stderr, "%s is not the game's constants; write it anew with zarnovik_page_facts > %s\n",
               argv[2], argv[2]);
  return 1;
}
