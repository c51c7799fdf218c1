// The 16 colour indices on terminals of every kind the game meets: each index its own
// colour where 16 or more exist, the bright ones as bold over the base colour where only 8
// do, their RGB values where the terminal takes direct colour, and no colour at all (not one colour sequence)
// where none does.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/game_state.hpp"
#include "driver/terminal_kinds.hpp"
#include "e2e/screen_expectations.hpp"

namespace zarnovik::e2e {
namespace {

using e2e::PrintTo;

// Waiting games until one shows a wreck before its level ends.
constexpr int kGamesForAWreck = 8;

class ColorE2eTest : public testing::TestWithParam<TerminalKind> {
 protected:
  [[nodiscard]] TerminalSetup setup() const {
    TerminalSetup setup;
    setup.term = GetParam().type;
    return setup;
  }
  [[nodiscard]] ExpectedLook look(int gameColor) const { return expectedLook(gameColor, GetParam().depth); }

  void expectLook(const TerminalSession& session, Position at, int gameColor, const std::string& what) const {
    EXPECT_EQ(lookOf(session.cell(at.row, at.column)), look(gameColor))
        << what << " at row " << at.row << " column " << at.column << " should show colour " << gameColor
        << " as " << describe(look(gameColor));
  }
};

TEST_P(ColorE2eTest, TitleShowsLightRedAndBrightWhite) {
  const GameState state = loadedPicture();
  TerminalSession session(setup());
  ASSERT_TRUE(session.waitUntil([&] {
    return showsTitle(session) && session.cell(22, 26).character == U'#';
  })) << session.screenDump();
  for (int row = 1; row <= 22; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const int code = state.titlePicture[static_cast<std::size_t>(row)]
                                         [static_cast<std::size_t>(column > 40 ? 80 - column : column)];
      if (code == 0) continue;
      const int color = code == 2 || (code == 3 && column % 10 > 5) ? 15 : 12;
      expectLook(session, {row, column}, color, "picture cell");
    }
  }
  expectLook(session, {6, 36}, 15, "title");
}

TEST_P(ColorE2eTest, BoardShowsEveryChaserWreckAndWallColor) {
  std::optional<TerminalSession> session;
  for (int game = 1; game <= kGamesForAWreck; ++game) {
    session.emplace(setup());
    ASSERT_TRUE(startPlaying(*session)) << session->screenDump();
    if (game == 1) {
      expectLook(*session, {1, 1}, 15, "wall");
      expectLook(*session, *findPlayer(*session), 15, "player");
      expectLook(*session, {23, 4}, 15, "energy text");
      for (const Piece& chaser : findChasers(*session)) {
        // The letters by slot: K 12, H 5, M 13 or 14, S 3.
        if (chaser.glyph == U'K') expectLook(*session, chaser.position, 12, "K");
        if (chaser.glyph == U'H') expectLook(*session, chaser.position, 5, "H");
        if (chaser.glyph == U'S') expectLook(*session, chaser.position, 3, "S");
        if (chaser.glyph == U'M') {
          const ExpectedLook shown = lookOf(chaser.cell);
          EXPECT_TRUE(shown == look(13) || shown == look(14)) << "M shows " << describe(shown);
        }
      }
    }
    if (playUntil(
            *session, [&] { return !findWrecks(*session).empty(); }, 300))
      break;
    session.reset();  // caught before any pile-up: another game
  }
  ASSERT_TRUE(session.has_value()) << "no game of " << kGamesForAWreck << " showed a wreck";
  for (const Piece& wreck : findWrecks(*session)) expectLook(*session, wreck.position, 6, "wreck");

  // Waiting, the chasers run on until the level ends; past a cleared level, into the next.
  for (int level = 1; level <= 5 && shownLevelEnd(*session) != LevelEnd::Caught; ++level) {
    if (shownLevelEnd(*session) == LevelEnd::Cleared) {
      ASSERT_TRUE(session->waitUntil([&] { return shownLevelEnd(*session) == LevelEnd::None; }));
    }
    session->sendBytes("0");
    ASSERT_TRUE(session->waitUntil([&] { return shownLevelEnd(*session) != LevelEnd::None; }, 20s))
        << session->screenDump();
  }
  ASSERT_EQ(shownLevelEnd(*session), LevelEnd::Caught) << session->screenDump();
  // Esc in the hold: once the prompt shows, the caught board before it has arrived whole.
  session->sendBytes("\x1b");
  ASSERT_TRUE(session->waitUntil([&] { return showsEndPrompt(*session); })) << session->screenDump();
  // Caught: the wall and every chaser still running turn red; the player, the wrecks and
  // the status texts keep their colours.
  for (int column = 1; column <= 80; ++column) expectLook(*session, {1, column}, 4, "caught wall");
  for (int row = 2; row <= 23; ++row) {
    expectLook(*session, {row, 1}, 4, "caught wall");
    expectLook(*session, {row, 80}, 4, "caught wall");
  }
  expectLook(*session, {23, 4}, 15, "energy text");
  expectLook(*session, *findPlayer(*session), 15, "caught player");
  for (const Piece& chaser : findChasers(*session)) expectLook(*session, chaser.position, 4, "caught chaser");
  for (const Piece& wreck : findWrecks(*session)) expectLook(*session, wreck.position, 6, "wreck");
}

// Every SGR sequence that sets a colour: 30-49, 90-107, or 38/48 with a palette or RGB value.
bool sentColorSequence(const std::string& bytes) {
  static const std::regex kSelectGraphicRendition("\x1b\\[([0-9;:]*)m");
  for (auto match = std::sregex_iterator(bytes.begin(), bytes.end(), kSelectGraphicRendition);
       match != std::sregex_iterator(); ++match) {
    std::string parameters = (*match)[1].str();
    std::size_t at = 0;
    while (at <= parameters.size()) {
      const std::size_t end = std::min(parameters.find_first_of(";:", at), parameters.size());
      const std::string parameter = parameters.substr(at, end - at);
      const int value = parameter.empty() ? 0 : std::stoi(parameter);
      if ((value >= 30 && value <= 49) || (value >= 90 && value <= 107)) return true;
      at = end + 1;
    }
  }
  return false;
}

TEST_P(ColorE2eTest, SendsColorOnlyWhereTheTerminalHasIt) {
  TerminalSession session(setup());
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  EXPECT_EQ(sentColorSequence(session.received()), GetParam().depth != ColorDepth::None);
  if (GetParam().depth == ColorDepth::None) {
    // Plain glyphs: neither colour nor bold anywhere.
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) expectLook(session, {row, column}, 7, "cell");
    }
  }
}

// The title's light red and white, and the board's colours, as xterm-direct's own RGB form.
TEST(ColorE2eTest, XtermDirectSendsTheRgbValues) {
  TerminalSetup setup;
  setup.term = "xterm-direct";
  TerminalSession session(setup);
  ASSERT_TRUE(startPlaying(session)) << session.screenDump();
  const std::string& sent = session.received();
  for (const char* color : {"38:2::255:85:85m", "38:2::255:255:255m", "38:2::0:170:170m"}) {
    EXPECT_NE(sent.find(color), std::string::npos) << color;
  }
  // Never a bright colour as a tiny RGB value, as a palette number would come out.
  EXPECT_EQ(sent.find("38:2::0:0:15m"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Terminals, ColorE2eTest, testing::ValuesIn(kTerminalKinds),
                         [](const testing::TestParamInfo<TerminalKind>& tested) {
                           return std::string(tested.param.name);
                         });

}  // namespace
}  // namespace zarnovik::e2e
