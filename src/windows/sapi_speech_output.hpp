// The Windows game's voice: SAPI's ISpVoice (COM), in the voice, rate and volume the player
// chose in Windows' speech settings, for the Windows main alone. Everything is spoken
// asynchronously: say never waits for the voice.
//
// Two voices of normal priority, which SAPI speaks one after the other, never over each other:
// one for callouts, queued whole, and one for turns, each purging the turns before it. A turn
// so waits behind a callout that is still being said, and only the newest turn is left
// waiting; a callout first purges the turn being said.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/speech_output.hpp"

// SAPI's voice, as sapi.h declares it; only the output's own file and its tests include that.
struct ISpVoice;

namespace zarnovik {

class SapiSpeechOutput final : public SpeechOutput {
 public:
  // Called by the Windows main before the console is touched: COM, the two voices, and a
  // first empty sentence that shows whether they can speak at all. Throws std::runtime_error
  // with one line ready to follow "zarnovik: " when they cannot (under wine, which makes the
  // voice but does not implement Speak).
  static std::unique_ptr<SapiSpeechOutput> open();
  // Takes a reference to each voice; the tests hand in stand-ins.
  SapiSpeechOutput(ISpVoice& turns, ISpVoice& callouts);
  ~SapiSpeechOutput() override;
  SapiSpeechOutput(const SapiSpeechOutput&) = delete;
  SapiSpeechOutput& operator=(const SapiSpeechOutput&) = delete;
  SapiSpeechOutput(SapiSpeechOutput&&) = delete;
  SapiSpeechOutput& operator=(SapiSpeechOutput&&) = delete;

  // Every sentence is plain text, never read as SAPI's XML, and never waited for.
  void say(std::string_view sentence, SpeechKind kind) override;

 private:
  ISpVoice& turns_;
  ISpVoice& callouts_;
  bool ownsCom_ = false;
  std::wstring text_;  // the sentence in UTF-16, with its terminating NUL
};

}  // namespace zarnovik
