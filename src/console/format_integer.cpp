/*
 * Negative numbers keep the minus sign of std::to_string; 0 becomes " 0".
 */
#include "console/format_integer.hpp"

namespace zarnovik {

std::string formatInteger(std::int32_t value) {
  const std::string digits = std::to_string(value);
  return value < 0 ? digits : " " + digits;
}

}  // namespace zarnovik
