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
      return {ScreenCell::kDefaultColor, false, {}};
    case ColorDepth::Eight:
      return {base, bright, {}};
    case ColorDepth::Palette:
      return {base + (bright ? 8 : 0), false, {}};
    case ColorDepth::Direct: {
      // Each channel 0xaa where the colour has it, 0x55 added for the bright ones; brown
      // has half its green.
      const auto channel = [&](int bit) {
        const int on = (gameColor & bit) != 0 ? 0xaa : 0;
        return static_cast<std::uint8_t>(on + (bright ? 0x55 : 0));
      };
      Rgb rgb{channel(4), channel(2), channel(1)};
      if (gameColor == 6) rgb.green = 0x55;
      return {ScreenCell::kDirectColor, false, rgb};
    }
  }
  return {};
}

ExpectedLook lookOf(const ScreenCell& cell) {
  return {cell.foreground, cell.bold, cell.foreground == ScreenCell::kDirectColor ? cell.rgb : Rgb{}};
}

std::string describe(const ExpectedLook& look) {
  std::string color = look.foreground == ScreenCell::kDefaultColor
                          ? "default colour"
                          : "palette " + std::to_string(look.foreground);
  if (look.foreground == ScreenCell::kDirectColor) {
    color = "RGB " + std::to_string(look.rgb.red) + "," + std::to_string(look.rgb.green) + "," +
            std::to_string(look.rgb.blue);
  }
  return color + (look.bold ? ", bold" : "");
}

bool showsCaught(const TerminalSession& session, ColorDepth depth) {
  return depth != ColorDepth::None && lookOf(session.cell(kBoardRows, 1)) == expectedLook(4, depth);
}

}  // namespace zarnovik::e2e
