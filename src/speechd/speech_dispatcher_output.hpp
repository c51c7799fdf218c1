// The terminal game's voice: speech-dispatcher, through libspeechd loaded at run time, so that
// the game builds, installs and runs without it and needs it only when speech is asked for.
// Nothing is set on the connection: the voice, rate and language are the player's own
// settings of speech-dispatcher. Only the terminal's main knows this.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/speech_output.hpp"

namespace zarnovik {

// Why speech cannot be had: one line, ready to follow "zarnovik: ".
class SpeechUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SpeechDispatcherOutput final : public SpeechOutput {
 public:
  // Loads libspeechd and connects, starting speech-dispatcher if it is installed and not
  // running (as every client of it does). Called by main before the terminal is touched.
  // Throws SpeechUnavailable when the library or the service cannot be had.
  static std::unique_ptr<SpeechDispatcherOutput> open();
  ~SpeechDispatcherOutput() override;
  SpeechDispatcherOutput(const SpeechDispatcherOutput&) = delete;
  SpeechDispatcherOutput& operator=(const SpeechDispatcherOutput&) = delete;
  SpeechDispatcherOutput(SpeechDispatcherOutput&&) = delete;
  SpeechDispatcherOutput& operator=(SpeechDispatcherOutput&&) = delete;

  // A turn goes as text, which the next text cancels and which waits behind a callout; a
  // callout as a message, which nothing cuts. When speech-dispatcher has gone away, the
  // sentence is dropped and the game goes on silent.
  void say(std::string_view sentence, SpeechKind kind) override;

 private:
  struct Library;
  explicit SpeechDispatcherOutput(std::unique_ptr<Library> library);

  std::unique_ptr<Library> library_;
  std::string text_;  // the sentence with its terminating NUL
};

}  // namespace zarnovik
