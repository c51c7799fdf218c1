// From the bytes a terminal sends to key texts: Esc alone, Esc as Alt, escape sequences
// swallowed whole, the application keypad's codes, reports and strings that are no key at all,
// characters from their UTF-8 bytes, broken UTF-8 as Unknown keys that hold up nothing after
// them, and sequences split in transit, whose tails are swallowed within the escape window.
#include "terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/extended_key.hpp"
#include "console/utf8.hpp"
#include "support/key_vocabulary.hpp"

namespace zarnovik {
namespace {

using std::chrono::milliseconds;
using Keys = std::vector<std::string>;

// Characters as a UTF-8 terminal sends them.
std::string characters(std::u32string_view text) {
  std::string encoded;
  for (const char32_t c : text) appendUtf8(encoded, c);
  return encoded;
}

std::string extended(ExtendedKey key) {
  return extendedKeyText(key);
}
std::string extended(int code) {
  return extendedKeyText(static_cast<std::uint8_t>(code));
}

const std::string kEsc = "\x1b";
const std::string kUnknown = extendedKeyText(ExtendedKey::Unknown);
constexpr Clock::time_point kStart{std::chrono::hours(1)};
// The console's wait for the rest of a sequence before it calls finish().
constexpr milliseconds kShortWait{25};

// Bytes that arrive together at one moment, that many milliseconds after the first burst.
struct Burst {
  int atMs;
  std::string bytes;
};

// Reads the bursts as the console does: each one whole, then, once nothing more waits (after
// the short wait if a sequence is begun), finish().
Keys decodeBursts(const std::vector<Burst>& bursts, KeyDecoder decoder = KeyDecoder()) {
  Keys keys;
  for (const Burst& burst : bursts) {
    const Clock::time_point at = kStart + milliseconds(burst.atMs);
    for (const char c : burst.bytes) decoder.feed(static_cast<std::uint8_t>(c), at, keys);
    decoder.finish(decoder.isMidSequence() ? at + kShortWait : at, keys);
  }
  return keys;
}

Keys decode(const std::string& bytes) {
  return decodeBursts({{0, bytes}});
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  Keys expected;
};

void expectDecoded(const std::vector<DecodeCase>& cases) {
  for (const DecodeCase& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(decode(test.bytes), test.expected);
  }
}

TEST(KeyDecoderTest, TurnsEachBurstIntoItsKeyTexts) {
  expectDecoded({
      {"plain characters", "8a+", {"8", "a", "+"}},
      {"Esc alone", "\x1b", {kEsc}},
      {"Alt+letter", "\x1bx", {extended(45)}},
      {"Alt+capital letter", "\x1bQ", {extended(16)}},
      {"Alt+digit is no move",
       "\x1b"
       "6",
       {extended(125)}},
      {"Alt+other character", "\x1b!", {kUnknown}},
      {"keypad 5 as CSI", "\x1b[E", {extended(ExtendedKey::Center)}},
      {"cursor key in normal mode", "\x1b[A", {extended(ExtendedKey::Up)}},
      {"cursor key in application mode", "\x1bOD", {extended(ExtendedKey::Left)}},
      {"modified cursor key", "\x1b[1;5C", {extended(116)}},
      {"tilde key", "\x1b[6~", {extended(ExtendedKey::PageDown)}},
      {"F5 by number", "\x1b[15~", {extended(63)}},
      {"F12 by number", "\x1b[24~", {extended(134)}},
      {"F2 as SS3", "\x1bOQ", {extended(60)}},
      {"Linux console F3", "\x1b[[C", {extended(61)}},
      {"bracketed paste start", "\x1b[200~", {kUnknown}},
      {"private sequence no terminal sends", "\x1b[?1;2A", {kUnknown}},
      {"unknown SS3", "\x1bOz", {kUnknown}},
      {"Alt+Up as rxvt sends it", "\x1b\x1b[A", {extended(152)}},
      {"Ctrl+Page Up as rxvt sends it", "\x1b[5^", {extended(132)}},
      {"Meta+Left is Alt+Left", "\x1b[1;9D", {extended(155)}},
      {"kitty's event type after the modifiers", "\x1b[1;5:1A", {extended(141)}},
      {"Linux console Shift+F1, its F13", "\x1b[25~", {extended(84)}},
      {"Linux console Shift+F8, its F20", "\x1b[34~", {extended(91)}},
      {"a modifier no keyboard has", "\x1b[1;99999A", {kUnknown}},
      {"Esc Esc is Alt+Esc", "\x1b\x1b", {extended(ExtendedKey::AltEsc)}},
      {"sequence cut short", "\x1b[12", {kUnknown}},
      // The beginning of an X10 mouse report as much as anything: no turn for it.
      {"Esc then [ alone", "\x1b[", {}},
      {"Esc [ < alone, an SGR mouse report's beginning", "\x1b[<0;1", {}},
      {"a reply's beginning", "\x1b[?62;2", {}},
      {"ESC O alone is Alt+O", "\x1bO", {extended(24)}},
      {"parameters past what is kept", "\x1b[" + std::string(5000, '1') + "A", {kUnknown}},
      {"8-bit CSI",
       "\x9b"
       "1;5A",
       {extended(141)}},
      {"8-bit SS3", "\x8fQ", {extended(60)}},
      {"8-bit SS3 cut short", "\x8f", {kUnknown}},
      {"two-byte character", characters(U"\u00e9"), {"\xc3\xa9"}},
      {"three-byte character", characters(U"\u20ac"), {"\xe2\x82\xac"}},
      {"four-byte character", characters(U"\U0001F600"), {"\xf0\x9f\x98\x80"}},
      {"highest character", "\xf4\x8f\xbf\xbf", {"\xf4\x8f\xbf\xbf"}},
      {"Ctrl+Space", std::string(1, '\0'), {extended(ExtendedKey::CtrlAt)}},
      {"control characters", "\r\t\x7f", {"\r", "\t", "\x7f"}},
  });
}

// The keys every backend must give the same texts for, as xterm sends them.
TEST(KeyDecoderTest, SpeaksTheSameKeysAsEveryBackend) {
  for (const vocabulary::VocabularyCase& test : vocabulary::vocabularyCases()) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(decode(std::string(test.terminalBytes)), Keys{test.text});
  }
}

// The keypad in application mode types what it types in numeric mode.
TEST(KeyDecoderTest, ReadsTheApplicationKeypadAsItsCharacters) {
  const std::string_view finals = "pqrstuvwxyjklmnoXM";
  const std::string_view typed = "0123456789*+,-./=\r";
  for (std::size_t i = 0; i < finals.size(); ++i) {
    SCOPED_TRACE(std::string("ESC O ") + finals[i]);
    const Keys expected{std::string(1, typed[i])};
    EXPECT_EQ(decode(std::string("\x1bO") + finals[i]), expected);
    EXPECT_EQ(decode(std::string("\x8f") + finals[i]), expected) << "as 8-bit SS3";
  }
  EXPECT_EQ(decode("\x1bOx\x1bOx\x1bOp"), (Keys{"8", "8", "0"})) << "one after another";
}

TEST(KeyDecoderTest, KeepsKeysApartWithinOneBurst) {
  expectDecoded({
      {"sequences among characters", "5\x1b[A6\x1bOP7", {"5", extended(72), "6", extended(59), "7"}},
      {"Esc at the end of a paste", "55\x1b", {"5", "5", kEsc}},
      {"Alt key then a lone Esc", "\x1bx\x1b", {extended(45), kEsc}},
      {"three Escs", "\x1b\x1b\x1b", {extended(ExtendedKey::AltEsc), kEsc}},
      // A character that cannot belong to a sequence ends it, and is a key of its own.
      {"sequence broken by a control character", "\x1b[1\r", {kUnknown, "\r"}},
      {"8-bit CSI broken by Esc",
       "\x9b"
       "1\x1b",
       {kUnknown, kEsc}},
      {"Esc before an 8-bit CSI",
       "\x1b\x9b"
       "A5",
       {kUnknown, extended(ExtendedKey::Up), "5"}},
      {"SS3 broken by a character", "\x1bO" + characters(U"\u00e9"), {extended(24), "\xc3\xa9"}},
  });
}

// Whatever is no UTF-8 is one Unknown key per piece that cannot belong to a character (as
// many as a decoder shows replacement characters), and the input after it is read as if the
// broken piece had not been there.
TEST(KeyDecoderTest, MakesUnknownKeysOfBrokenUtf8AndKeepsWhatFollows) {
  expectDecoded({
      {"Latin-1 letter among digits",
       "5\xe9"
       "5",
       {"5", kUnknown, "5"}},
      {"byte UTF-8 never uses, then digits",
       "\xff"
       "555",
       {kUnknown, "5", "5", "5"}},
      {"lone continuation bytes", "\x80\xbf", {kUnknown, kUnknown}},
      {"C1 control that begins nothing",
       "\x85"
       "5",
       {kUnknown, "5"}},
      {"character cut short by Delete", "\xc3\x7f", {kUnknown, "\x7f"}},
      {"character cut short by a sequence", "\xc3\x1bOP5", {kUnknown, extended(59), "5"}},
      {"character cut short by Esc", "\xe2\x82\x1b", {kUnknown, kEsc}},
      {"character cut short by the end of the burst", "\xf0\x9f\x98", {kUnknown}},
      {"overlong two-byte form", "\xc0\xaf", {kUnknown, kUnknown}},
      {"overlong three-byte form", "\xe0\x80\xaf", {kUnknown, kUnknown, kUnknown}},
      {"surrogate", "\xed\xa0\x80", {kUnknown, kUnknown, kUnknown}},
      {"past the last character", "\xf4\x90\x80\x80", {kUnknown, kUnknown, kUnknown, kUnknown}},
      {"Alt with a character beyond ASCII", "\x1b\xc3\xa9", {kUnknown}},
      {"Alt with a byte UTF-8 never uses",
       "\x1b\xff"
       "5",
       {kUnknown, "5"}},
      {"control sequence broken by a character", "\x1b[1\xc3\xa9", {kUnknown, "\xc3\xa9"}},
  });
}

// What the terminal reports of its own accord passes no turn: not even an Unknown key comes of
// it, and the keys on either side are untouched.
TEST(KeyDecoderTest, SwallowsReportsAndStringsWhole) {
  const DecodeCase reports[] = {
      {"X10 mouse report", "\x1b[M !!", {}},
      {"X10 mouse report with a digit and a star", "\x1b[M0*5", {}},
      {"X10 mouse report with bytes past ASCII", "\x1b[M#\xff\x80", {}},
      {"X10 mouse report with Esc bytes", "\x1b[M\x1b\x1b\x1b", {}},
      {"X10 mouse report by 8-bit CSI", "\x9bM 5*", {}},
      {"SGR mouse press", "\x1b[<0;10;10M", {}},
      {"SGR mouse release", "\x1b[<0;10;10m", {}},
      {"SGR mouse report by 8-bit CSI", "\x9b<64;200;50M", {}},
      {"urxvt mouse report", "\x1b[32;10;10M", {}},
      {"focus in", "\x1b[I", {}},
      {"focus out", "\x1b[O", {}},
      {"OSC up to BEL", "\x1b]0;88\a", {}},
      {"OSC up to ST", "\x1b]11;rgb:0000/0000/0000\x1b\\", {}},
      {"OSC with a UTF-8 title holding the byte 0x9C", "\x1b]2;" + characters(U"\u05dc8") + "\a", {}},
      {"DCS up to ST", "\x1bP1$r0m\x1b\\", {}},
      {"APC", "\x1b_Gi=1;OK\x1b\\", {}},
      {"PM", "\x1b^88\x1b\\", {}},
      {"SOS", "\x1bX88\a", {}},
      {"8-bit OSC up to 8-bit ST",
       "\x9d"
       "0;88\x9c",
       {}},
      {"8-bit DCS up to ST",
       "\x90"
       "1$r0m\x1b\\",
       {}},
      // Replies to queries, ours or a shell's that came late.
      {"primary device attributes", "\x1b[?62;22c", {}},
      {"secondary device attributes", "\x1b[>41;354;0c", {}},
      {"long primary device attributes", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", {}},
      {"cursor position", "\x1b[12;40R", {}},
      {"extended cursor position", "\x1b[?12;40;1R", {}},
      {"mode state", "\x1b[?2026;2$y", {}},
      {"ANSI mode state", "\x1b[4;2$y", {}},
      {"device status", "\x1b[0n", {}},
      {"keyboard flags", "\x1b[?0u", {}},
      {"window size", "\x1b[8;24;80t", {}},
      {"reply by 8-bit CSI", "\x9b?62;22c", {}},
      {"8-bit APC, PM and SOS",
       "\x9f"
       "8\x9c\x9e"
       "8\x9c\x98"
       "8\x07",
       {}},
  };
  for (const DecodeCase& report : reports) {
    SCOPED_TRACE(report.name);
    EXPECT_EQ(decode(report.bytes), Keys{});
    EXPECT_EQ(decode("5" + report.bytes + "6\x1b[A"), (Keys{"5", "6", extended(ExtendedKey::Up)}));
    EXPECT_EQ(decode(report.bytes + report.bytes + "\x1b"), Keys{kEsc});
  }
  expectDecoded({
      {"an Esc that is no ST ends the string and begins a key", "\x1b]0;88\x1b[B6", {extended(80), "6"}},
      {"a string holds what looks like keys until its end", "\x1b]0;8[A6\a5", {"5"}},
  });
}

// A slow link splits a sequence: its first bytes are given out as they stand once nothing more
// comes, and its rest is swallowed if it comes within the escape window after that.
TEST(KeyDecoderTest, SwallowsTheTailOfASplitSequenceWithinTheWindow) {
  struct SplitCase {
    const char* name;
    std::vector<Burst> bursts;
    Keys expected;
  };
  const SplitCase cases[] = {
      {"Esc, then [A 60 ms later", {{0, "\x1b"}, {60, "[A"}}, {kEsc}},
      {"Esc, then [A 100 ms later, then a key", {{0, "\x1b"}, {100, "[A"}, {300, "6"}}, {kEsc, "6"}},
      {"Esc, then a modified key's rest", {{0, "\x1b"}, {80, "[1;5A"}}, {kEsc}},
      {"Esc [, then 1;5A", {{0, "\x1b["}, {60, "1;5A"}}, {}},
      {"Esc [1, then ;5A", {{0, "\x1b[1"}, {60, ";5A"}}, {kUnknown}},
      {"Esc, then [ and A apart", {{0, "\x1b"}, {50, "["}, {120, "A"}}, {kEsc}},
      {"Esc, then an application keypad code's rest", {{0, "\x1b"}, {70, "Ox"}}, {kEsc}},
      {"ESC O, then x", {{0, "\x1bO"}, {70, "x"}}, {extended(24)}},
      {"Esc, then a string's rest", {{0, "\x1b"}, {70, "]0;88\a"}, {90, "5"}}, {kEsc, "5"}},
      {"Esc Esc, then [A", {{0, "\x1b\x1b"}, {70, "[A"}}, {extended(ExtendedKey::AltEsc)}},
      {"mouse report, then its payload", {{0, "\x1b[M"}, {60, " 0*"}, {80, "5"}}, {"5"}},
      {"X10 mouse report split after its CSI", {{0, "\x1b["}, {50, "M 0*"}, {80, "5"}}, {"5"}},
      {"SGR mouse report split after its CSI", {{0, "\x1b["}, {50, "<0;10;5M"}, {80, "5"}}, {"5"}},
      {"SGR mouse report split after <", {{0, "\x1b[<"}, {50, "0;10;5M"}, {80, "5"}}, {"5"}},
      {"SGR mouse report split in its numbers", {{0, "\x1b[<0;1"}, {50, "0;5M"}, {80, "5"}}, {"5"}},
      {"SGR mouse report split before its end", {{0, "\x1b[<0;10;5"}, {50, "M"}, {80, "5"}}, {"5"}},
      {"reply split in its parameters", {{0, "\x1b[?2026;"}, {50, "2$y"}, {80, "5"}}, {"5"}},
      {"string cut short, then its end", {{0, "\x1b]0;8"}, {60, "8\a"}, {80, "5"}}, {"5"}},
      {"character cut short, then its last byte", {{0, "\xe2\x82"}, {60, "\xac"}}, {kUnknown}},
      {"a key after the Esc is a key", {{0, "\x1b"}, {60, "8"}}, {kEsc, "8"}},
      {"so is another Esc", {{0, "\x1b"}, {60, "\x1b"}}, {kEsc, kEsc}},
      {"a byte that breaks the tail is a key", {{0, "\x1b[1"}, {60, "2\r"}}, {kUnknown, "\r"}},
      {"after the window bytes are keys", {{0, "\x1b"}, {300, "[A"}}, {kEsc, "[", "A"}},
      // The window runs from the Esc; a tail that keeps trickling does not renew it.
      {"a tail past the window", {{0, "\x1b"}, {100, "[1;"}, {400, "5A"}}, {kEsc, "5", "A"}},
      {"a string's rest past the window", {{0, "\x1b]0;8"}, {400, "8"}}, {"8"}},
  };
  for (const SplitCase& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(decodeBursts(test.bursts), test.expected);
  }
  // The player's longer ESCDELAY widens the window.
  EXPECT_EQ(decodeBursts({{0, "\x1b"}, {400, "[A"}}, KeyDecoder(milliseconds(600))), Keys{kEsc});
  EXPECT_EQ(decodeBursts({{0, "\x1b"}, {700, "[A"}}, KeyDecoder(milliseconds(600))), (Keys{kEsc, "[", "A"}));
}

TEST(KeyDecoderTest, GivesOutALoneEscAtOnceAndEndsATailOnlyAfterTheWindow) {
  KeyDecoder decoder;
  Keys keys;
  decoder.feed(0x1b, kStart, keys);
  EXPECT_TRUE(keys.empty()) << "Esc may still begin a sequence";
  EXPECT_TRUE(decoder.isMidSequence());
  decoder.finish(kStart + kShortWait, keys);
  EXPECT_EQ(keys, Keys{kEsc});
  EXPECT_FALSE(decoder.isMidSequence()) << "a tail to swallow holds no key back";
  // Finishing again within the window keeps the tail; finishing after it ends the tail.
  decoder.finish(kStart + milliseconds(100), keys);
  decoder.feed('[', kStart + milliseconds(110), keys);
  decoder.finish(kStart + milliseconds(400), keys);
  decoder.feed('A', kStart + milliseconds(410), keys);
  decoder.finish(kStart + milliseconds(410), keys);
  EXPECT_EQ(keys, (Keys{kEsc, "A"}));
}

TEST(KeyDecoderTest, TellsWhetherASequenceIsBegun) {
  const struct {
    const char* bytes;
    bool expected;
  } cases[] = {
      {"", false},     {"8", false},      {"\x1b", true},        {"\x1b\x1b", true},     {"\x1b[1;", true},
      {"\x1bO", true}, {"\x1b[M!", true}, {"\x1b]0;t", true},    {"\x1b]0;t\x1b", true}, {"\xe2\x82", true},
      {"\x9b", true},  {"\x1b[A", false}, {"\x1b]0;t\a", false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.bytes);
    KeyDecoder decoder;
    Keys keys;
    for (const char* c = test.bytes; *c != '\0'; ++c)
      decoder.feed(static_cast<std::uint8_t>(*c), kStart, keys);
    EXPECT_EQ(decoder.isMidSequence(), test.expected);
    decoder.finish(kStart, keys);
    EXPECT_FALSE(decoder.isMidSequence()) << "after finish()";
  }
}

// A string that never ends keeps nothing and holds keys back only until the input has been
// quiet for the short wait and then the window.
TEST(KeyDecoderTest, EndsAStringThatNeverEndsAfterAQuiet) {
  const std::string endless = "\x1b]0;" + std::string(1 << 20, '8');
  EXPECT_EQ(decodeBursts({{0, endless}, {100, endless.substr(4)}, {400, "5"}}), Keys{"5"});
}

// While the terminal owes an answer the console keeps a cut sequence open (keepCut) instead
// of giving it out, until the answer is read or its time runs out (finish). An answer cut
// after its Esc then gives no key; an Esc the player typed meanwhile is still Esc, once, however
// the answer's bytes fall around it.
TEST(KeyDecoderTest, KeepsASequenceCutWhileAnAnswerIsDue) {
  // Bursts read while the answer is due; then, if `timesOut`, the answer's time runs out.
  struct KeptCase {
    const char* name;
    std::vector<std::string> bursts;
    bool timesOut;
    Keys expected;
    int answers;
  };
  const std::string answer = "\x1b[?1;2c";
  const KeptCase cases[] = {
      {"AnswerCutAfterItsEsc", {"\x1b", "[?1;2c"}, false, {}, 1},
      {"AnswerCutInsideItsParameters", {"\x1b[?1", ";2c"}, false, {}, 1},
      {"AnswerCutAfterItsIntroducer", {"\x1b[", "?1;2c"}, false, {}, 1},
      {"EscTypedBeforeTheAnswer", {"\x1b", answer}, false, {kEsc}, 1},
      {"EscTypedBeforeTheAnswerCutAfterItsEsc", {"\x1b", "\x1b", "[?1;2c"}, false, {kEsc}, 1},
      {"EscTypedAfterTheAnswer", {answer + "\x1b"}, true, {kEsc}, 1},
      {"EscAndThenAKey", {"\x1b", "5"}, false, {kEsc, "5"}, 0},
      {"EscWhenNoAnswerComes", {"\x1b"}, true, {kEsc}, 0},
      {"ACutThatIsNoReplyAtTheTimeOut", {"\x1b[1;"}, true, {kUnknown}, 0},
  };
  for (const KeptCase& test : cases) {
    SCOPED_TRACE(test.name);
    KeyDecoder decoder;
    decoder.expectAnswersEndingIn('c');
    Keys keys;
    int atMs = 0;
    for (const std::string& burst : test.bursts) {
      for (const char c : burst)
        decoder.feed(static_cast<std::uint8_t>(c), kStart + milliseconds(atMs), keys);
      decoder.keepCut();
      atMs += 100;
    }
    if (test.timesOut) decoder.finish(kStart + milliseconds(atMs), keys);
    EXPECT_EQ(keys, test.expected);
    EXPECT_EQ(decoder.takeAnswers(), test.answers);
    EXPECT_EQ(decoder.takeAnswers(), 0) << "answers counted twice";
    // Whatever was kept, the next answer gives no key: the Esc given out is not given again.
    Keys later;
    for (const char c : answer)
      decoder.feed(static_cast<std::uint8_t>(c), kStart + milliseconds(atMs + 10), later);
    decoder.finish(kStart + milliseconds(atMs + 10), later);
    EXPECT_EQ(later, Keys{}) << "the next answer was read as keys";
  }
}

}  // namespace
}  // namespace zarnovik
