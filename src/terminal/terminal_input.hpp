// The keys from the terminal: the bytes read(2) gives, decoded by the key decoder, whatever
// the locale. Also tells a terminal that has gone away (hung up, input ended) from one where
// no key has been pressed yet.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "terminal/key_decoder.hpp"

namespace zarnovik {

class TerminalInput {
 public:
  // escapeDelay: how long the rest of a key's sequence may take to follow its Esc. Reads the
  // terminal behind fd through a descriptor of its own that never blocks, where the terminal
  // has a name to open; through fd itself otherwise.
  TerminalInput(int fd, std::chrono::milliseconds escapeDelay);
  ~TerminalInput();
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;
  TerminalInput(TerminalInput&&) = delete;
  TerminalInput& operator=(TerminalInput&&) = delete;

  // The keys that have arrived, appended to keys. Never waits longer than the escape delay,
  // and that only while a sequence has begun. Until keepCutUntil (while the terminal owes an
  // answer) a sequence still cut after the delay is kept open for the answer's rest rather
  // than given out as a key, and read on in the next call without waiting. Throws ProgramEnd
  // with the hang-up status when the terminal has hung up or its input has ended.
  void read(std::vector<std::string>& keys, Clock::time_point keepCutUntil = {});
  // The answers to the console's requests read so far, since the last call.
  int takeAnswers() { return decoder_.takeAnswers(); }
  void expectAnswersEndingIn(std::uint8_t final) { decoder_.expectAnswersEndingIn(final); }
  // Waits until a byte arrives, a signal comes or the timeout passes.
  void waitForInput(std::chrono::milliseconds timeout) const;

  // The delay: 25 ms, long enough for the rest of a sequence and well short of a frame, so
  // that Esc acts in the frame it was pressed in; the player's ESCDELAY (in ms) wins.
  static std::chrono::milliseconds escapeDelayFromEnvironment();

 private:
  // Reads what waits now into the decoder, up to a frame's limit; returns the bytes read.
  std::size_t readWaiting(std::vector<std::string>& keys);

  int fd_;
  bool ownsFd_ = false;
  std::chrono::milliseconds escapeDelay_;
  KeyDecoder decoder_;
};

}  // namespace zarnovik
