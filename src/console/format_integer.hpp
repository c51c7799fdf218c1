// Decimal text of a number as the status line shows it: a leading blank for values of 0 and
// more, a minus sign otherwise, no trailing blank.
#pragma once

#include <cstdint>
#include <string>

namespace zarnovik {

std::string formatInteger(std::int32_t value);

}  // namespace zarnovik
