// Turns the Windows console's input records into the console's key texts (one UTF-8
// character, or "\0" and a code from console/extended_key.hpp), the same texts the terminal
// build makes of the same keys. Knows nothing of the console handles, so it is tested with
// records made by hand.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace zarnovik {

// The key text of a key press; nothing for a release, a modifier pressed alone (Shift, Ctrl,
// Alt, the Windows keys, the lock keys), the keypad's digits while Alt alone is held (which
// type a character by its code, handed over on Alt's release, itself no key either) and an
// event that is not a key (mouse, focus, menu, window size). The keypad with NumLock on gives its digits, *
// and +; with NumLock off its keys are Home, Up, PgUp, Left, Center, Right, End, Down, PgDn, Ins and Del, as
// the keys of the same names are. Function and editing keys keep Shift, Ctrl and Alt, as
// console/extended_key.hpp codes them. Esc is "\x1b" even where the console gives it no
// character.
std::optional<std::string> keyTextOf(const KEY_EVENT_RECORD& key);
std::optional<std::string> keyTextOf(const INPUT_RECORD& record);

// The keys of the records in the order the console gives them, as keyTextOf reads each, with
// what needs more than one record: a character beyond the first plane (an emoji from a paste or
// an input method) comes as two presses, its surrogate halves, and is one key; a half without
// the other is one unknown key. A press with a repeat count is that many keys, up to the key
// buffer's size. The Windows console owns one.
class KeyRecordReader {
 public:
  // Appends the keys the record completes to keys.
  void read(const INPUT_RECORD& record, std::vector<std::string>& keys);

 private:
  wchar_t highSurrogate_ = 0;
};

}  // namespace zarnovik
