// The driver's mark of a whole write: a stream cut inside a sequence or a character must not
// pass for one, whatever the chunks it came in.
#include "driver/sequence_tracker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zarnovik::driver {
namespace {

// The views are built from literals, so their length stops at the first zero byte; a case holding
// one would be cut short there.
struct StreamCase {
  std::string_view name;
  std::string_view bytes;
  // What isInsideSequence() must answer once the last byte is taken, with nothing following to
  // finish the piece.
  bool inside;
};

// An escape inside an unfinished character drops that character: e2 1b [ m ends whole, though e2
// alone does not. A literal is split after \x1b where a hex digit follows, since "\x1b7" would be
// read as one escape number.
constexpr StreamCase kStreamCases[] = {
    {"PlainText", "Zarnovik", false},
    {"LoneEscape", "ab\x1b", true},
    {"CsiWithoutFinal", "\x1b[12;4", true},
    {"CsiPrivateWithoutFinal", "\x1b[?25", true},
    {"CsiEnded", "\x1b[12;40H", false},
    {"CsiEndedByTilde", "\x1b[3~", false},
    {"NewlineInsideCsiKeepsIt", "\x1b[1\n", true},
    {"EscapeWithIntermediate", "\x1b(", true},
    {"EscapeWithIntermediateEnded", "\x1b(B", false},
    {"TwoByteEscape",
     "\x1b"
     "7",
     false},
    {"OscUnterminated", "\x1b]2;Zarnovik", true},
    {"OscEndedByBell", "\x1b]2;Zarnovik\x07", false},
    {"OscHalfOfSt", "\x1b]2;Zarnovik\x1b", true},
    {"OscEndedBySt", "\x1b]2;Zarnovik\x1b\\", false},
    {"DcsUnterminated", "\x1bPq#0", true},
    {"Utf8LeadOnly", "\xe2", true},
    {"Utf8TwoOfThree", "\xe2\x96", true},
    {"Utf8Whole", "\xe2\x96\x88", false},
    {"Utf8FourBytesWhole", "\xf0\x9f\x98\x80", false},
    {"Utf8CutByEscapeSequence", "\xe2\x1b[m", false},
    {"TextAfterSequences", "\x1b[1;31mQ\x1b[m ", false},
};

TEST(SequenceTrackerTest, TellsAStreamCutInsideASequenceFromAWholeOne) {
  for (const StreamCase& stream : kStreamCases) {
    SCOPED_TRACE(stream.name);
    SequenceTracker whole;
    whole.take(stream.bytes);
    EXPECT_EQ(whole.isInsideSequence(), stream.inside);
    // Byte by byte, as the worst chunking would give it.
    SequenceTracker split;
    // Each view covers a single byte and lasts for one call, so what is pending has to carry over
    // in the tracker's own state.
    for (const char c : stream.bytes) split.take(std::string_view(&c, 1));
    EXPECT_EQ(split.isInsideSequence(), stream.inside);
  }
}

TEST(SequenceTrackerTest, ReadsEveryCutOfAFrameInsideAPieceAsCutAndEveryOtherAsWhole) {
  // A frame's kinds of pieces, each a sequence or a character.
  constexpr std::string_view kPieces[] = {"\x1b[m",
                                          "\x1b[H",
                                          "\x1b[2J",
                                          "\x1b[6;36H",
                                          "\x1b[1;33m",
                                          "Z",
                                          "\xe2\x96\x88",
                                          "\x1b(B",
                                          "\x1b]2;Z\x07",
                                          "\x1b"
                                          "7",
                                          "\n",
                                          "\x1b]0;Q\x1b\\",
                                          "\b",
                                          "\xc3\xa9"};
  std::string frame;
  // Starts with the empty prefix, which counts as whole, so the vector stays one entry longer than
  // the frame.
  std::vector<bool> isWholeAt{true};  // by the length of the prefix
  for (const std::string_view piece : kPieces) {
    frame += piece;
    // Marks the cuts inside the piece, then its end. After the three bytes of "\x1b[m", entries 1
    // and 2 are false and 3 is true; a one-byte piece such as "Z" adds no false entry.
    isWholeAt.resize(frame.size(), false);
    isWholeAt.push_back(true);
  }
  // Includes both ends: nothing taken yet, and the whole frame.
  for (std::size_t cut = 0; cut <= frame.size(); ++cut) {
    SCOPED_TRACE(cut);
    SequenceTracker tracker;
    tracker.take(std::string_view(frame).substr(0, cut));
    EXPECT_EQ(tracker.isInsideSequence(), !isWholeAt[cut]);
    // The same tracker resumes from the cut and must finish the broken piece. At the last cut the
    // rest is empty and must change nothing.
    tracker.take(std::string_view(frame).substr(cut));
    EXPECT_FALSE(tracker.isInsideSequence());
  }
}

}  // namespace
}  // namespace zarnovik::driver
