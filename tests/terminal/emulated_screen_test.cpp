// The emulator every reader of a terminal goes through reads xterm-direct's colour form as the
// colour sent, however the bytes arrive: whole, or cut at any point as a pty read cuts them.
#include "driver/emulated_screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zarnovik {
namespace {

using driver::EmulatedScreen;
using driver::Rgb;

TEST(EmulatedScreenTest, ReadsTheItuColourFormAsSentAtEverySplit) {
  struct FormCase {
    const char* name;
    std::string_view bytes;
    Rgb foreground;
  };
  const FormCase cases[] = {
      {"ITU form with the empty colour space", "\x1b[38:2::255:85:85mX", {255, 85, 85}},
      {"ITU form after bold", "\x1b[1;38:2::0:170:170mX", {0, 170, 170}},
      {"ITU form without the colour space", "\x1b[38:2:170:85:0mX", {170, 85, 0}},
      {"semicolon form", "\x1b[38;2;85;85;255mX", {85, 85, 255}},
  };
  for (const FormCase& test : cases) {
    for (std::size_t split = 0; split <= test.bytes.size(); ++split) {
      SCOPED_TRACE(std::string(test.name) + ", split at " + std::to_string(split));
      EmulatedScreen screen(2, 10);
      screen.write(test.bytes.substr(0, split));
      screen.write(test.bytes.substr(split));
      EXPECT_EQ(screen.cell(1, 1).character, U'X');
      EXPECT_EQ(screen.cell(1, 1).foreground, driver::ScreenCell::kDirectColor);
      EXPECT_EQ(screen.cell(1, 1).rgb, test.foreground);
    }
  }
}

// Text is never held back: what is not a control sequence shows at once.
TEST(EmulatedScreenTest, ShowsTextAtOnceEvenWhereItLooksLikeAColourForm) {
  EmulatedScreen screen(2, 20);
  screen.write("38:2::1");
  EXPECT_EQ(screen.rowText(1).substr(0, 7), "38:2::1");
}

}  // namespace
}  // namespace zarnovik
