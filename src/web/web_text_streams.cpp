#include "web/web_text_streams.hpp"

#include <emscripten.h>

namespace {

// Each line without its line end; a last line without one is handed over as it is.
// clang-format off
EM_JS(void, jsWriteLines, (const char* text, int length, int toError), {
  const lines = UTF8ToString(text, length).split("\n");
  if (lines[lines.length - 1] === "") lines.pop();
  const write = toError ? err : out;
  for (const line of lines) write(line);
});
// clang-format on

}  // namespace

namespace zarnovik {

bool WebTextStreams::writeOut(std::string_view text) {
  jsWriteLines(text.data(), static_cast<int>(text.size()), 0);
  return true;
}

bool WebTextStreams::writeError(std::string_view text) {
  jsWriteLines(text.data(), static_cast<int>(text.size()), 1);
  return true;
}

}  // namespace zarnovik
