// What the capability table takes from terminfo for each terminal kind, and the types it
// refuses, each with its one sentence for the player.
#include "terminal/terminal_capabilities.hpp"

#include <gtest/gtest.h>

#include <string>

#include "driver/terminal_kinds.hpp"
#include "terminal/terminal_unavailable.hpp"

namespace zarnovik {
namespace {

using driver::kTerminalKinds;
using driver::TerminalKind;

bool hasPadding(const std::string& text) {
  return text.find("$<") != std::string::npos;
}

TEST(TerminalCapabilitiesTest, ReadsEveryKindWithoutPaddingMarks) {
  for (const TerminalKind& kind : kTerminalKinds) {
    SCOPED_TRACE(kind.type);
    const TerminalCapabilities caps = TerminalCapabilities::load(kind.type);
    EXPECT_EQ(caps.colorDepth, kind.depth);
    EXPECT_EQ(caps.erasesInBackground, kind.erasesInBackground);
    EXPECT_EQ(caps.moveTo(1, 1), "\x1b[1;1H");
    EXPECT_EQ(caps.moveTo(25, 80), "\x1b[25;80H");
    EXPECT_EQ(caps.moveTo(26, 1), "") << "outside the screen";
    EXPECT_EQ(caps.moveTo(1, 0), "");
    EXPECT_EQ(caps.moveRight(81), "");
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const std::string& move = caps.moveTo(row, column);
        ASSERT_EQ(move, "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
      }
    }
    for (const std::string& text :
         {caps.clearScreen, caps.resetAttributes, caps.startBold, caps.eraseLineEnd, caps.resetText()}) {
      EXPECT_FALSE(hasPadding(text)) << text;
    }
    EXPECT_EQ(caps.foregrounds.size(), 16U);
    for (const std::string& foreground : caps.foregrounds) EXPECT_EQ(foreground.empty(), !caps.hasColors());
  }
}

TEST(TerminalCapabilitiesTest, ExpandsTheStringsAsTheTypeSpellsThem) {
  const TerminalCapabilities xterm = TerminalCapabilities::load("xterm-256color");
  EXPECT_EQ(xterm.moveToColumn(12), "\x1b[12G");
  EXPECT_EQ(xterm.moveToRow(3), "\x1b[3d");
  EXPECT_EQ(xterm.moveRight(4), "\x1b[4C");
  EXPECT_EQ(xterm.eraseRight(7), "\x1b[7X");
  EXPECT_EQ(xterm.foregrounds[1], "\x1b[34m") << "blue is ANSI 4";
  EXPECT_EQ(xterm.foregrounds[14], "\x1b[93m") << "yellow is bright ANSI 3";
  EXPECT_EQ(xterm.blackBackground, "\x1b[40m");
  EXPECT_EQ(xterm.enterText(), "\x1b[?1049h\x1b[22;0;0t\x1b[?25l");
  // Erased in plain attributes, so that the shell's screen comes back in its own colours.
  EXPECT_EQ(xterm.resetText(), "\x1b(B\x1b[m\x1b[H\x1b[2J\x1b[?1049l\x1b[23;0;0t\x1b[?12l\x1b[?25h");

  const TerminalCapabilities vt100 = TerminalCapabilities::load("vt100");
  EXPECT_EQ(vt100.moveTo(2, 3), "\x1b[2;3H") << "padding stripped";
  EXPECT_EQ(vt100.moveToColumn(5), "") << "vt100 has no hpa";
  EXPECT_EQ(vt100.eraseRight(5), "") << "nor ech";

  const TerminalCapabilities direct = TerminalCapabilities::load("xterm-direct");
  EXPECT_EQ(direct.foregrounds[15], "\x1b[38:2::255:255:255m");
  EXPECT_EQ(direct.foregrounds[9], "\x1b[38:2::85:85:255m") << "light blue, not RGB(0,0,9)";
}

std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

// avatar has no clear: each row is addressed and erased to its end (el), rows past the
// addressed 25 are reached one down from the last, and without el spaces do it, all but the
// bottom-right cell, whose writing scrolls a terminal that wraps at once.
TEST(TerminalCapabilitiesTest, BlanksWithWhatATypeWithoutClearHas) {
  TerminalCapabilities avatar = TerminalCapabilities::load("avatar");
  ASSERT_TRUE(avatar.clearScreen.empty());
  ASSERT_TRUE(avatar.wrapsAtOnce);
  const std::string blank = avatar.blankText(27, 100);
  EXPECT_EQ(blank.rfind(avatar.moveTo(1, 1) + avatar.eraseLineEnd, 0), 0U) << "not from the top left";
  EXPECT_EQ(countOf(blank, avatar.eraseLineEnd), 27U);
  EXPECT_NE(blank.find(avatar.moveTo(25, 1) + avatar.eraseLineEnd + avatar.cursorDown + avatar.eraseLineEnd +
                       avatar.cursorDown + avatar.eraseLineEnd),
            std::string::npos);
  EXPECT_EQ(blank.substr(blank.size() - avatar.moveTo(1, 1).size()), avatar.moveTo(1, 1)) << "not left home";
  // The way out blanks the picture too, with the modes after it.
  const std::string reset = avatar.resetText();
  EXPECT_EQ(reset, avatar.resetAttributes + avatar.blankText(25, 80) + avatar.showCursor);

  avatar.eraseLineEnd.clear();
  EXPECT_EQ(countOf(avatar.blankText(25, 80), " "), 25U * 80U - 1U);
  EXPECT_EQ(countOf(avatar.blankText(30, 80), " "), 25U * 80U) << "only the addressed rows, each whole";
  avatar.wrapsAtOnce = false;
  EXPECT_EQ(countOf(avatar.blankText(25, 80), " "), 25U * 80U);

  // A blank that would not fit the emergency exit's buffer is left out, never the modes.
  avatar.cursorAddresses = Expansions("\x1b[%p1%d;%p2%dH" + std::string(200, 'x'), 25 * 80);
  EXPECT_EQ(avatar.resetText(), avatar.resetAttributes + avatar.showCursor);
}

// A name longer than a line can hold is cut after about 40 bytes, at a character's start.
TEST(TerminalCapabilitiesTest, NamesOnlyTheStartOfALongType) {
  std::string accents = "a";
  for (int count = 0; count < 50; ++count) accents += "\u00e9";
  std::string shown = "a";
  for (int count = 0; count < 19; ++count) shown += "\u00e9";
  EXPECT_EQ(nameTerminalType(accents), "terminal type '" + shown + "...'");
  EXPECT_EQ(nameTerminalType(std::string(40, 'x')), "terminal type '" + std::string(40, 'x') + "'");
  EXPECT_EQ(nameTerminalType(std::string(1000, 'x')), "terminal type '" + std::string(40, 'x') + "...'");
}

TEST(TerminalCapabilitiesTest, RefusesTypesTheGameCannotDrawOn) {
  struct Refusal {
    const char* type;
    const char* sentence;
  };
  const Refusal refusals[] = {
      {"", "TERM is not set; set it to your terminal's type (for example xterm-256color)"},
      {"no-such-terminal",
       "terminal type 'no-such-terminal' is not known to terminfo; set TERM to your terminal's type (for "
       "example xterm-256color)"},
      {"dumb", "terminal type 'dumb' cannot move the cursor, which the game needs"},
      {"x\x1b]2;t\x07",
       "terminal type 'x?]2;t?' is not known to terminfo; set TERM to your terminal's type "
       "(for example xterm-256color)"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.type);
    try {
      (void)TerminalCapabilities::load(refusal.type);
      ADD_FAILURE() << "accepted";
    } catch (const TerminalUnavailable& problem) {
      EXPECT_STREQ(problem.what(), refusal.sentence);
    }
  }
}

}  // namespace
}  // namespace zarnovik
