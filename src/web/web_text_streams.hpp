// The program's own lines in the browser: standard output to the page's print and standard
// error to its printErr (the browser's console unless the page sets them), a call a line, as
// emscripten's own stdout and stderr would give them, but without the C library's streams.
// Only the web main makes one.
#pragma once

#include <string_view>

#include "console/text_streams.hpp"

namespace zarnovik {

class WebTextStreams final : public TextStreams {
 public:
  bool writeOut(std::string_view text) override;
  bool writeError(std::string_view text) override;
};

}  // namespace zarnovik
