// The key texts of input records as the Windows console delivers them: each case is a record
// with the virtual key, scan code, character and control-key state a real keyboard gives.
#include "windows/console_keys.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/extended_key.hpp"
#include "support/key_vocabulary.hpp"

namespace zarnovik {
namespace {

// One key record and the text it must give. An expected value of std::nullopt means the record is
// no key at all, which differs from a key without a text of its own: that one gives the Unknown
// code. The name is for failure messages.
struct KeyCase {
  const char* name;
  WORD virtualKey;
  WORD scanCode;
  wchar_t character;
  DWORD state;
  std::optional<std::string> expected;
};

// Builds a single key press, with every field not set here left at zero. Neither name nor expected
// is read, so records that are only fed into a reader put std::nullopt there without claiming
// anything. A release is made by clearing bKeyDown on the result afterwards.
KEY_EVENT_RECORD pressOf(const KeyCase& key) {
  KEY_EVENT_RECORD record{};
  record.bKeyDown = TRUE;
  record.wRepeatCount = 1;
  record.wVirtualKeyCode = key.virtualKey;
  record.wVirtualScanCode = key.scanCode;
  record.uChar.UnicodeChar = key.character;
  record.dwControlKeyState = key.state;
  return record;
}

// Translates each record by itself, so keys spread over several records cannot be tested here;
// those go through KeyRecordReader further down. A failed case does not stop the ones after it.
void expectKeyTexts(const std::initializer_list<KeyCase>& cases) {
  for (const KeyCase& key : cases) {
    SCOPED_TRACE(key.name);
    EXPECT_EQ(keyTextOf(pressOf(key)), key.expected);
  }
}

std::string code(ExtendedKey key) {
  return extendedKeyText(key);
}

// The character decides, not the virtual key: Shift+8 still carries the virtual key '8' but must
// give "*". The e acute has neither virtual key nor scan code, only U+00E9, which must come out as
// its two UTF-8 bytes C3 A9.
TEST(ConsoleKeysTest, GameKeysOnTheMainKeyboardAreTheirCharacters) {
  expectKeyTexts({
      {"7", '7', 0x08, L'7', 0, "7"},
      {"0", '0', 0x0B, L'0', 0, "0"},
      {"Shift+8 as *", '8', 0x09, L'*', SHIFT_PRESSED, "*"},
      {"Shift+= as +", VK_OEM_PLUS, 0x0D, L'+', SHIFT_PRESSED, "+"},
      {"q", 'Q', 0x10, L'q', 0, "q"},
      {"Enter", VK_RETURN, 0x1C, L'\r', 0, "\r"},
      {"Backspace", VK_BACK, 0x0E, L'\b', 0, "\b"},
      {"e acute", 0, 0, L'\u00e9', 0, "\xc3\xa9"},
  });
}

// With NumLock on the keypad sends its own virtual keys. The scan codes cannot tell a digit from a
// navigation key: 0x4F is keypad 1 here and End in the next test. Keypad 4 without a character
// must be found by its virtual key alone.
TEST(ConsoleKeysTest, KeypadWithNumLockOnGivesDigitsStarAndPlus) {
  expectKeyTexts({
      {"keypad 1", VK_NUMPAD1, 0x4F, L'1', NUMLOCK_ON, "1"},
      {"keypad 5", VK_NUMPAD5, 0x4C, L'5', NUMLOCK_ON, "5"},
      {"keypad 9", VK_NUMPAD9, 0x49, L'9', NUMLOCK_ON, "9"},
      {"keypad 0", VK_NUMPAD0, 0x52, L'0', NUMLOCK_ON, "0"},
      {"keypad *", VK_MULTIPLY, 0x37, L'*', NUMLOCK_ON, "*"},
      {"keypad +", VK_ADD, 0x4E, L'+', NUMLOCK_ON, "+"},
      // A console that sends no character for them still has the virtual key.
      {"keypad 4 without character", VK_NUMPAD4, 0x4B, 0, NUMLOCK_ON, "4"},
      // Whatever layout turns the main row's keys into, the keypad stays a keypad.
      {"keypad 7 under a layout without digits", VK_NUMPAD7, 0x47, L'7', NUMLOCK_ON | SHIFT_PRESSED, "7"},
  });
}

// These records carry no character and no ENHANCED_KEY, so the navigation virtual key is what
// names the key. The last case has NUMLOCK_ON set and still expects Up: the lock bit must not turn
// a navigation virtual key back into a digit.
TEST(ConsoleKeysTest, KeypadWithNumLockOffGivesTheExtendedCodes) {
  expectKeyTexts({
      {"keypad 7 Home", VK_HOME, 0x47, 0, 0, code(ExtendedKey::Home)},
      {"keypad 8 Up", VK_UP, 0x48, 0, 0, code(ExtendedKey::Up)},
      {"keypad 9 PgUp", VK_PRIOR, 0x49, 0, 0, code(ExtendedKey::PageUp)},
      {"keypad 4 Left", VK_LEFT, 0x4B, 0, 0, code(ExtendedKey::Left)},
      {"keypad 5 Center", VK_CLEAR, 0x4C, 0, 0, code(ExtendedKey::Center)},
      {"keypad 6 Right", VK_RIGHT, 0x4D, 0, 0, code(ExtendedKey::Right)},
      {"keypad 1 End", VK_END, 0x4F, 0, 0, code(ExtendedKey::End)},
      {"keypad 2 Down", VK_DOWN, 0x50, 0, 0, code(ExtendedKey::Down)},
      {"keypad 3 PgDn", VK_NEXT, 0x51, 0, 0, code(ExtendedKey::PageDown)},
      {"keypad 0 Ins", VK_INSERT, 0x52, 0, 0, code(ExtendedKey::Insert)},
      {"keypad . Del", VK_DELETE, 0x53, 0, 0, code(ExtendedKey::Delete)},
      // Shift turns NumLock round for the keypad.
      {"Shift+keypad 8 with NumLock", VK_UP, 0x48, 0, NUMLOCK_ON | SHIFT_PRESSED, code(ExtendedKey::Up)},
  });
}

// ENHANCED_KEY marks the dedicated keys and makes no difference to arrows and editing keys. For
// Enter it does: the same virtual key, scan code and character give "\r" without the flag and
// KeypadEnter with it. Shift+Tab carries a tab character, yet BackTab must win over it.
TEST(ConsoleKeysTest, DedicatedNavigationKeysMeanTheSameAsTheKeypads) {
  expectKeyTexts({
      {"Up arrow", VK_UP, 0x48, 0, ENHANCED_KEY | NUMLOCK_ON, code(ExtendedKey::Up)},
      {"Left arrow", VK_LEFT, 0x4B, 0, ENHANCED_KEY, code(ExtendedKey::Left)},
      {"Home", VK_HOME, 0x47, 0, ENHANCED_KEY, code(ExtendedKey::Home)},
      {"Page Down", VK_NEXT, 0x51, 0, ENHANCED_KEY, code(ExtendedKey::PageDown)},
      {"Delete", VK_DELETE, 0x53, 0, ENHANCED_KEY, code(ExtendedKey::Delete)},
      {"keypad Enter", VK_RETURN, 0x1C, L'\r', ENHANCED_KEY, code(ExtendedKey::KeypadEnter)},
      {"Shift+Tab", VK_TAB, 0x0F, L'\t', SHIFT_PRESSED, code(ExtendedKey::BackTab)},
  });
}

TEST(ConsoleKeysTest, EscIsEscWithOrWithoutItsCharacter) {
  expectKeyTexts({
      {"Esc as Windows sends it", VK_ESCAPE, 0x01, L'\x1b', 0, "\x1b"},
      {"Esc as wine sends it", VK_ESCAPE, 0x01, 0, 0, "\x1b"},
      {"Alt+Esc", VK_ESCAPE, 0x01, 0, LEFT_ALT_PRESSED, code(ExtendedKey::AltEsc)},
  });
}

// The table spells the console's values out; they must be the header's.
static_assert(vocabulary::kVkBack == VK_BACK && vocabulary::kVkTab == VK_TAB &&
              vocabulary::kVkClear == VK_CLEAR && vocabulary::kVkReturn == VK_RETURN &&
              vocabulary::kVkEscape == VK_ESCAPE);
static_assert(vocabulary::kVkPrior == VK_PRIOR && vocabulary::kVkNext == VK_NEXT &&
              vocabulary::kVkEnd == VK_END && vocabulary::kVkHome == VK_HOME &&
              vocabulary::kVkLeft == VK_LEFT && vocabulary::kVkUp == VK_UP &&
              vocabulary::kVkRight == VK_RIGHT && vocabulary::kVkDown == VK_DOWN &&
              vocabulary::kVkInsert == VK_INSERT && vocabulary::kVkDelete == VK_DELETE);
static_assert(vocabulary::kVkF1 == VK_F1 && vocabulary::kVkF5 == VK_F5 && vocabulary::kVkF11 == VK_F11 &&
              vocabulary::kVkF12 == VK_F12);
// These bits go unchanged into dwControlKeyState, so a differing value would make a table case
// press another modifier than it names.
static_assert(vocabulary::kRightAlt == RIGHT_ALT_PRESSED && vocabulary::kLeftAlt == LEFT_ALT_PRESSED &&
              vocabulary::kRightCtrl == RIGHT_CTRL_PRESSED && vocabulary::kLeftCtrl == LEFT_CTRL_PRESSED &&
              vocabulary::kShift == SHIFT_PRESSED && vocabulary::kEnhanced == ENHANCED_KEY);

// The keys every backend must give the same texts for, as the console's records bring them.
TEST(ConsoleKeysTest, SpeaksTheSameKeysAsEveryBackend) {
  for (const vocabulary::VocabularyCase& test : vocabulary::vocabularyCases()) {
    SCOPED_TRACE(test.name);
    // The expected text is the table's own, so the KeyCase built here leaves its field empty. The
    // cast is there because brace initialization refuses a narrowing conversion to wchar_t.
    const vocabulary::ConsoleRecord& record = test.record;
    EXPECT_EQ(
        keyTextOf(pressOf({test.name, record.virtualKey, record.scanCode,
                           static_cast<wchar_t>(record.character), record.controlKeyState, std::nullopt})),
        test.text);
  }
}

// With Alt alone the scan code gives the number and the character is ignored: Q has scan code
// 0x10, so 16, and M has 0x32, so 50. The digit row is shifted by 118: Alt+1 has scan code 2 and
// gives 120, Alt+0 has 11 and gives 129. Ctrl+Space brings no character and still has a code, and
// Pause counts as a key, though an unknown one.
TEST(ConsoleKeysTest, AltAndCtrlKeysAreTheTerminalsKeys) {
  expectKeyTexts({
      {"Alt+Q by its scan code", 'Q', 0x10, L'q', LEFT_ALT_PRESSED, extendedKeyText(16)},
      {"Alt+M", 'M', 0x32, L'm', RIGHT_ALT_PRESSED, extendedKeyText(50)},
      {"Alt+1", '1', 0x02, L'1', LEFT_ALT_PRESSED, extendedKeyText(120)},
      {"Alt+0", '0', 0x0B, L'0', LEFT_ALT_PRESSED, extendedKeyText(129)},
      {"Alt+Enter", VK_RETURN, 0x1C, L'\r', LEFT_ALT_PRESSED, code(ExtendedKey::AltEnter)},
      {"Alt+Backspace", VK_BACK, 0x0E, L'\b', LEFT_ALT_PRESSED, code(ExtendedKey::AltBackspace)},
      // AltGr is Ctrl+Alt to Windows, and makes characters.
      {"AltGr+Q as @", 'Q', 0x10, L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED, "@"},
      {"Ctrl+A", 'A', 0x1E, L'\x01', LEFT_CTRL_PRESSED, "\x01"},
      {"Ctrl+Space", VK_SPACE, 0x39, 0, LEFT_CTRL_PRESSED, code(ExtendedKey::CtrlAt)},
      {"Pause", VK_PAUSE, 0x45, 0, 0, code(ExtendedKey::Unknown)},
  });
}

// A modifier must give nothing, not Unknown, or holding Shift would already count as a key.
// NumLock shares scan code 0x45 with Pause from the test above, so only the virtual key separates
// the two.
TEST(ConsoleKeysTest, ModifiersAloneAndReleasesAreNoKeys) {
  expectKeyTexts({
      {"Shift", VK_SHIFT, 0x2A, 0, SHIFT_PRESSED, std::nullopt},
      {"Ctrl", VK_CONTROL, 0x1D, 0, LEFT_CTRL_PRESSED, std::nullopt},
      {"Alt", VK_MENU, 0x38, 0, LEFT_ALT_PRESSED, std::nullopt},
      {"Windows key", VK_LWIN, 0x5B, 0, ENHANCED_KEY, std::nullopt},
      {"NumLock", VK_NUMLOCK, 0x45, 0, NUMLOCK_ON | ENHANCED_KEY, std::nullopt},
      {"Caps Lock", VK_CAPITAL, 0x3A, 0, CAPSLOCK_ON, std::nullopt},
  });
  // The release still carries the character '8', so bKeyDown is all that keeps one keystroke from
  // counting twice.
  KEY_EVENT_RECORD release = pressOf({"8 up", '8', 0x09, L'8', 0, std::nullopt});
  release.bKeyDown = FALSE;
  EXPECT_EQ(keyTextOf(release), std::nullopt);
}

TEST(ConsoleKeysTest, EventsThatAreNotKeysAreNoKeys) {
  for (const WORD type :
       {WORD{MOUSE_EVENT}, WORD{FOCUS_EVENT}, WORD{MENU_EVENT}, WORD{WINDOW_BUFFER_SIZE_EVENT}}) {
    SCOPED_TRACE(type);
    INPUT_RECORD record{};
    record.EventType = type;
    // Whatever the rest holds, read as a key it would be one.
    record.Event.KeyEvent = pressOf({"x", 'X', 0x2D, L'x', 0, std::nullopt});
    EXPECT_EQ(keyTextOf(record), std::nullopt);
  }
  // The counter-check: the same key data under KEY_EVENT is read as "x", so the empty results
  // above come from the event type alone.
  INPUT_RECORD key{};
  key.EventType = KEY_EVENT;
  key.Event.KeyEvent = pressOf({"x", 'X', 0x2D, L'x', 0, std::nullopt});
  EXPECT_EQ(keyTextOf(key), "x");
}

// Records as the console delivers them one after another, presses and releases, and the keys
// the game gets of them: what a turn is passed for.
struct RecordStep {
  KeyCase key;
  bool down = true;
  // The record's wRepeatCount: one record with 3 here stands for three presses of a held key.
  WORD repeats = 1;
};

KEY_EVENT_RECORD recordOf(const RecordStep& step) {
  KEY_EVENT_RECORD record = pressOf(step.key);
  record.bKeyDown = step.down ? TRUE : FALSE;
  record.wRepeatCount = step.repeats;
  return record;
}

// A sequence read from start to end by one reader, with all the keys it must give in order. An
// empty expected list means that no record in it may produce a key.
struct SequenceCase {
  const char* name;
  std::vector<RecordStep> steps;
  std::vector<std::string> expected;
};

// A keypad digit pressed and released while Alt is held.
std::vector<RecordStep> altDigit(const char* name, WORD virtualKey, WORD scanCode, DWORD lock) {
  const DWORD state = LEFT_ALT_PRESSED | lock;
  return {{{name, virtualKey, scanCode, 0, state, std::nullopt}, true},
          {{name, virtualKey, scanCode, 0, state, std::nullopt}, false}};
}

// Alt+0252, typing ü, with NumLock on and off: Alt's press, the four digits, and Alt's release
// carrying the character.
std::vector<RecordStep> altCode(DWORD lock, bool numLockForms) {
  // Ten records in all: Alt's press, a press and a release for each of four digits, and Alt's
  // release.
  std::vector<RecordStep> steps{{{"Alt", VK_MENU, 0x38, 0, LEFT_ALT_PRESSED | lock, std::nullopt}, true}};
  // Each row holds the virtual key with NumLock on, the one with NumLock off, and the scan code
  // both share. The rows spell 0, 2, 5, 2.
  const WORD digits[][3] = {{VK_NUMPAD0, VK_INSERT, 0x52},
                            {VK_NUMPAD2, VK_DOWN, 0x50},
                            {VK_NUMPAD5, VK_CLEAR, 0x4C},
                            {VK_NUMPAD2, VK_DOWN, 0x50}};
  for (const auto& digit : digits) {
    for (const RecordStep& step :
         altDigit("keypad digit", numLockForms ? digit[0] : digit[1], digit[2], lock))
      steps.push_back(step);
  }
  // The Alt bit is gone from the state because Alt is up by now. The character is U+00FC, which is
  // 252 in decimal.
  steps.push_back({{"Alt released with the character", VK_MENU, 0x38, L'\u00fc', lock, std::nullopt}, false});
  return steps;
}

// UTF-16 splits U+1F600 in two: less 0x10000 it is 0xF600, whose upper ten bits 0x3D give D83D and
// whose lower ten bits 0x200 give DE00. VK_PACKET brings one unit per record, with no scan code.
const KeyCase kHighHalf{"first half of U+1F600", VK_PACKET, 0, L'\xd83d', 0, std::nullopt};
const KeyCase kLowHalf{"second half of U+1F600", VK_PACKET, 0, L'\xde00', 0, std::nullopt};
const KeyCase kX{"x", 'X', 0x2D, L'x', 0, std::nullopt};

TEST(ConsoleKeysTest, KeysThatTakeMoreThanOneRecordAreOneKeyOrNone) {
  const std::string unknown = code(ExtendedKey::Unknown);
  // An Alt code gives no key, neither for its digits nor for the character on the release; without
  // NumLock its digits look like Alt+Home and its like except for ENHANCED_KEY. The release
  // between two surrogate halves must not break the pair, which becomes one key of four UTF-8
  // bytes. A half without its partner becomes Unknown, ahead of the key that follows it. A repeat
  // count of 1000 is cut to 15 keys.
  const SequenceCase cases[] = {
      {"Alt+0252 with NumLock on", altCode(NUMLOCK_ON, true), {}},
      {"Alt+0252 with NumLock off", altCode(0, false), {}},
      {"Alt with the dedicated Home key",
       {{{"Alt+Home", VK_HOME, 0x47, 0, LEFT_ALT_PRESSED | ENHANCED_KEY, std::nullopt}}},
       {extendedKeyText(editingKeyCode(EditingKey::Home, {.alt = true}))}},
      {"AltGr with a keypad digit",
       {{{"AltGr+keypad 8", VK_NUMPAD8, 0x48, L'8', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED | NUMLOCK_ON,
          std::nullopt}}},
       {"8"}},
      {"a surrogate pair, each half pressed and released",
       {{kHighHalf, true}, {kHighHalf, false}, {kLowHalf, true}, {kLowHalf, false}},
       {"\xf0\x9f\x98\x80"}},
      {"a first half alone, then a key", {{kHighHalf, true}, {kHighHalf, false}, {kX, true}}, {unknown, "x"}},
      {"a second half alone", {{kLowHalf, true}}, {unknown}},
      {"a key held down, repeated", {{kX, true, 3}}, {"x", "x", "x"}},
      {"a repeat count beyond the key buffer", {{kX, true, 1000}}, std::vector<std::string>(15, "x")},
  };
  for (const SequenceCase& test : cases) {
    SCOPED_TRACE(test.name);
    // A new reader for each case, since a reader remembers a first surrogate half between records
    // and would carry it into the next case.
    KeyRecordReader reader;
    std::vector<std::string> keys;
    for (const RecordStep& step : test.steps) {
      INPUT_RECORD record{};
      record.EventType = KEY_EVENT;
      record.Event.KeyEvent = recordOf(step);
      reader.read(record, keys);
    }
    EXPECT_EQ(keys, test.expected);
  }
}

}  // namespace
}  // namespace zarnovik
