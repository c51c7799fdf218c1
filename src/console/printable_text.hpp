// The one rule for what shows as itself: a cell's character on every device (the terminal's
// frame writer, the Windows console, the page, which holds its copy of the rule to this one),
// and text from outside the program (an argument, TERM) quoted in a message on the player's
// terminal by the command line and the terminal type check.
#pragma once

#include <string>
#include <string_view>

namespace zarnovik {

// Whether a character shows as itself, rather than acting on the device (a C0 or C1 control,
// DEL) or being no character at all (half of a surrogate pair, a value past U+10FFFF).
[[nodiscard]] constexpr bool isPrintable(char32_t character) {
  if (character < 0x80) return character >= 0x20 && character != 0x7F;
  return character >= 0xA0 && character <= 0x10FFFF && (character < 0xD800 || character > 0xDFFF);
}

// What every device shows in place of a character that is not printable.
inline constexpr char kUnprintableStandIn = '?';

// A cell's character as every device shows it. A cell holds one byte, so only ASCII is a whole
// character there: a byte of 0x80 or above is at most a piece of one, and shows as the stand-in
// as a control does.
[[nodiscard]] constexpr char shownCellCharacter(char character) {
  const auto byte = static_cast<unsigned char>(character);
  return byte < 0x80 && isPrintable(byte) ? character : kUnprintableStandIn;
}

// The text with every character that is not printable shown as the stand-in: C0 controls,
// DEL, the C1 controls (as UTF-8, or as the single bytes an 8-bit terminal reads as controls)
// and every byte that is not part of valid UTF-8. Other UTF-8 characters pass unchanged, so a
// name in any language still reads as typed.
std::string showPrintable(std::string_view text);

}  // namespace zarnovik
