// The program's own lines (--help, --version, the one-line errors) as a Windows console shows
// them: where standard output or error is a console, written as UTF-16 with WriteConsoleW, so
// that every character arrives whatever the console's output code page (which the game leaves
// as the player set it); to a file or a pipe, the UTF-8 bytes as they are. Used by the Windows
// main.
#pragma once

#include "console/text_streams.hpp"

namespace zarnovik {

class ConsoleTextStreams final : public TextStreams {
 public:
  bool writeOut(std::string_view text) override;
  bool writeError(std::string_view text) override;
};

}  // namespace zarnovik
