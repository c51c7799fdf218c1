// The same keys as each backend's device delivers them: the bytes xterm sends and the input
// record the Windows console gives, with the one key text both must be turned into. The
// terminal's tests feed the bytes to the key decoder, the Windows tests the records to the
// console's key translation. The page sends none of these keys but Shift with an editing key,
// which is the key itself (its own table is held by tests/browser/expected_keys.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/extended_key.hpp"

namespace zarnovik::vocabulary {

// The Windows console's values (windows.h), spelt here so that the table is portable; the
// Windows tests check them against the header.
inline constexpr std::uint16_t kVkBack = 0x08;
inline constexpr std::uint16_t kVkTab = 0x09;
inline constexpr std::uint16_t kVkClear = 0x0C;
inline constexpr std::uint16_t kVkReturn = 0x0D;
inline constexpr std::uint16_t kVkEscape = 0x1B;
inline constexpr std::uint16_t kVkPrior = 0x21;
inline constexpr std::uint16_t kVkNext = 0x22;
inline constexpr std::uint16_t kVkEnd = 0x23;
inline constexpr std::uint16_t kVkHome = 0x24;
inline constexpr std::uint16_t kVkLeft = 0x25;
inline constexpr std::uint16_t kVkUp = 0x26;
inline constexpr std::uint16_t kVkRight = 0x27;
inline constexpr std::uint16_t kVkDown = 0x28;
inline constexpr std::uint16_t kVkInsert = 0x2D;
inline constexpr std::uint16_t kVkDelete = 0x2E;
inline constexpr std::uint16_t kVkF1 = 0x70;
inline constexpr std::uint16_t kVkF5 = 0x74;
inline constexpr std::uint16_t kVkF11 = 0x7A;
inline constexpr std::uint16_t kVkF12 = 0x7B;
inline constexpr std::uint32_t kRightAlt = 0x0001;
inline constexpr std::uint32_t kLeftAlt = 0x0002;
inline constexpr std::uint32_t kRightCtrl = 0x0004;
inline constexpr std::uint32_t kLeftCtrl = 0x0008;
inline constexpr std::uint32_t kShift = 0x0010;
inline constexpr std::uint32_t kEnhanced = 0x0100;

struct ConsoleRecord {
  std::uint16_t virtualKey;
  std::uint16_t scanCode;
  char16_t character;
  std::uint32_t controlKeyState;
};

struct VocabularyCase {
  const char* name;
  std::string_view terminalBytes;
  ConsoleRecord record;
  std::string text;
};

inline std::string code(int value) {
  return extendedKeyText(static_cast<std::uint8_t>(value));
}

// The codes are a PC keyboard's, written out rather than asked of console/extended_key.hpp.
inline std::vector<VocabularyCase> vocabularyCases() {
  const std::string unknown = code(255);
  return {
      {"F1", "\x1bOP", {kVkF1, 0x3B, 0, 0}, code(59)},
      {"Shift+F1", "\x1b[1;2P", {kVkF1, 0x3B, 0, kShift}, code(84)},
      {"F5", "\x1b[15~", {kVkF5, 0x3F, 0, 0}, code(63)},
      {"Shift+F5", "\x1b[15;2~", {kVkF5, 0x3F, 0, kShift}, code(88)},
      {"Ctrl+F5", "\x1b[15;5~", {kVkF5, 0x3F, 0, kLeftCtrl}, code(98)},
      {"Ctrl+Shift+F5 is Ctrl+F5", "\x1b[15;6~", {kVkF5, 0x3F, 0, kRightCtrl | kShift}, code(98)},
      {"Alt+F5", "\x1b[15;3~", {kVkF5, 0x3F, 0, kLeftAlt}, code(108)},
      {"Alt+Shift+F5 names no key", "\x1b[15;4~", {kVkF5, 0x3F, 0, kLeftAlt | kShift}, unknown},
      {"Alt+F11", "\x1b[23;3~", {kVkF11, 0x57, 0, kLeftAlt}, code(139)},
      {"Ctrl+F12", "\x1b[24;5~", {kVkF12, 0x58, 0, kLeftCtrl}, code(138)},
      {"Up", "\x1b[A", {kVkUp, 0x48, 0, kEnhanced}, code(72)},
      {"Shift+Up is Up", "\x1b[1;2A", {kVkUp, 0x48, 0, kEnhanced | kShift}, code(72)},
      {"Ctrl+Up", "\x1b[1;5A", {kVkUp, 0x48, 0, kEnhanced | kLeftCtrl}, code(141)},
      {"Alt+Up", "\x1b[1;3A", {kVkUp, 0x48, 0, kEnhanced | kLeftAlt}, code(152)},
      {"Ctrl+Alt+Up names no key", "\x1b[1;7A", {kVkUp, 0x48, 0, kEnhanced | kLeftCtrl | kLeftAlt}, unknown},
      {"Ctrl+Left", "\x1b[1;5D", {kVkLeft, 0x4B, 0, kEnhanced | kRightCtrl}, code(115)},
      {"Ctrl+Right", "\x1b[1;5C", {kVkRight, 0x4D, 0, kEnhanced | kLeftCtrl}, code(116)},
      {"Alt+Down", "\x1b[1;3B", {kVkDown, 0x50, 0, kEnhanced | kLeftAlt}, code(160)},
      {"Alt+Home", "\x1b[1;3H", {kVkHome, 0x47, 0, kEnhanced | kLeftAlt}, code(151)},
      {"Ctrl+End", "\x1b[1;5F", {kVkEnd, 0x4F, 0, kEnhanced | kLeftCtrl}, code(117)},
      {"Ctrl+Page Up", "\x1b[5;5~", {kVkPrior, 0x49, 0, kEnhanced | kLeftCtrl}, code(132)},
      {"Alt+Page Down", "\x1b[6;3~", {kVkNext, 0x51, 0, kEnhanced | kLeftAlt}, code(161)},
      {"Alt+Insert", "\x1b[2;3~", {kVkInsert, 0x52, 0, kEnhanced | kLeftAlt}, code(162)},
      {"Ctrl+Delete", "\x1b[3;5~", {kVkDelete, 0x53, 0, kEnhanced | kLeftCtrl}, code(147)},
      {"Shift+Delete is Delete", "\x1b[3;2~", {kVkDelete, 0x53, 0, kEnhanced | kShift}, code(83)},
      {"Ctrl+keypad 5 without NumLock", "\x1b[1;5E", {kVkClear, 0x4C, 0, kLeftCtrl}, code(143)},
      {"Shift+Tab", "\x1b[Z", {kVkTab, 0x0F, u'\t', kShift}, code(15)},
      {"Alt+Q", "\x1bq", {'Q', 0x10, u'q', kLeftAlt}, code(16)},
      {"Alt+Shift+A",
       "\x1b"
       "A",
       {'A', 0x1E, u'A', kLeftAlt | kShift},
       code(30)},
      {"Alt+M", "\x1bm", {'M', 0x32, u'm', kRightAlt}, code(50)},
      {"Alt+1",
       "\x1b"
       "1",
       {'1', 0x02, u'1', kLeftAlt},
       code(120)},
      {"Alt+Esc", "\x1b\x1b", {kVkEscape, 0x01, 0, kLeftAlt}, code(1)},
      {"Alt+Backspace", "\x1b\x7f", {kVkBack, 0x0E, u'\b', kLeftAlt}, code(14)},
      {"Alt+Enter", "\x1b\r", {kVkReturn, 0x1C, u'\r', kLeftAlt}, code(28)},
  };
}

}  // namespace zarnovik::vocabulary
