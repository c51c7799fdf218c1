// Bytes no keyboard of this terminal sends: a character cut short, a Latin-1 text pasted
// into a UTF-8 terminal, bytes UTF-8 never uses, and random bytes. None of them ends the game
// or holds up the keys after them; the game plays on and ends on Esc and a key with status 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "e2e/e2e_checks.hpp"
#include "e2e/screen_expectations.hpp"

namespace zarnovik::e2e {
namespace {

using e2e::PrintTo;

// Longer than the game takes to decide that a terminal whose input it cannot read has gone
// (30 frames), and than the 15 keys a paste leaves in the buffer take to be used up.
constexpr auto kPlaysOnFor = 1500ms;

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t time = 0; time < times; ++time) out += piece;
  return out;
}

struct OddBytesCase {
  const char* name;
  std::string bytes;
  // An Esc at the end of the same write must arrive, behind whatever keys the odd bytes
  // made: fewer than the 15 the buffer holds.
  bool escInTheSameWrite;
};

const OddBytesCase kOddBytesCases[] = {
    // 7F is a key terminfo knows (Backspace); the cut-off character before it is one key.
    {"CutOffCharacterBeforeBackspace", repeated("\xc3\x7f", 31), false},
    {"CutOffCharacterBeforeF1", repeated("\xc3\x1bOP5", 31), false},
    {"Latin1DigitsPaste", repeated("5\xe9", 3000), false},
    {"Latin1TextPaste",
     repeated("D\xe9j\xe0 vu, o\xf9 \xe7"
              "a? \xc6r\xf8sk\xf8"
              "bing. ",
              170),
     false},
    {"InvalidByteBeforeThirtyDigits", "\xff" + std::string(30, '5'), false},
    {"InvalidByteBeforeDigitsAndEsc", "\xff" + std::string(13, '5'), true},
    {"CutOffCharacterBeforeEsc", "\xc3", true},
    {"CutOffCharacterBeforeBackspaceAndEsc", "\xc3\x7f", true},
    {"LoneContinuationBytesBeforeEsc", "\x80\xbf", true},
    {"AltWithALatin1LetterBeforeEsc", "\x1b\xe9", true},
};

class OddBytesE2eTest : public testing::TestWithParam<OddBytesCase> {};

TEST_P(OddBytesE2eTest, AreIgnoredKeysAndTheGamePlaysOn) {
  const OddBytesCase& odd = GetParam();
  TerminalSession session;
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  if (odd.escInTheSameWrite) {
    session.sendBytes(odd.bytes + "\x1b");
    ASSERT_TRUE(session.waitUntil([&] { return showsEndPrompt(session); }))
        << "the Esc after the odd bytes did not arrive\n"
        << session.screenDump();
    session.sendBytes("y");
    const std::optional<ExitStatus> status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << session.screenDump();
    EXPECT_EQ(status->shellStatus(), 0) << status->describe();
    return;
  }
  session.sendBytes(odd.bytes);
  ASSERT_TRUE(session.waitUntil([&] { return session.unreadInput() == 0 || session.exitStatus(); }))
      << "the game stopped reading";
  const std::optional<ExitStatus> ended = session.waitForExit(kPlaysOnFor);
  ASSERT_FALSE(ended.has_value()) << "the game ended: " << ended->describe() << "\n" << session.screenDump();
  expectEndsOnEscAndAKey(session);
}

INSTANTIATE_TEST_SUITE_P(OddBytes, OddBytesE2eTest, testing::ValuesIn(kOddBytesCases), CaseName());

// The seed comes from ZARNOVIK_E2E_SEED when set, so that a failure can be run again.
std::uint32_t chooseSeed() {
  if (const char* given = std::getenv("ZARNOVIK_E2E_SEED")) {
    return static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10));
  }
  return std::random_device{}();
}

// Bytes the terminal itself acts on never reach the game: the ones it turns into signals
// (Ctrl+C, Ctrl+Z, Ctrl+\) and the ones that stop and start its output (Ctrl+S, Ctrl+Q).
bool reachesTheGame(unsigned char byte, const termios& modes) {
  for (const int special : {VINTR, VQUIT, VSUSP, VSTART, VSTOP}) {
    if (modes.c_cc[special] == byte) return false;
  }
  return true;
}

std::string randomWrite(std::mt19937& random, const termios& modes) {
  std::uniform_int_distribution<int> lengths(1, 48);
  std::uniform_int_distribution<int> bytes(0, 255);
  std::string write;
  const int length = lengths(random);
  while (static_cast<int>(write.size()) < length) {
    const auto byte = static_cast<unsigned char>(bytes(random));
    if (reachesTheGame(byte, modes)) write += static_cast<char>(byte);
  }
  // An Esc at the end of a write is the player's Esc, which would end the game.
  while (write.back() == '\x1b') write.back() = 'x';
  return write;
}

TEST(RandomBytesE2eTest, LeaveTheGamePlayingForEscAndAKeyToEnd) {
  const std::uint32_t seed = chooseSeed();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (ZARNOVIK_E2E_SEED=" + std::to_string(seed) +
               " repeats it)");
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pauses(0, 20);

  TerminalSession session;
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  const termios modes = session.terminalModes();
  const auto until = std::chrono::steady_clock::now() + 3s;
  while (std::chrono::steady_clock::now() < until && !session.exitStatus()) {
    session.sendBytes(randomWrite(random, modes));
    session.waitUntil([] { return false; }, std::chrono::milliseconds(pauses(random)));
  }
  ASSERT_FALSE(session.exitStatus().has_value()) << "the game ended: " << session.exitStatus()->describe();
  // Still answering: the screen it shows now is one it draws (title, board or its callouts).
  ASSERT_TRUE(session.waitUntil([&] { return session.unreadInput() == 0; })) << "the game stopped reading";
  ASSERT_TRUE(session.waitUntil([&] { return showsTitle(session) || showsBoard(session); }))
      << session.screenDump();
  // The keys still in the buffer go first, one a frame; an Esc sent to a full buffer is lost.
  ASSERT_FALSE(session.waitForExit(kPlaysOnFor).has_value()) << session.screenDump();
  expectEndsOnEscAndAKey(session);
}

}  // namespace
}  // namespace zarnovik::e2e
