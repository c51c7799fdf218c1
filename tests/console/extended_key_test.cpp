/*
 * Checks how keys become codes and text: function keys and Alt combinations map to numbers, with
 * 255 as the answer where there is no code, and an extended key's text is a NUL followed by its
 * code.
 */
#include "console/extended_key.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zarnovik {
namespace {

// Out of range: no key, whatever the modifiers.
TEST(ExtendedKeyTest, OnlyF1ToF12AreFunctionKeys) {
  for (const int key : {0, 13, -1}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(functionKeyCode(key), 255);
    EXPECT_EQ(functionKeyCode(key, KeyModifiers{true, false, false}), 255);
  }
}

TEST(ExtendedKeyTest, EscIsOnlyTheOneCharacterTextOfCode27) {
  EXPECT_TRUE(isEsc("\x1b"));
  EXPECT_FALSE(isEsc(""));
  EXPECT_FALSE(isEsc(std::string{'\0', '\x1b'}));
  EXPECT_FALSE(isEsc("\x1b["));
  EXPECT_FALSE(isEsc("e"));
}

TEST(ExtendedKeyTest, NumbersAltKeysByTheirKeysOnAPcKeyboard) {
  struct AltCase {
    char key;
    int code;
  };
  // Letters are numbered along their keyboard row: q is 16, so P, the tenth key, is 16 + 9 = 25.
  // '+' gives 255 although '=' has a code.
  const AltCase cases[] = {{'1', 120},  {'5', 124}, {'9', 128},   {'0', 129}, {'-', 130}, {'=', 131},
                           {'q', 16},   {'P', 25},  {'a', 30},    {'l', 38},  {'z', 44},  {'m', 50},
                           {'\t', 165}, {'\b', 14}, {'\x7f', 14}, {'\n', 28}, {'+', 255}, {'\0', 255}};
  for (const AltCase& test : cases) {
    SCOPED_TRACE(std::string("Alt+") + test.key);
    EXPECT_EQ(altKeyCode(test.key), test.code);
  }
  // The letters' scan codes are what altKeyCode gives, and nothing between their rows.
  for (const int scanCode : {15, 26, 29, 39, 43, 51})
    EXPECT_FALSE(isLetterScanCode(static_cast<std::uint16_t>(scanCode))) << scanCode;
  for (char letter = 'a'; letter <= 'z'; ++letter)
    EXPECT_TRUE(isLetterScanCode(altKeyCode(letter))) << letter;
}

TEST(ExtendedKeyTest, TextIsNulThenCode) {
  // The length 2 is needed: a literal read up to its first NUL would give an empty string.
  EXPECT_EQ(extendedKeyText(ExtendedKey::Up), std::string("\0H", 2));
  EXPECT_EQ(extendedKeyText(ExtendedKey::Unknown), std::string("\0\xff", 2));
}

}  // namespace
}  // namespace zarnovik
