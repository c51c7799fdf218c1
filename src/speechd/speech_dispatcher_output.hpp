// The terminal game's voice: speech-dispatcher, through libspeechd loaded at run time, so that
// the game builds, installs and runs without it and needs it only when speech is asked for.
// Nothing is set on the connection: the voice, rate and language are the player's own
// settings of speech-dispatcher. Only the terminal's main knows this.
#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "console/speech_output.hpp"

namespace zarnovik {

// How long open waits for speech-dispatcher to answer, a start of its own included.
inline constexpr std::chrono::milliseconds kSpeechOpenPatience{10'000};

// Why speech cannot be had: one line, ready to follow "zarnovik: ".
class SpeechUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// libspeechd waits for every answer of the service without a time-out, so the connection
// lives in a thread of its own, and the game only leaves sentences for it: a service that
// hangs, is stopped or stops reading costs the player the voice, never a frame.
class SpeechDispatcherOutput final : public SpeechOutput {
 public:
  // Loads libspeechd and connects, starting speech-dispatcher if it is installed and not
  // running (as every client of it does). Called by main before the terminal is touched.
  // Throws SpeechUnavailable when the library or the service cannot be had, or when the
  // service has not answered within patience.
  static std::unique_ptr<SpeechDispatcherOutput> open(
      std::chrono::milliseconds patience = kSpeechOpenPatience);
  // Hands over what is still waiting and closes the connection, or, when the service does
  // not answer within a moment, leaves the connection to the end of the process.
  ~SpeechDispatcherOutput() override;
  SpeechDispatcherOutput(const SpeechDispatcherOutput&) = delete;
  SpeechDispatcherOutput& operator=(const SpeechDispatcherOutput&) = delete;
  SpeechDispatcherOutput(SpeechDispatcherOutput&&) = delete;
  SpeechDispatcherOutput& operator=(SpeechDispatcherOutput&&) = delete;

  // A turn goes as text, which the next text cancels and which waits behind a callout; a
  // callout as a message, which nothing cuts. Never waits for the service: the sentence is
  // left for the connection's thread, a turn not yet handed over replaced by anything newer,
  // as speech-dispatcher would cut it. When speech-dispatcher has gone away, the sentence is
  // dropped and the game goes on silent.
  void say(std::string_view sentence, SpeechKind kind) override;

 private:
  struct Channel;
  SpeechDispatcherOutput(std::shared_ptr<Channel> channel, std::thread connection);

  // Shared with the connection's thread, which may outlive the output.
  std::shared_ptr<Channel> channel_;
  std::thread connection_;
};

}  // namespace zarnovik
