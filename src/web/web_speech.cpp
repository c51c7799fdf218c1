#include "web/web_speech.hpp"

#include <emscripten.h>

namespace {

// The describer's sentences are ASCII: one byte, one character.
// clang-format off
EM_JS(void, jsSay, (const char* sentence, int length, int isCallout), {
  Module["say"](String.fromCharCode.apply(null, HEAPU8.subarray(sentence, sentence + length)), isCallout ? "callout" : "turn");
});
// clang-format on

}  // namespace

namespace zarnovik {

void WebSpeech::say(std::string_view sentence, SpeechKind kind) {
  jsSay(sentence.data(), static_cast<int>(sentence.size()), kind == SpeechKind::Callout ? 1 : 0);
}

}  // namespace zarnovik
