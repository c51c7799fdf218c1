#include "terminal/parameter_pattern.hpp"

#include <cctype>
#include <cstddef>

namespace zarnovik {

namespace {

bool isDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Past a printf-style width and flags, as tiparm reads them: "%:-10d", "%03d", "%.2s".
std::size_t skipFormat(std::string_view pattern, std::size_t at) {
  bool allowsMinus = false;
  while (at < pattern.size()) {
    const char c = pattern[at];
    if (c == ':') {
      allowsMinus = true;
    } else if (!(isDigit(c) || c == '.' || c == '#' || c == ' ' || (c == '-' && allowsMinus))) {
      break;
    }
    ++at;
  }
  return at;
}

}  // namespace

bool expandsWithNumbers(std::string_view pattern, int parameterCount) {
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    if (pattern[at] != '%') continue;
    at = skipFormat(pattern, at + 1);
    if (at >= pattern.size()) return true;
    switch (pattern[at]) {
      case 's':
      case 'l':
        return false;
      case 'p':
        // A parameter beyond what is passed would be read from whatever follows the arguments.
        if (at + 1 < pattern.size() && isDigit(pattern[at + 1]) && pattern[at + 1] - '0' > parameterCount)
          return false;
        ++at;
        break;
      case 'P':
      case 'g':
        ++at;  // the variable's name, which may be any letter, an "s" or an "l" too
        break;
      case '\'':
        at += 2;  // the character and its closing quote
        break;
      case '{':
        // tiparm reads the digits and then takes exactly one character as the closing brace,
        // whatever it is; anything after that is an operation again, a %s in "%{1x%p1%s}" too.
        ++at;
        while (at < pattern.size() && isDigit(pattern[at])) ++at;
        if (at >= pattern.size() || pattern[at] != '}') return false;
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace zarnovik
