// The JavaScript halves are written against the module object the page creates for each run
// (web/page.js passes showFrame, takeKey and programEnded in it), so that a new run never
// sees the last one's state.
#include "web/page_bridge.hpp"

#include <emscripten.h>

#include "console/screen_buffer.hpp"

namespace {

// clang-format off
EM_JS(void, jsShowFrame, (const char* characters, const unsigned char* foregrounds, int cells), {
  Module["showFrame"](characters ? HEAPU8.subarray(characters, characters + cells) : null,
                      foregrounds ? HEAPU8.subarray(foregrounds, foregrounds + cells) : null);
});

EM_JS(int, jsTakeKey, (char* buffer, int capacity), {
  const key = Module["takeKey"]();
  if (!key) return 0;
  const length = Math.min(key.length, capacity);
  HEAPU8.set(key.subarray(0, length), buffer);
  return length;
});

EM_JS(unsigned, jsRandomWord, (), {
  const word = new Uint32Array(1);
  crypto.getRandomValues(word);
  return word[0];
});

EM_JS(void, jsProgramEnded, (int exitStatus), {
  Module["programEnded"](exitStatus);
});
// clang-format on

}  // namespace

namespace zarnovik::page {

void showFrame(const char* characters, const std::uint8_t* foregrounds) {
  jsShowFrame(characters, foregrounds, kScreenRows * kScreenColumns);
}

std::size_t takeKey(char* buffer, std::size_t capacity) {
  return static_cast<std::size_t>(jsTakeKey(buffer, static_cast<int>(capacity)));
}

std::uint32_t randomWord() {
  return jsRandomWord();
}

void reportProgramEnd(int exitStatus) {
  jsProgramEnded(exitStatus);
}

}  // namespace zarnovik::page
