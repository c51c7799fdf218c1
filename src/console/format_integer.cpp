/*
 * Writes the number with std::to_chars; the view returned points into the caller's array.
 */
#include "console/format_integer.hpp"

#include <charconv>

namespace zarnovik {

std::string formatInteger(std::int32_t value) {
  std::array<char, kFormattedIntegerSize> out{};
  return std::string(formatInteger(value, out));
}

std::string_view formatInteger(std::int32_t value, std::array<char, kFormattedIntegerSize>& out) {
  char* first = out.data();
  // to_chars writes only a minus sign itself: 7 becomes " 7", -7 stays "-7".
  if (value >= 0) *first++ = ' ';
  char* const last = std::to_chars(first, out.data() + out.size(), value).ptr;
  return {out.data(), static_cast<std::size_t>(last - out.data())};
}

}  // namespace zarnovik
