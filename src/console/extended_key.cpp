/*
 * Turns function keys and Alt with the digit row into one-byte codes, which extendedKeyText wraps
 * as key text; keys outside the tables become Unknown.
 */
#include "console/extended_key.hpp"

#include <array>
#include <cstddef>

namespace zarnovik {

std::uint8_t functionKeyCode(int number) {
  if (number < 1 || number > 60) return static_cast<std::uint8_t>(ExtendedKey::Unknown);
  // F13 is 13: group 1, key 0, code 84. F23 has key 10, so it takes the second table: 135 + 10 -
  // 10 = 135. Groups 2 and 3 share their codes.
  const int group = (number - 1) / 12;  // plain, Shift, Ctrl, Ctrl+Shift, Alt
  const int key = (number - 1) % 12;    // F1 = 0
  static constexpr std::array<int, 5> kFirstTen{59, 84, 94, 94, 104};
  static constexpr std::array<int, 5> kElevenTwelve{133, 135, 137, 137, 139};
  const auto index = static_cast<std::size_t>(group);
  return static_cast<std::uint8_t>(key < 10 ? kFirstTen[index] + key : kElevenTwelve[index] + key - 10);
}

std::uint8_t altDigitRowCode(char key) {
  if (key >= '1' && key <= '9')
    return static_cast<std::uint8_t>(static_cast<int>(ExtendedKey::Alt1) + key - '1');
  switch (key) {
    case '0':
      return static_cast<std::uint8_t>(ExtendedKey::Alt0);
    case '-':
      return static_cast<std::uint8_t>(ExtendedKey::AltMinus);
    case '=':
      return static_cast<std::uint8_t>(ExtendedKey::AltEquals);
    default:
      return static_cast<std::uint8_t>(ExtendedKey::Unknown);
  }
}

std::string extendedKeyText(std::uint8_t code) {
  // The braces list two characters; a C string would end at the zero.
  return std::string{'\0', static_cast<char>(code)};
}

}  // namespace zarnovik
