// Where the game's spoken sentences go: the system's speech service on the terminal and on
// Windows, the page's live region in the browser. The describer decides what is said and when;
// an output only voices it.
#pragma once

#include <string_view>

namespace zarnovik {

enum class SpeechKind {
  // After a turn, in Waiting, a description asked for: stale once the next sentence comes, so
  // the next one may cut it short.
  Turn,
  // A level's start, a level's end, the title and the prompts: never cut; the next sentence
  // waits until this one has been said.
  Callout,
};

class SpeechOutput {
 public:
  SpeechOutput() = default;
  SpeechOutput(const SpeechOutput&) = delete;
  SpeechOutput& operator=(const SpeechOutput&) = delete;
  SpeechOutput(SpeechOutput&&) = delete;
  SpeechOutput& operator=(SpeechOutput&&) = delete;
  virtual ~SpeechOutput() = default;

  // Called by the describer from inside a frame's present, with one whole sentence. Never
  // waits for the voice: the sentence is queued or cut in as its kind says.
  virtual void say(std::string_view sentence, SpeechKind kind) = 0;
};

}  // namespace zarnovik
