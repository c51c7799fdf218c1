// Turns the bytes the terminal sends into the console's key texts: one UTF-8 character for a
// character key, "\0" and a code for every other key (console/extended_key.hpp). Used by the
// terminal console on what it reads; knows nothing of the terminal, so it is tested without one.
//
// What it reads:
// - characters from their UTF-8 bytes; bytes that are no UTF-8 (a Latin-1 paste, a character
//   cut short) are one Unknown key each, and never hold up the keys after them;
// - Esc alone, Esc as Alt (Esc before a key), CSI and SS3 keys in both cursor and keypad
//   modes (the application keypad's "ESC O x" is the "8" it stands for), the Linux console's
//   function keys; other escape sequences are swallowed whole as one Unknown key, so that no
//   part of one is ever taken for Esc;
// - the modifiers of function and editing keys, from xterm's modifier parameter ("ESC [ 1 ; 5
//   D" is Ctrl+Left; Meta counts as Alt), rxvt's "^" for Ctrl, an Esc before the sequence for
//   Alt, and the Linux console's Shift+F1-F8 (its F13-F20), coded as console/extended_key.hpp
//   codes them for every backend;
// - what the terminal reports rather than a key (mouse and focus reports, replies to queries,
//   OSC/DCS/APC/PM/SOS strings) is swallowed whole and gives no key at all;
// - bytes 0x80-0x9F outside a UTF-8 character are C1 controls: the 8-bit CSI, SS3 and string
//   introducers read as their 7-bit forms, any other one is an Unknown key. Right after a
//   UTF-8 lead byte they belong to its character, whole or broken.
//
// Time matters for sequences split in transit. A sequence cut short (nothing more came within
// the console's short wait) is given out at finish() as it stands: a lone Esc acts at once; a
// control sequence cut right after "ESC [" or inside private parameters ("ESC [ <", a mouse
// report's beginning) gives no key, since it may be a report. If the rest of it then arrives
// within the escape window, that rest is swallowed to the sequence's end, so a slow link
// splitting "ESC [ A" gives Esc and nothing more, never Esc and "[" and "A". After a lone Esc only what opens
// a sequence ("[", "O", or a string's introducer) continues it; any other byte is a key, and after the window
// every byte is. A string cut short ends the same way: it is over at the first quiet plus the window at the
// latest, so a string that never ends holds no key back for long; its content is never
// stored. (So Esc with "]", "P", "X", "_" or "^" opens a string and is no Alt key.)
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "console/frame_limiter.hpp"

namespace zarnovik {

class KeyDecoder {
 public:
  static constexpr std::chrono::milliseconds kDefaultEscapeWindow{250};

  // escapeWindow: how long after a cut sequence was given out (a lone Esc above all) the rest
  // of it is still swallowed. The console passes the larger of 250 ms and the player's
  // ESCDELAY.
  explicit KeyDecoder(Clock::duration escapeWindow = kDefaultEscapeWindow);

  // The next byte, in the order read, and when it was read. Key texts it completes are
  // appended to keys.
  void feed(std::uint8_t byte, Clock::time_point at, std::vector<std::string>& keys);
  // Called when nothing more waits: a lone Esc is a key now, and a sequence or a character
  // cut short ends here as one key (a report or string cut short as none). Afterwards
  // isMidSequence() is false.
  void finish(Clock::time_point at, std::vector<std::string>& keys);
  // Whether a sequence or character is begun that more bytes could still complete: the
  // console then waits a short delay (25 ms, or ESCDELAY if larger) for them before calling
  // finish(). False while only the tail of a sequence already given out is being swallowed,
  // since nothing is held back then.
  [[nodiscard]] bool isMidSequence() const;

  // Called instead of finish() while the terminal owes an answer, which may be what a sequence
  // cut short is the start of: it stays open for its rest. A lone Esc kept so continues only
  // with what opens a sequence; another Esc or any other byte shows it was typed, and it is
  // given out first.
  void keepCut();
  // Whether the sequence being read was kept by keepCut() and nothing has come since.
  [[nodiscard]] bool isKept() const { return isKept_; }

  // The final byte of the answer the console asks the terminal for ('c' for the identity,
  // 'R' for the cursor's position). Answers are swallowed as every report is, and counted.
  void expectAnswersEndingIn(std::uint8_t final) { answerFinal_ = final; }
  // The answers read since the last call.
  int takeAnswers();

 private:
  enum class State : std::uint8_t {
    Ground,
    Escape,
    ControlSequence,
    LinuxFunctionKey,
    SingleShift,
    MouseReport,
    String,
    StringEscape,
    Character
  };

  void feedEscape(std::uint8_t byte, std::vector<std::string>& keys);
  void feedControlSequence(std::uint8_t byte, std::vector<std::string>& keys);
  void feedString(std::uint8_t byte, std::vector<std::string>& keys);
  void feedGround(std::uint8_t byte, std::vector<std::string>& keys);
  void feedCharacter(std::uint8_t byte, std::vector<std::string>& keys);
  // A byte of 0x80 or above outside any sequence: the first of a character, a C1 control, or
  // no UTF-8.
  void beginNonAscii(std::uint8_t byte, std::vector<std::string>& keys);
  void beginCharacter(std::uint8_t lead, bool withAlt, std::vector<std::string>& keys);
  void beginString(bool eightBit);
  // Ends the sequence being read with its key, or with none when it is only a tail being
  // swallowed.
  void endSequence(std::string key, std::vector<std::string>& keys);
  // Ends it with no key at all: a report, a string, or a tail.
  void endSilently();
  // The sequence so far ends because this byte cannot belong to it; the byte stands alone.
  void breakSequence(std::uint8_t byte, std::vector<std::string>& keys);
  [[nodiscard]] std::string keyOfCutSequence() const;

  Clock::duration escapeWindow_;
  State state_ = State::Ground;
  // The sequence being read was already given out by finish(): its rest gives no key, until
  // swallowUntil_.
  bool isTail_ = false;
  Clock::time_point swallowUntil_{};
  bool isKept_ = false;
  std::uint8_t answerFinal_ = 0;
  int answers_ = 0;
  bool escapeDoubled_ = false;  // Esc Esc: the second one begins an Alt+key
  std::string parameters_;      // of the control sequence being read
  int payloadNeeded_ = 0;       // bytes of the X10 mouse report still to come
  bool eightBit_ = false;       // begun by a C1 byte rather than Esc and a character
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
