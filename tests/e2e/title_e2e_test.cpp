// The game as a player meets it in a terminal: the title picture cell by cell, a game's
// first board, a move, and the way out through Esc and the end prompt.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/game_state.hpp"
#include "e2e/screen_expectations.hpp"

namespace zarnovik::e2e {
namespace {

constexpr ColorDepth kDepth = ColorDepth::Palette;  // xterm-256color, the harness's default

// What a title cell must show: its character, and its look where a look can be seen.
struct TitleCell {
  char32_t character = U' ';
  std::optional<int> color;  // none for a blank, which shows only the background
};

TitleCell expectedTitleCell(const GameState& state, int row, int column) {
  const auto textAt = [&](int textRow, int textColumn, std::string_view text) -> std::optional<char32_t> {
    const int offset = column - textColumn;
    if (row != textRow || offset < 0 || offset >= static_cast<int>(text.size())) return std::nullopt;
    return static_cast<char32_t>(text[static_cast<std::size_t>(offset)]);
  };
  if (const auto c = textAt(6, 36, "Zarnovik")) return {*c, 15};
  if (const auto c = textAt(8, 35, "Hit Any Key")) return {*c, c == U' ' ? std::optional<int>{} : 15};
  const int pictureColumn = column > 40 ? 80 - column : column;
  const int code = state.titlePicture[static_cast<std::size_t>(row)][static_cast<std::size_t>(pictureColumn)];
  if (code == 0) return {U' ', std::nullopt};
  if (code == 1) return {U'#', 12};
  if (code == 2) return {U'#', 15};
  return {U'#', column % 10 > 5 ? 15 : 12};
}

std::vector<std::string> titleMismatches(const TerminalSession& session, const GameState& state) {
  std::vector<std::string> mismatches;
  for (int row = 1; row <= 22; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const TitleCell expected = expectedTitleCell(state, row, column);
      const ScreenCell shown = session.cell(row, column);
      const bool lookMatches = !expected.color || lookOf(shown) == expectedLook(*expected.color, kDepth);
      if (shown.character != expected.character || !lookMatches) {
        mismatches.push_back("row " + std::to_string(row) + " column " + std::to_string(column) +
                             ": shows '" + std::string(1, static_cast<char>(shown.character)) + "' in " +
                             describe(lookOf(shown)));
      }
    }
  }
  return mismatches;
}

TEST(TitleE2eTest, ShowsEveryPictureCellAndBothTextsInTheirColors) {
  const GameState state = loadedPicture();
  TerminalSession session;
  session.waitUntil([&] { return titleMismatches(session, state).empty(); });
  const std::vector<std::string> mismatches = titleMismatches(session, state);
  EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " cells differ, the first: " << mismatches.front()
                                  << "\n"
                                  << session.screenDump();
}

void expectBorderAndStatus(const TerminalSession& session) {
  const std::string statusRow = session.rowText(23);
  EXPECT_EQ(statusRow.substr(2, 12), " Energy = 0 ");
  EXPECT_EQ(statusRow.substr(42, 20), " Safe Teleports = 0 ");
  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool border = row == 1 || row == 23 || column == 1 || column == 80;
      const bool statusText = row == 23 && ((column >= 3 && column <= 14) || (column >= 43 && column <= 62));
      if (!border || statusText) continue;
      SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
      EXPECT_EQ(session.cell(row, column).character, U'#');
      EXPECT_EQ(lookOf(session.cell(row, column)), expectedLook(15, kDepth));
    }
  }
}

TEST(GameE2eTest, PlaysFromTheTitleToTheEndPromptAndGivesTheTerminalBack) {
  std::optional<TerminalSession> game;
  for (int attempt = 1; attempt <= 3; ++attempt) {
    game.emplace();
    ASSERT_TRUE(game->waitUntil([&] { return showsTitle(*game); })) << game->screenDump();
    game->sendBytes("x");
    ASSERT_TRUE(game->waitUntil([&] { return showsBoard(*game); })) << game->screenDump();
    // A chaser may start on the player's cell, hidden under the "Q": then another game.
    if (findChasers(*game).size() != 9) break;
  }
  TerminalSession& session = *game;
  EXPECT_EQ(findChasers(session).size(), 10U) << session.screenDump();

  expectBorderAndStatus(session);
  const std::optional<Position> start = findPlayer(session);
  ASSERT_TRUE(start.has_value()) << session.screenDump();
  EXPECT_EQ(lookOf(session.cell(start->row, start->column)), expectedLook(15, kDepth));
  EXPECT_FALSE(session.cursorVisible());

  // One cell right, or left where the wall is in the way. The "Q" is drawn whatever the
  // chasers do, even on a catch.
  const bool roomOnTheRight = start->column < 79;
  const Position target{start->row, start->column + (roomOnTheRight ? 1 : -1)};
  session.sendBytes(roomOnTheRight ? "6" : "4");
  EXPECT_TRUE(session.waitUntil([&] { return findPlayer(session) == target; })) << session.screenDump();

  session.sendBytes("\x1b");
  ASSERT_TRUE(session.waitUntil([&] { return showsEndPrompt(session); })) << session.screenDump();
  EXPECT_EQ(lookOf(session.cell(25, 1)), expectedLook(15, kDepth));
  EXPECT_FALSE(session.exitStatus().has_value());

  session.sendBytes("y");
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.screenDump();
  EXPECT_EQ(status->shellStatus(), 0) << status->describe();
  const termios modes = session.terminalModes();
  EXPECT_NE(modes.c_lflag & ECHO, 0U);
  EXPECT_NE(modes.c_lflag & ICANON, 0U);
  EXPECT_TRUE(session.everUsedAlternateScreen());
  EXPECT_FALSE(session.alternateScreen());
  EXPECT_TRUE(session.cursorVisible());
}

}  // namespace
}  // namespace zarnovik::e2e
