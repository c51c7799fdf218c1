// Which parameter patterns the capability table may expand with numbers: the ones real
// entries spell, and the string operations a crafted entry could hide in them.
#include "terminal/parameter_pattern.hpp"

#include <gtest/gtest.h>

namespace zarnovik {
namespace {

TEST(ParameterPatternTest, TellsNumberPatternsFromStringOnes) {
  struct PatternCase {
    const char* pattern;
    int parameterCount;
    bool expands;
  };
  const PatternCase cases[] = {
      {"", 2, true},
      {"\x1b[H\x1b[2J", 0, true},
      {"\x1b[%i%p1%d;%p2%dH", 2, true},          // xterm's cup
      {"\x1b=%p1%' '%+%c%p2%' '%+%c", 2, true},  // adm3a: a character constant
      {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 1, true},  // setaf
      {"%p1%Ps%gs%d", 1, true},  // a variable named s is no string
      {"%p1%Pl%gl%d", 1, true},
      {"%%s%p1%d", 1, true},  // a percent sign, then an "s"
      {"%p1%:-3d", 1, true},
      {"\x1b[%p1%s;%p2%sH", 2, false},
      {"\x1b[%p1%sm", 1, false},
      {"%p1%l%d", 1, false},
      {"%p1%10s", 1, false},
      {"%p1%:-10s", 1, false},
      {"%p1%.2s", 1, false},
      {"\x1b[%p1%d;%p3%dH", 2, false},  // a parameter that is not passed
      {"%p1%p2%-%p3%d", 2, false},
      {"%p1%{12}%+%d", 1, true},
      {"%{}%p1%d", 1, true},
      // tiparm closes a constant one character after its digits, whatever that character is:
      // the %s behind it is read, not skipped up to the brace.
      {"\x1b[%i%p1%d;%p2%dH%{1x%p1%s}", 2, false},  // cup
      {"\x1b[38;5;%p1%dm%{1x%p1%s}", 1, false},     // setaf
      {"\x1b[%i%p1%dG%{1x%p1%s}", 1, false},        // hpa
      {"%{1x%p1%d}", 1, false},
      {"%p1%d%{12", 1, false},  // cut short inside a constant: tiparm would read on past the end
      {"%p1%d%", 1, true},      // cut short: tiparm prints nothing for it
  };
  for (const PatternCase& test : cases) {
    SCOPED_TRACE(test.pattern);
    EXPECT_EQ(expandsWithNumbers(test.pattern, test.parameterCount), test.expands);
  }
}

}  // namespace
}  // namespace zarnovik
