// Whether a terminfo string's parameter pattern can be expanded with numbers alone. tiparm
// takes its arguments as the pattern says: a parameter the pattern prints with %s or measures
// with %l is read as a pointer, and a number passed there crashes it. The terminfo database is
// input, so the capability table asks this before it expands anything.
#pragma once

#include <string_view>

namespace zarnovik {

// True when the pattern uses no string operation (%s, %l, and %s with a printf width or
// flags), reads no parameter beyond the first parameterCount and closes every number constant
// ("%{12}") right after its digits. Plain strings are true.
bool expandsWithNumbers(std::string_view pattern, int parameterCount);

}  // namespace zarnovik
