/*
 * Turns a key and its modifiers into a one-byte code, and a code into key text. Function and
 * editing keys each have a table row of four codes, from which codeOf picks one by modifier; for
 * Alt with a character key, altKeyCode works the code out from the letter rows, the digits or a
 * few single cases. A combination without a code gives kUnknown. The tables are constant, so calls
 * may come in any order.
 */
#include "console/extended_key.hpp"

#include <array>
#include <cstddef>
#include <string_view>

namespace zarnovik {

namespace {

constexpr std::uint8_t kUnknown = static_cast<std::uint8_t>(ExtendedKey::Unknown);

// A key's codes by the modifiers that pick them.
struct KeyCodes {
  std::uint8_t plain;
  std::uint8_t shift;
  std::uint8_t ctrl;
  std::uint8_t alt;
};

// F1-F12.
constexpr std::array<KeyCodes, 12> kFunctionKeys{{
    {59, 84, 94, 104},
    {60, 85, 95, 105},
    {61, 86, 96, 106},
    {62, 87, 97, 107},
    {63, 88, 98, 108},
    {64, 89, 99, 109},
    {65, 90, 100, 110},
    {66, 91, 101, 111},
    {67, 92, 102, 112},
    {68, 93, 103, 113},
    {133, 135, 137, 139},
    {134, 136, 138, 140},
}};

// In the order of EditingKey. Shift leaves them as they are.
constexpr std::array<KeyCodes, 11> kEditingKeys{{
    {71, 71, 119, 151},       // Home
    {72, 72, 141, 152},       // Up
    {73, 73, 132, 153},       // PageUp
    {75, 75, 115, 155},       // Left
    {76, 76, 143, kUnknown},  // Center
    {77, 77, 116, 157},       // Right
    {79, 79, 117, 159},       // End
    {80, 80, 145, 160},       // Down
    {81, 81, 118, 161},       // PageDown
    {82, 82, 146, 162},       // Insert
    {83, 83, 147, 163},       // Delete
}};

// Alt is tested first, so Ctrl+Alt+F1 is kUnknown and not 94; Ctrl comes before Shift, so
// Ctrl+Shift+F1 is 94.
std::uint8_t codeOf(const KeyCodes& codes, KeyModifiers modifiers) {
  if (modifiers.alt) return modifiers.ctrl || modifiers.shift ? kUnknown : codes.alt;
  if (modifiers.ctrl) return codes.ctrl;
  return modifiers.shift ? codes.shift : codes.plain;
}

// The letter keys' rows, each from its first key's scan code.
constexpr std::array<std::string_view, 3> kLetterRows{"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr std::array<std::uint8_t, 3> kLetterRowStarts{16, 30, 44};

std::uint8_t letterScanCode(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  for (std::size_t row = 0; row < kLetterRows.size(); ++row) {
    // Codes run on along a row: 's' is at 1 in the second row, so 30 + 1 gives 31.
    const std::size_t at = kLetterRows[row].find(letter);
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(kLetterRowStarts[row] + at);
  }
  return kUnknown;
}

std::uint8_t code(ExtendedKey key) {
  return static_cast<std::uint8_t>(key);
}

}  // namespace

std::uint8_t functionKeyCode(int key, KeyModifiers modifiers) {
  if (key < 1 || key > static_cast<int>(kFunctionKeys.size())) return kUnknown;
  return codeOf(kFunctionKeys[static_cast<std::size_t>(key - 1)], modifiers);
}

std::uint8_t editingKeyCode(EditingKey key, KeyModifiers modifiers) {
  // Not range-checked: key must be a named enumerator, and the table must keep the enum's order.
  return codeOf(kEditingKeys[static_cast<std::size_t>(key)], modifiers);
}

bool isLetterScanCode(std::uint16_t scanCode) {
  for (std::size_t row = 0; row < kLetterRows.size(); ++row) {
    // The end is exclusive: 16-25, 30-38 and 44-50 are letters, 26 is not.
    if (scanCode >= kLetterRowStarts[row] && scanCode < kLetterRowStarts[row] + kLetterRows[row].size())
      return true;
  }
  return false;
}

std::uint8_t altKeyCode(char key) {
  if (const std::uint8_t letter = letterScanCode(key); letter != kUnknown) return letter;
  // '3' gives 120 + 2 = 122. '0' comes before '1' as a character but after '9' in the codes, so it
  // has its own case.
  if (key >= '1' && key <= '9') return static_cast<std::uint8_t>(code(ExtendedKey::Alt1) + key - '1');
  switch (key) {
    case '0':
      return code(ExtendedKey::Alt0);
    case '-':
      return code(ExtendedKey::AltMinus);
    case '=':
      return code(ExtendedKey::AltEquals);
    case '\x1b':
      return code(ExtendedKey::AltEsc);
    case '\t':
      return code(ExtendedKey::AltTab);
    case '\b':
    case '\x7f':
      return code(ExtendedKey::AltBackspace);
    case '\r':
    case '\n':
      return code(ExtendedKey::AltEnter);
    default:
      return kUnknown;
  }
}

std::string extendedKeyText(std::uint8_t code) {
  // The braces make a string of two characters, so the leading '\0' is kept and the size is 2.
  return std::string{'\0', static_cast<char>(code)};
}

}  // namespace zarnovik
