// Keys as a terminal sends them: every key that arrives as a sequence is one key for the
// game and never Esc; Esc itself acts at once; a paste is cut to the 15 keys the buffer
// holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "e2e/e2e_checks.hpp"
#include "e2e/screen_expectations.hpp"

namespace zarnovik::e2e {
namespace {

using e2e::PrintTo;

constexpr ColorDepth kDepth = ColorDepth::Palette;

// A chaser next to the player ends the level in the first turn; another board is tried then.
constexpr int kAttempts = 6;

struct KeyCase {
  const char* name;
  std::function<void(TerminalSession&)> press;
  const char* language = "C.UTF-8";  // LANG of the game
};

KeyCase keyCase(const char* name, VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE) {
  return {name, [=](TerminalSession& session) { session.pressKey(key, modifiers); }};
}
KeyCase characterCase(const char* name, char32_t character, VTermModifier modifiers = VTERM_MOD_NONE) {
  return {name, [=](TerminalSession& session) { session.typeCharacter(character, modifiers); }};
}
KeyCase bytesCase(const char* name, std::string bytes) {
  return {name, [=](TerminalSession& session) { session.sendBytes(bytes); }};
}

// The keys go through the emulator's keyboard, so they come in the modes the game set (the
// keypad sends its digits, so keypad 5 is a 5); the raw ones are what other terminals, or other
// modes, send and terminfo does not know.
const KeyCase kKeyCases[] = {
    keyCase("Up", VTERM_KEY_UP),
    keyCase("Down", VTERM_KEY_DOWN),
    keyCase("Left", VTERM_KEY_LEFT),
    keyCase("Right", VTERM_KEY_RIGHT),
    keyCase("Home", VTERM_KEY_HOME),
    keyCase("End", VTERM_KEY_END),
    keyCase("PageUp", VTERM_KEY_PAGEUP),
    keyCase("PageDown", VTERM_KEY_PAGEDOWN),
    keyCase("Insert", VTERM_KEY_INS),
    keyCase("Delete", VTERM_KEY_DEL),
    keyCase("F1", static_cast<VTermKey>(VTERM_KEY_FUNCTION(1))),
    keyCase("F5", static_cast<VTermKey>(VTERM_KEY_FUNCTION(5))),
    keyCase("F12", static_cast<VTermKey>(VTERM_KEY_FUNCTION(12))),
    // Not Shift+F3: xterm sends it as "ESC [ 1 ; 2 R", a cursor position report's form, which
    // passes no turn (terminal_layer_e2e_test.cpp).
    keyCase("ShiftF4", static_cast<VTermKey>(VTERM_KEY_FUNCTION(4)), VTERM_MOD_SHIFT),
    keyCase("CtrlUp", VTERM_KEY_UP, VTERM_MOD_CTRL),
    keyCase("Keypad5", VTERM_KEY_KP_5),
    keyCase("KeypadEnter", VTERM_KEY_KP_ENTER),
    characterCase("AltX", U'x', VTERM_MOD_ALT),
    characterCase("AltSix", U'6', VTERM_MOD_ALT),  // neither Esc nor a move
    characterCase("LatinSmallEWithAcute", U'\u00e9'),
    characterCase("EuroSign", U'\u20ac'),
    characterCase("GrinningFace", U'\U0001F600'),
    {"LatinSmallEWithAcuteInTheCLocale", [](TerminalSession& session) { session.typeCharacter(U'\u00e9'); },
     "C"},
    bytesCase("UnknownCsiE", "\x1b[E"),
    bytesCase("NormalModeUp", "\x1b[A"),
    bytesCase("BracketedPasteStart", "\x1b[200~"),
    bytesCase("LinuxConsoleF1", "\x1b[[A"),
    bytesCase("RxvtAltUp", "\x1b\x1b[A"),
    bytesCase("UnknownSs3", "\x1bOz"),
    bytesCase("EightBitCsiCtrlUp",
              "\x9b"
              "1;5A"),
};

class KeyE2eTest : public testing::TestWithParam<KeyCase> {};

bool showsFullBoard(const TerminalSession& session) {
  return showsBoard(session) && findPlayer(session).has_value();
}

TEST_P(KeyE2eTest, StartsAGameFromTheTitleAndPassesExactlyOneTurnInPlay) {
  const KeyCase& key = GetParam();
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    TerminalSetup setup;
    setup.environment = {{"LANG", key.language}};
    TerminalSession session(setup);
    ASSERT_TRUE(session.waitUntil([&] { return showsTitle(session); })) << session.screenDump();
    key.press(session);
    ASSERT_TRUE(session.waitUntil([&] { return showsFullBoard(session) || showsEndPrompt(session); }))
        << session.screenDump();
    ASSERT_FALSE(showsEndPrompt(session)) << "the key was taken for Esc on the title";

    const Position player = *findPlayer(session);
    const int farthest = farthestPieceSteps(session, player);
    key.press(session);
    ASSERT_TRUE(session.waitUntil([&] {
      return farthestPieceSteps(session, player) != farthest || showsEndPrompt(session);
    })) << "no turn passed\n"
        << session.screenDump();
    ASSERT_FALSE(showsEndPrompt(session)) << "the key was taken for Esc in play";

    // Esc behind the key: by the time the prompt shows, every key the sequence made is used.
    session.sendBytes("\x1b");
    ASSERT_TRUE(session.waitUntil([&] { return showsEndPrompt(session); })) << session.screenDump();
    if (showsCaught(session, kDepth)) continue;
    EXPECT_EQ(findPlayer(session), player) << session.screenDump();
    EXPECT_EQ(farthestPieceSteps(session, player), farthest - 1) << "more than one turn\n"
                                                                 << session.screenDump();

    session.sendBytes("y");
    const std::optional<ExitStatus> status = session.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->shellStatus(), 0) << status->describe();
    return;
  }
  FAIL() << "caught in the first turn on every board tried";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyE2eTest, testing::ValuesIn(kKeyCases), CaseName());

// Terminal libraries wait a whole second by default for the rest of a sequence that never
// comes; the game's own short wait keeps Esc within its frame. The bound lies between the
// two, with room for a loaded machine.
constexpr auto kEscBound = 600ms;

TEST(EscE2eTest, EndsPlayWellWithinTheUsualEscapeDelay) {
  TerminalSession session;
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  session.sendBytes("\x1b");
  EXPECT_TRUE(session.waitUntil([&] { return showsEndPrompt(session); }, kEscBound))
      << "no end prompt within " << kEscBound.count() << " ms of Esc\n"
      << session.screenDump();
}

// A paste is one write. Pasted first, "0" sets the level waiting: turns then run on their
// own until the level ends, while the pasted keys are read one a frame and dropped; an Esc
// among them, if the buffer kept it, ends the program.
struct PasteCase {
  const char* name;
  int keysBeforeEsc;
  bool escKept;
};

const PasteCase kPasteCases[] = {
    {"EscAsFifteenthKeyIsKept", 14, true},
    {"EscAsSixteenthKeyIsDropped", 15, false},
    {"EscAsFortiethKeyIsDropped", 39, false},
};

class PasteE2eTest : public testing::TestWithParam<PasteCase> {};

TEST_P(PasteE2eTest, KeepsTheFirstFifteenKeys) {
  const PasteCase& paste = GetParam();
  TerminalSession session;
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  session.sendBytes("0" + std::string(static_cast<std::size_t>(paste.keysBeforeEsc - 1), '5') + "\x1b");
  // Without the Esc the level ends and is handed over: to the title after a catch, or to
  // the next level with its 20 chasers.
  const auto handedOver = [&] {
    return showsTitle(session) ||
           (frameArrived(session) && findChasers(session).size() + findWrecks(session).size() > 10);
  };
  ASSERT_TRUE(session.waitUntil([&] { return showsEndPrompt(session) || handedOver(); }, 30s))
      << session.screenDump();
  EXPECT_EQ(showsEndPrompt(session), paste.escKept) << session.screenDump();
  if (!paste.escKept) {
    session.sendBytes("\x1b");
    ASSERT_TRUE(session.waitUntil([&] { return showsEndPrompt(session); })) << session.screenDump();
  }
  session.sendBytes("y");
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->shellStatus(), 0) << status->describe();
}

INSTANTIATE_TEST_SUITE_P(Pastes, PasteE2eTest, testing::ValuesIn(kPasteCases), CaseName());

}  // namespace
}  // namespace zarnovik::e2e
