#include "console/text_streams.hpp"

#include <cstdio>

namespace zarnovik {

namespace {

// fwrite and fflush rather than a formatter, which would bring one into the browser's module.
bool writeBytes(std::FILE* stream, std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return std::fflush(stream) == 0 && written;
}

}  // namespace

bool StandardTextStreams::writeOut(std::string_view text) {
  return writeBytes(stdout, text);
}

bool StandardTextStreams::writeError(std::string_view text) {
  return writeBytes(stderr, text);
}

}  // namespace zarnovik
