// Turns what the terminal library reads (bytes, and the keys it recognised from terminfo)
// into the console's key texts: one UTF-8 character for a character key, "\0" and a code for
// every other key (console/extended_key.hpp). Escape sequences the library
// did not recognise are swallowed whole as one key, so that no part of one is ever taken for
// Esc, and Alt+key (Esc as a prefix) is one key too. Bytes that are no UTF-8 (a Latin-1
// paste, a character cut short) are one Unknown key each, and never hold up the keys after
// them. Knows nothing of curses, so it is tested without a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/extended_key.hpp"

namespace zarnovik {

// One unit that the terminal library hands over: a byte as the terminal sent it, or a key it
// recognised.
struct TerminalInput {
  enum class Kind : std::uint8_t { Byte, Key };
  Kind kind = Kind::Byte;
  std::uint8_t value = 0;  // the byte, or the extended key's code

  static TerminalInput byte(std::uint8_t b) { return {Kind::Byte, b}; }
  static TerminalInput key(std::uint8_t code) { return {Kind::Key, code}; }
  static TerminalInput key(ExtendedKey key) { return {Kind::Key, static_cast<std::uint8_t>(key)}; }
};

class KeyDecoder {
 public:
  // The next input, in the order read. Key texts it completes are appended to keys.
  void feed(TerminalInput input, std::vector<std::string>& keys);
  // Called when nothing more is waiting: a lone Esc is a key now, and a sequence or a
  // character cut short ends here as one key.
  void finish(std::vector<std::string>& keys);

 private:
  enum class State : std::uint8_t {
    Ground,
    Escape,
    ControlSequence,
    LinuxFunctionKey,
    SingleShift,
    Character
  };

  void feedGround(TerminalInput input, std::vector<std::string>& keys);
  void feedCharacter(TerminalInput input, std::vector<std::string>& keys);
  // A byte of 0x80 or above outside any sequence: the first of a character, or no UTF-8.
  void beginCharacter(std::uint8_t lead, bool withAlt, std::vector<std::string>& keys);
  void endSequence(std::string key, std::vector<std::string>& keys);

  State state_ = State::Ground;
  bool escapeDoubled_ = false;  // Esc Esc: the second one begins an Alt+key
  std::string parameters_;      // of the control sequence being read
  // The character being read: its bytes so far, how many more it needs, the range its next
  // byte must fall in (which rules out overlong forms, surrogates and values past U+10FFFF),
  // and whether an Esc came first (Alt with it).
  std::string characterBytes_;
  int bytesNeeded_ = 0;
  std::uint8_t nextLowest_ = 0x80;
  std::uint8_t nextHighest_ = 0xBF;
  bool characterWithAlt_ = false;
};

}  // namespace zarnovik
