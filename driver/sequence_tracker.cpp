// The states follow the escape-sequence parser a VT-style emulator uses (ECMA-48's forms),
// reduced to the one question asked here: whether the stream ends inside something.
#include "driver/sequence_tracker.hpp"

namespace zarnovik::driver {

namespace {

constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kBell = 0x07;

bool isIntermediate(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x2F;
}

bool isFinal(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x7E;
}

}  // namespace

void SequenceTracker::take(std::string_view bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::Ground:
        takeInGround(byte);
        break;
      case State::Escape:
        takeAfterEscape(byte);
        break;
      case State::Intermediate:
        if (byte == kEscape)
          state_ = State::Escape;
        else if (isFinal(byte))
          state_ = State::Ground;
        break;
      case State::ControlString:
        // Parameters and intermediates are 0x20-0x3F; C0 controls inside are acted on and
        // do not end it.
        if (byte == kEscape)
          state_ = State::Escape;
        else if (byte >= 0x40 && byte <= 0x7E)
          state_ = State::Ground;
        break;
      case State::TextString:
        if (byte == kEscape)
          state_ = State::TextStringEsc;
        else if (byte == kBell)
          state_ = State::Ground;
        break;
      case State::TextStringEsc:
        if (byte == '\\')
          state_ = State::Ground;
        else
          takeAfterEscape(byte);
        break;
      case State::Utf8:
        if ((byte & 0xC0) == 0x80) {
          if (--continuationsLeft_ == 0) state_ = State::Ground;
        } else {
          // A character cut short by another: the emulator shows a replacement and goes on.
          state_ = State::Ground;
          takeInGround(byte);
        }
        break;
    }
  }
}

void SequenceTracker::takeInGround(unsigned char byte) {
  if (byte == kEscape) {
    state_ = State::Escape;
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    state_ = State::Utf8;
    continuationsLeft_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
  }
}

void SequenceTracker::takeAfterEscape(unsigned char byte) {
  if (byte == '[') {
    state_ = State::ControlString;
  } else if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
    state_ = State::TextString;
  } else if (isIntermediate(byte)) {
    state_ = State::Intermediate;
  } else if (isFinal(byte)) {
    state_ = State::Ground;
  } else if (byte == kEscape) {
    state_ = State::Escape;
  } else if (byte >= 0x20) {
    // DEL or a byte above ASCII: no sequence, the emulator drops the ESC.
    state_ = State::Ground;
  }
  // C0 controls within ESC are acted on and leave it waiting for its final byte.
}

}  // namespace zarnovik::driver
