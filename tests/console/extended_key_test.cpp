/*
 * Checks how keys without a character of their own become numeric codes, and how such a code
 * becomes the two-character text the game reads. Function keys and Alt with the digit row are each
 * mapped by a plain function, with 255 for what has no code. Esc is told apart by its whole text,
 * since longer texts can contain the same character.
 */
#include "console/extended_key.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zarnovik {
namespace {

TEST(ExtendedKeyTest, NumbersFunctionKeysAsTerminfoDoes) {
  struct FunctionCase {
    int number;
    int code;
  };
  const FunctionCase cases[] = {{1, 59},   {10, 68}, {11, 133}, {12, 134}, {13, 84}, {24, 136}, {25, 94},
                                {36, 138}, {37, 94}, {49, 104}, {60, 140}, {0, 255}, {61, 255}, {-1, 255}};
  for (const FunctionCase& test : cases) {
    SCOPED_TRACE("F" + std::to_string(test.number));
    EXPECT_EQ(functionKeyCode(test.number), test.code);
  }
}

TEST(ExtendedKeyTest, EscIsOnlyTheOneCharacterTextOfCode27) {
  EXPECT_TRUE(isEsc("\x1b"));
  EXPECT_FALSE(isEsc(""));
  EXPECT_FALSE(isEsc(std::string{'\0', '\x1b'}));
  EXPECT_FALSE(isEsc("\x1b["));
  EXPECT_FALSE(isEsc("e"));
}

TEST(ExtendedKeyTest, NumbersTheDigitRowWithAltFrom120) {
  struct DigitCase {
    char key;
    int code;
  };
  const DigitCase cases[] = {{'1', 120}, {'5', 124}, {'9', 128}, {'0', 129},
                             {'-', 130}, {'=', 131}, {'a', 255}, {'+', 255}};
  for (const DigitCase& test : cases) {
    SCOPED_TRACE(std::string("Alt+") + test.key);
    EXPECT_EQ(altDigitRowCode(test.key), test.code);
  }
}

TEST(ExtendedKeyTest, TextIsNulThenCode) {
  // The length 2 is needed: without it the string would end at the leading NUL and be empty.
  EXPECT_EQ(extendedKeyText(ExtendedKey::Up), std::string("\0H", 2));
  EXPECT_EQ(extendedKeyText(ExtendedKey::Unknown), std::string("\0\xff", 2));
}

}  // namespace
}  // namespace zarnovik
