// Where the program's own lines go: --help and --version to standard output, the one-line
// errors to standard error. The command line and the program run write through one of these,
// which each main passes; the standard one writes the bytes to stdout and stderr, and a
// backend whose device takes text in another form passes its own (a Windows console takes
// UTF-16, not the UTF-8 bytes that files and pipes get).
#pragma once

#include <string_view>

namespace zarnovik {

class TextStreams {
 public:
  TextStreams() = default;
  virtual ~TextStreams() = default;
  TextStreams(const TextStreams&) = delete;
  TextStreams& operator=(const TextStreams&) = delete;
  TextStreams(TextStreams&&) = delete;
  TextStreams& operator=(TextStreams&&) = delete;

  // Each writes the whole UTF-8 text and flushes it, and tells whether all of it went out.
  virtual bool writeOut(std::string_view text) = 0;
  virtual bool writeError(std::string_view text) = 0;
};

// The bytes as they are, to stdout and stderr.
class StandardTextStreams final : public TextStreams {
 public:
  bool writeOut(std::string_view text) override;
  bool writeError(std::string_view text) override;
};

}  // namespace zarnovik
