// The one printable rule, at its edges: what a cell shows and what a quoted text keeps.
#include "console/printable_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zarnovik {
namespace {

TEST(PrintableTextTest, ControlsAndNonCharactersAreNotPrintable) {
  struct Case {
    char32_t character;
    bool printable;
  };
  const Case cases[] = {{0x00, false},    {0x1F, false},     {0x20, true},       {0x7E, true},
                        {0x7F, false},    {0x80, false},     {0x9F, false},      {0xA0, true},
                        {0xD7FF, true},   {0xD800, false},   {0xDFFF, false},    {0xE000, true},
                        {0x10FFFF, true}, {0x110000, false}, {0xFFFFFFFF, false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<std::uint32_t>(test.character));
    EXPECT_EQ(isPrintable(test.character), test.printable);
  }
}

// A cell holds one byte: beyond ASCII it is never a whole character, whatever the rule says
// of the code point of the same number.
TEST(PrintableTextTest, ACellShowsOnlyPrintableAscii) {
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const char character = static_cast<char>(byte);
    const bool shownAsItself = byte >= 0x20 && byte <= 0x7E;
    EXPECT_EQ(shownCellCharacter(character), shownAsItself ? character : '?');
  }
}

TEST(PrintableTextTest, QuotedTextKeepsPrintableUtf8) {
  EXPECT_EQ(showPrintable("xterm\x1b[2J\x7f"), "xterm?[2J?");
  EXPECT_EQ(showPrintable("caf\xc3\xa9 \xc2\x9b \xed\xa0\x80"), "caf\xc3\xa9 ?? ???");
}

}  // namespace
}  // namespace zarnovik
