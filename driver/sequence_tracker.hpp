// Where a program's output stream stands between two reads: in plain text, or inside a
// control sequence (ESC, CSI, OSC and the other strings) or a UTF-8 character that the next
// bytes would finish. The terminal session feeds it every chunk it takes in, so that it can
// tell a screen that shows a whole write from one cut off mid-sequence.
#pragma once

#include <cstdint>
#include <string_view>

namespace zarnovik::driver {

class SequenceTracker {
 public:
  void take(std::string_view bytes);
  [[nodiscard]] bool isInsideSequence() const { return state_ != State::Ground; }

 private:
  enum class State : std::uint8_t {
    Ground,
    Escape,         // after ESC
    Intermediate,   // ESC and intermediate bytes, before the final byte
    ControlString,  // CSI parameters, before the final byte
    TextString,     // OSC, DCS, SOS, PM or APC, before its terminator
    TextStringEsc,  // an ESC inside a string: the start of ST, or a new sequence
    Utf8,           // a UTF-8 lead byte and some of its continuation bytes
  };

  void takeInGround(unsigned char byte);
  void takeAfterEscape(unsigned char byte);

  State state_ = State::Ground;
  int continuationsLeft_ = 0;
};

}  // namespace zarnovik::driver
