// Decimal text of a number as the status line shows it: a leading blank for values of 0 and
// more, a minus sign otherwise, no trailing blank.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zarnovik {

// A sign or the blank, and the ten digits of the largest 32-bit number.
inline constexpr std::size_t kFormattedIntegerSize = 11;

std::string formatInteger(std::int32_t value);
// The same text in the caller's buffer, for text drawn every frame: a 32-bit std::string holds
// no more than 10 characters without the heap.
std::string_view formatInteger(std::int32_t value, std::array<char, kFormattedIntegerSize>& out);

}  // namespace zarnovik
