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

TEST(ExtendedKeyTest, TextIsNulThenCode) {
  EXPECT_EQ(extendedKeyText(ExtendedKey::Up), std::string("\0H", 2));
  EXPECT_EQ(extendedKeyText(ExtendedKey::Unknown), std::string("\0\xff", 2));
}

}  // namespace
}  // namespace zarnovik
