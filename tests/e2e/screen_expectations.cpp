#include "e2e/screen_expectations.hpp"

#include <array>

#include "core/board.hpp"
#include "screens/title_screen.hpp"
#include "support/game_board.hpp"

namespace zarnovik::e2e {

GameState loadedPicture() {
  GameState state = tests::makeBoard();
  loadTitlePicture(state);
  return state;
}

ExpectedLook expectedLook(int gameColor, ColorDepth depth) {
  // The game's 0-7 (black, blue, green, cyan, red, magenta, brown, light grey) on the
  // terminal's palette (black, red, green, yellow, blue, magenta, cyan, white).
  static constexpr std::array<int, 8> kPaletteBase{0, 4, 2, 6, 1, 5, 3, 7};
  const int base = kPaletteBase[static_cast<std::size_t>(gameColor & 7)];
  const bool bright = gameColor >= 8;
  switch (depth) {
    case ColorDepth::None:
      return {ScreenCell::kDefaultColor, false};
    case ColorDepth::Eight:
      return {base, bright};
    case ColorDepth::Sixteen:
      return {base + (bright ? 8 : 0), false};
  }
  return {};
}

ExpectedLook lookOf(const ScreenCell& cell) {
  return {cell.foreground, cell.bold};
}

std::string describe(const ExpectedLook& look) {
  const std::string color = look.foreground == ScreenCell::kDefaultColor
                                ? "default colour"
                                : "palette " + std::to_string(look.foreground);
  return color + (look.bold ? ", bold" : "");
}

bool showsCaught(const TerminalSession& session, ColorDepth depth) {
  return depth != ColorDepth::None && lookOf(session.cell(kBoardRows, 1)) == expectedLook(4, depth);
}

}  // namespace zarnovik::e2e
