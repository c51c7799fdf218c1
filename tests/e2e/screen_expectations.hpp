// What the end-to-end tests expect the game's screens to look like, beside the driver that
// reads them: how a colour index of the game should show on a terminal of a given kind, the
// title picture as start-up loads it, and how test cases print.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "core/game_state.hpp"
#include "driver/game_bot.hpp"
#include "driver/screen_reader.hpp"
#include "driver/terminal_session.hpp"
#include "terminal/terminal_colors.hpp"

namespace zarnovik::e2e {

// The tests speak the driver's names as their own.
using namespace zarnovik::driver;

// The game state with the title picture loaded, as start-up leaves it: what the title must show.
GameState loadedPicture();

// How a colour index of the game shows: the emulator's palette index (or kDirectColor and
// the RGB value) and whether bold.
struct ExpectedLook {
  int foreground = ScreenCell::kDefaultColor;
  bool bold = false;
  Rgb rgb;  // only for kDirectColor
  friend bool operator==(const ExpectedLook&, const ExpectedLook&) = default;
};

// The game's index on the standard text palette, as the terminal should show it: the
// palette index of the same colour (the terminal numbers red and blue, cyan and brown the
// other way round), bright ones as bold over the base colour where only 8 colours exist,
// the standard text palette's RGB value where the terminal takes direct colour, and nothing
// at all without colour.
ExpectedLook expectedLook(int gameColor, ColorDepth depth);
ExpectedLook lookOf(const ScreenCell& cell);
std::string describe(const ExpectedLook& look);

// A caught level draws its wall in colour 4.
bool showsCaught(const TerminalSession& session, ColorDepth depth);

// Test cases print by name, so that test lists and failures read as the tables do. Each test
// file's unnamed namespace takes it in with a using-declaration, where the lookup finds it.
template <typename Case>
requires requires(const Case& test) {
  std::string_view(test.name);
}
void PrintTo(const Case& test, std::ostream* out) {
  *out << test.name;
}

// Names each case of a parameterised test by its name, for INSTANTIATE_TEST_SUITE_P, so that
// ctest lists the cases as the tables name them.
struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& tested) const {
    return std::string(tested.param.name);
  }
};

}  // namespace zarnovik::e2e
