// From what the terminal library reads to key texts: Esc alone, Esc as Alt, escape sequences
// swallowed whole, characters from their UTF-8 bytes, broken UTF-8 as Unknown keys that hold
// up nothing after them, and the keys terminfo recognised.
#include "terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/utf8.hpp"

namespace zarnovik {
namespace {

using Inputs = std::vector<TerminalInput>;
using Keys = std::vector<std::string>;

// Bytes as the library hands them over one by one.
Inputs bytes(std::string_view text) {
  Inputs inputs;
  for (const char c : text) inputs.push_back(TerminalInput::byte(static_cast<std::uint8_t>(c)));
  return inputs;
}

// Characters as a UTF-8 terminal sends them.
Inputs characters(std::u32string_view text) {
  std::string encoded;
  for (const char32_t c : text) appendUtf8(encoded, c);
  return bytes(encoded);
}

Inputs operator+(Inputs first, const Inputs& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

Inputs key(ExtendedKey extended) {
  return {TerminalInput::key(extended)};
}

std::string extended(ExtendedKey key) {
  return extendedKeyText(key);
}
std::string extended(int code) {
  return extendedKeyText(static_cast<std::uint8_t>(code));
}

// Feeds one burst of input, then the "nothing more waiting" that ends every read.
Keys decode(const Inputs& inputs) {
  KeyDecoder decoder;
  Keys keys;
  for (const TerminalInput input : inputs) decoder.feed(input, keys);
  decoder.finish(keys);
  return keys;
}

struct DecodeCase {
  const char* name;
  Inputs inputs;
  Keys expected;
};

const std::string kEsc = "\x1b";
const std::string kUnknown = extendedKeyText(ExtendedKey::Unknown);

TEST(KeyDecoderTest, TurnsEachBurstIntoItsKeyTexts) {
  const DecodeCase cases[] = {
      {"plain characters", characters(U"8a+"), {"8", "a", "+"}},
      {"Esc alone", characters(U"\x1b"), {kEsc}},
      {"keys terminfo knew", key(ExtendedKey::Up) + key(ExtendedKey::PageDown), {extended(72), extended(81)}},
      {"Alt+letter", characters(U"\x1bx"), {extended(45)}},
      {"Alt+capital letter", characters(U"\x1bQ"), {extended(16)}},
      {"Alt+digit is no move",
       characters(U"\x1b"
                  U"6"),
       {extended(125)}},
      {"Alt+other character", characters(U"\x1b!"), {kUnknown}},
      {"Alt with a key terminfo knew",
       characters(U"\x1b") + key(ExtendedKey::Left),
       {extended(ExtendedKey::Left)}},
      {"unknown CSI sequence", characters(U"\x1b[E"), {extended(ExtendedKey::Center)}},
      {"cursor key in normal mode", characters(U"\x1b[A"), {extended(ExtendedKey::Up)}},
      {"cursor key in application mode", characters(U"\x1bOD"), {extended(ExtendedKey::Left)}},
      {"modified cursor key", characters(U"\x1b[1;5C"), {extended(ExtendedKey::Right)}},
      {"tilde key", characters(U"\x1b[6~"), {extended(ExtendedKey::PageDown)}},
      {"F5 by number", characters(U"\x1b[15~"), {extended(63)}},
      {"F12 by number", characters(U"\x1b[24~"), {extended(134)}},
      {"F2 as SS3", characters(U"\x1bOQ"), {extended(60)}},
      {"Linux console F3", characters(U"\x1b[[C"), {extended(61)}},
      {"bracketed paste start", characters(U"\x1b[200~"), {kUnknown}},
      {"private report", characters(U"\x1b[?1;2c"), {kUnknown}},
      {"unknown SS3", characters(U"\x1bOz"), {kUnknown}},
      {"keypad Enter as SS3", characters(U"\x1bOM"), {extended(ExtendedKey::KeypadEnter)}},
      {"Alt+Up as rxvt sends it", characters(U"\x1b\x1b[A"), {extended(ExtendedKey::Up)}},
      {"Esc Esc is Alt+Esc", characters(U"\x1b\x1b"), {extended(ExtendedKey::AltEsc)}},
      {"sequence cut short", characters(U"\x1b[12"), {kUnknown}},
      {"Esc then [ alone", characters(U"\x1b["), {kUnknown}},
      {"ESC O alone is Alt+O", characters(U"\x1bO"), {extended(24)}},
      {"two-byte character", characters(U"\u00e9"), {"\xc3\xa9"}},
      {"three-byte character", characters(U"\u20ac"), {"\xe2\x82\xac"}},
      {"four-byte character", characters(U"\U0001F600"), {"\xf0\x9f\x98\x80"}},
      {"highest character", bytes("\xf4\x8f\xbf\xbf"), {"\xf4\x8f\xbf\xbf"}},
      {"Ctrl+Space", {TerminalInput::byte(0)}, {extended(ExtendedKey::CtrlAt)}},
      {"control character", characters(U"\r\t"), {"\r", "\t"}},
  };
  for (const DecodeCase& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(decode(test.inputs), test.expected);
  }
}

TEST(KeyDecoderTest, KeepsKeysApartWithinOneBurst) {
  const DecodeCase cases[] = {
      {"sequences among characters",
       characters(U"5\x1b[A6\x1bOP7"),
       {"5", extended(72), "6", extended(59), "7"}},
      {"Esc at the end of a paste", characters(U"55\x1b"), {"5", "5", kEsc}},
      {"Alt key then a lone Esc", characters(U"\x1bx\x1b"), {extended(45), kEsc}},
      {"three Escs", characters(U"\x1b\x1b\x1b"), {extended(ExtendedKey::AltEsc), kEsc}},
      // A character that cannot belong to a sequence ends it, and is a key of its own.
      {"sequence broken by a control character", characters(U"\x1b[1\r"), {kUnknown, "\r"}},
      {"sequence broken by a recognised key",
       characters(U"\x1b[") + key(ExtendedKey::Home),
       {kUnknown, extended(ExtendedKey::Home)}},
      {"SS3 broken by a character", characters(U"\x1bO\u00e9"), {extended(24), "\xc3\xa9"}},
  };
  for (const DecodeCase& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(decode(test.inputs), test.expected);
  }
}

// Whatever is no UTF-8 is one Unknown key per piece that cannot belong to a character (as
// many as a decoder shows replacement characters), and the input after it is read as if the
// broken piece had not been there.
TEST(KeyDecoderTest, MakesUnknownKeysOfBrokenUtf8AndKeepsWhatFollows) {
  const DecodeCase cases[] = {
      {"Latin-1 letter among digits",
       bytes("5\xe9"
             "5"),
       {"5", kUnknown, "5"}},
      {"byte UTF-8 never uses, then digits",
       bytes("\xff"
             "555"),
       {kUnknown, "5", "5", "5"}},
      {"lone continuation byte", bytes("\x80\xbf"), {kUnknown, kUnknown}},
      {"character cut short by Delete", bytes("\xc3\x7f"), {kUnknown, "\x7f"}},
      {"character cut short by a key terminfo knew",
       bytes("\xc3") + key(ExtendedKey::Left) + bytes("5"),
       {kUnknown, extended(ExtendedKey::Left), "5"}},
      {"character cut short by a sequence", bytes("\xc3\x1bOP5"), {kUnknown, extended(59), "5"}},
      {"character cut short by Esc", bytes("\xe2\x82\x1b"), {kUnknown, kEsc}},
      {"character cut short by the end of the burst", bytes("\xf0\x9f\x98"), {kUnknown}},
      {"overlong two-byte form", bytes("\xc0\xaf"), {kUnknown, kUnknown}},
      {"overlong three-byte form", bytes("\xe0\x80\xaf"), {kUnknown, kUnknown, kUnknown}},
      {"surrogate", bytes("\xed\xa0\x80"), {kUnknown, kUnknown, kUnknown}},
      {"past the last character", bytes("\xf4\x90\x80\x80"), {kUnknown, kUnknown, kUnknown, kUnknown}},
      {"Alt with a character beyond ASCII", bytes("\x1b\xc3\xa9"), {kUnknown}},
      {"Alt with a byte UTF-8 never uses",
       bytes("\x1b\xff"
             "5"),
       {kUnknown, "5"}},
      {"control sequence broken by a character", bytes("\x1b[1\xc3\xa9"), {kUnknown, "\xc3\xa9"}},
  };
  for (const DecodeCase& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(decode(test.inputs), test.expected);
  }
}

TEST(KeyDecoderTest, EscWaitsForTheEndOfTheBurstOnly) {
  KeyDecoder decoder;
  Keys keys;
  decoder.feed(TerminalInput::byte(0x1b), keys);
  EXPECT_TRUE(keys.empty()) << "Esc may still begin a sequence";
  decoder.finish(keys);
  EXPECT_EQ(keys, Keys{kEsc});
  // The next burst starts afresh: an "x" after the Esc's burst is a plain "x".
  decoder.feed(TerminalInput::byte('x'), keys);
  decoder.finish(keys);
  EXPECT_EQ(keys, (Keys{kEsc, "x"}));
}

}  // namespace
}  // namespace zarnovik
