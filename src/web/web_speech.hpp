// The page's voice: each sentence the describer makes goes to the page, which places it in its
// live region for the player's screen reader. The module's sentences are the page's only
// words; the page adds none of its own. Only the web main makes one.
#pragma once

#include <string_view>

#include "console/speech_output.hpp"

namespace zarnovik {

class WebSpeech final : public SpeechOutput {
 public:
  void say(std::string_view sentence, SpeechKind kind) override;
};

}  // namespace zarnovik
