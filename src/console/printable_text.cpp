#include "console/printable_text.hpp"

#include <cstddef>

namespace zarnovik {

namespace {

bool isContinuationByte(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence of a printable character at the start of text, or 0
// when it is not one: overlong forms, surrogates and values beyond U+10FFFF are not valid.
std::size_t measureUtf8Sequence(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!isContinuationByte(byte)) return 0;
    value = (value << 6) | (byte & 0x3F);
  }
  const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
  return overlong || !isPrintable(value) ? 0 : length;
}

}  // namespace

std::string showPrintable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text[0]);
    std::size_t taken = 1;
    if (byte >= 0x80) {
      taken = measureUtf8Sequence(text);
      if (taken == 0) {
        shown += kUnprintableStandIn;
        taken = 1;
      } else {
        shown += text.substr(0, taken);
      }
    } else {
      shown += shownCellCharacter(static_cast<char>(byte));
    }
    text.remove_prefix(taken);
  }
  return shown;
}

}  // namespace zarnovik
