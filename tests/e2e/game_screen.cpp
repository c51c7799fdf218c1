/*
 * Recognises the game's screens by fixed texts, walls and the resting cursor, collects the pieces
 * by their glyphs, and plays turns from what it has read. Nothing is remembered between calls:
 * whatever takes a session reads its screen afresh, and only the functions that send keys wait.
 * startPlaying comes first, since the piece searches do not ask which screen is up.
 * playUntilAWreck then repeats one cycle: read the pieces, score the nine moves, send the best key
 * and wait for the frame that answers it.
 */
#include "e2e/game_screen.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "screens/title_screen.hpp"
#include "support/game_board.hpp"

namespace zarnovik::e2e {

GameState loadedPicture() {
  GameState state = tests::makeBoard();
  loadTitlePicture(state);
  return state;
}

namespace {

bool isChaserGlyph(char32_t c) {
  return c == U'M' || c == U'S' || c == U'K' || c == U'H';
}

// Scans rows 2 to 22 and columns 2 to 79, so the walls stay out, and so does row 23, where the S
// of "Safe Teleports" would pass for a chaser. It goes by glyphs alone: on the title the H and K
// of "Hit Any Key" would be found as well, so the results mean pieces only while a board is up.
std::vector<Piece> findInterior(const TerminalSession& session, const auto& wanted) {
  std::vector<Piece> found;
  for (int row = 2; row < kBoardRows; ++row) {
    for (int column = 2; column < kBoardColumns; ++column) {
      const ScreenCell cell = session.cell(row, column);
      if (wanted(cell.character)) found.push_back({{row, column}, cell.character, cell});
    }
  }
  return found;
}

}  // namespace

ExpectedLook expectedLook(int gameColor, ColorDepth depth) {
  // The game's 0-7 (black, blue, green, cyan, red, magenta, brown, light grey) on the
  // terminal's palette (black, red, green, yellow, blue, magenta, cyan, white).
  static constexpr std::array<int, 8> kPaletteBase{0, 4, 2, 6, 1, 5, 3, 7};
  // Colour 12 has 4 in its low three bits, which gives base 1, and it is bright: palette 1 in bold
  // with 8 colours, palette 9 without bold with 16.
  const int base = kPaletteBase[static_cast<std::size_t>(gameColor & 7)];
  const bool bright = gameColor >= 8;
  switch (depth) {
    case ColorDepth::None:
      return {ScreenCell::kDefaultColor, false};
    case ColorDepth::Eight:
      return {base, bright};
    case ColorDepth::Sixteen:
      return {base + (bright ? 8 : 0), false};
  }
  return {};
}

ExpectedLook lookOf(const ScreenCell& cell) {
  return {cell.foreground, cell.bold};
}

std::string describe(const ExpectedLook& look) {
  const std::string color = look.foreground == ScreenCell::kDefaultColor
                                ? "default colour"
                                : "palette " + std::to_string(look.foreground);
  return color + (look.bold ? ", bold" : "");
}

bool frameArrived(const TerminalSession& session) {
  return session.cursorPosition() == std::pair{25, 80};
}

bool showsTitle(const TerminalSession& session) {
  // Offsets into the row text count from 0 and screen columns from 1, so offset 35 is column 36.
  return frameArrived(session) && session.rowText(6).substr(35, 8) == "Zarnovik" &&
         session.rowText(8).substr(34, 11) == "Hit Any Key";
}

bool showsBoard(const TerminalSession& session) {
  if (!frameArrived(session) || session.columns() < kBoardColumns) return false;
  for (int column = 1; column <= kBoardColumns; ++column) {
    if (session.cell(1, column).character != U'#') return false;
  }
  for (int row = 1; row <= kBoardRows; ++row) {
    if (session.cell(row, 1).character != U'#' || session.cell(row, kBoardColumns).character != U'#')
      return false;
  }
  // The status line is the last of the board that reaches the terminal.
  const std::string statusRow = session.rowText(kBoardRows);
  return statusRow.substr(2, 9) == " Energy =" && statusRow.find(" Safe Teleports =") == 42;
}

bool showsEndPrompt(const TerminalSession& session) {
  return frameArrived(session) && session.rowText(25).starts_with("Press any key to continue");
}

bool showsCaught(const TerminalSession& session, ColorDepth depth) {
  // Without colour the wall cannot tell a caught level, so the answer is then false even for one.
  return depth != ColorDepth::None && lookOf(session.cell(kBoardRows, 1)) == expectedLook(4, depth);
}

LevelEnd shownLevelEnd(const TerminalSession& session) {
  const std::optional<Spot> player = findPlayer(session);
  // None also covers a screen without exactly one Q inside the walls, as there is then no row in
  // which to look for the callout.
  if (!player) return LevelEnd::None;
  const std::string row = session.rowText(player->row);
  if (row.find("AIEEEEEE!?") != std::string::npos) return LevelEnd::Caught;
  if (row.find("Yahoo!") != std::string::npos) return LevelEnd::Cleared;
  return LevelEnd::None;
}

std::optional<Spot> findPlayer(const TerminalSession& session) {
  const auto players = findInterior(session, [](char32_t c) { return c == U'Q'; });
  if (players.size() != 1) return std::nullopt;
  return players.front().spot;
}

std::vector<Piece> findChasers(const TerminalSession& session) {
  return findInterior(session, isChaserGlyph);
}

std::vector<Piece> findWrecks(const TerminalSession& session) {
  return findInterior(session, [](char32_t c) { return c == U'@'; });
}

int stepsBetween(Spot from, Spot to) {
  return std::max(std::abs(from.row - to.row), std::abs(from.column - to.column));
}

int farthestPieceSteps(const TerminalSession& session, Spot player) {
  int farthest = 0;
  for (const Piece& piece : findInterior(session, [](char32_t c) { return isChaserGlyph(c) || c == U'@'; })) {
    farthest = std::max(farthest, stepsBetween(piece.spot, player));
  }
  return farthest;
}

bool startPlaying(TerminalSession& session) {
  if (!session.waitUntil([&] { return showsTitle(session); })) return false;
  session.sendBytes("x");
  return session.waitUntil([&] { return showsBoard(session) && findPlayer(session).has_value(); });
}

bool sendKeyAndWaitForFrame(TerminalSession& session, std::string_view key) {
  // Taken before the key is sent: the cursor already rests in the corner from the last frame, so
  // frameArrived alone would be true at once. A key that brings no output runs into the timeout
  // and gives false.
  const std::size_t before = session.received().size();
  session.sendBytes(key);
  return session.waitUntil([&] { return session.received().size() > before && frameArrived(session); });
}

namespace {

struct Move {
  char key;
  int rowStep;
  int columnStep;
};

// Laid out as on a numeric keypad, 5 standing still. The order settles ties: a later move replaces
// the choice only with a higher score, so the earliest of equals is sent.
constexpr std::array<Move, 9> kMoves{{{'7', -1, -1},
                                      {'8', -1, 0},
                                      {'9', -1, 1},
                                      {'4', 0, -1},
                                      {'5', 0, 0},
                                      {'6', 0, 1},
                                      {'1', 1, -1},
                                      {'2', 1, 0},
                                      {'3', 1, 1}}};

int towards(int from, int to) {
  return from < to ? 1 : (from > to ? -1 : 0);
}

// How good a move is when the chasers then step as the rules have them: a pile-up made
// counts most, then the distance kept from the nearest chaser. Nothing for a fatal move.
std::optional<int> scoreMove(Spot player, const std::vector<Spot>& chasers, const std::vector<Spot>& wrecks) {
  // The player's spot is the one after the move, the chasers' are those before their answering
  // step. The walls count as fatal here, which keeps such moves from being chosen.
  if (player.row < 2 || player.row >= kBoardRows || player.column < 2 || player.column >= kBoardColumns) {
    return std::nullopt;
  }
  const auto occupied = [](const std::vector<Spot>& spots, Spot spot) {
    return std::find(spots.begin(), spots.end(), spot) != spots.end();
  };
  if (occupied(chasers, player) || occupied(wrecks, player)) return std::nullopt;
  std::vector<Spot> stepped;
  for (const Spot chaser : chasers) {
    const Spot next{chaser.row + towards(chaser.row, player.row),
                    chaser.column + towards(chaser.column, player.column)};
    if (next == player) return std::nullopt;
    stepped.push_back(next);
  }
  int pileUps = 0;
  int nearest = 1000;
  for (std::size_t i = 0; i < stepped.size(); ++i) {
    // Each spot finds itself once, so only a count above 1 is a meeting. Both chasers of a pair
    // add to pileUps, while one that runs into a wreck adds a single point.
    const bool metAnother = std::count(stepped.begin(), stepped.end(), stepped[i]) > 1;
    if (metAnother || occupied(wrecks, stepped[i])) ++pileUps;
    nearest = std::min(nearest, stepsBetween(stepped[i], player));
  }
  // With the player at (10, 10), chasers at (10, 13) and (11, 13) both step to (10, 12): two
  // pile-ups at distance 2 score 2002. Distances on the board stay below 80, so a single pile-up
  // outweighs any of them.
  return pileUps * 1000 + nearest;
}

std::vector<Spot> spotsOf(const std::vector<Piece>& pieces) {
  std::vector<Spot> spots;
  for (const Piece& piece : pieces) spots.push_back(piece.spot);
  return spots;
}

}  // namespace

bool playUntilAWreck(TerminalSession& session, int maxTurns) {
  for (int turn = 0; turn < maxTurns; ++turn) {
    // Asked before the level end, so a wreck still counts when the turn that made it also ended
    // the level.
    if (!findWrecks(session).empty()) return true;
    const std::optional<Spot> player = findPlayer(session);
    if (!player || shownLevelEnd(session) != LevelEnd::None) return false;
    const std::vector<Spot> chasers = spotsOf(findChasers(session));
    const std::vector<Spot> wrecks = spotsOf(findWrecks(session));
    char best = '*';  // a teleport when every move is fatal
    // Below every score: a chaser that did not reach the player is at least 1 step away, so the
    // first move that is not fatal replaces the teleport.
    int bestScore = -1;
    for (const Move& move : kMoves) {
      const Spot next{player->row + move.rowStep, player->column + move.columnStep};
      if (const auto score = scoreMove(next, chasers, wrecks); score && *score > bestScore) {
        bestScore = *score;
        best = move.key;
      }
    }
    // The length is given because best is a single char with no terminator behind it.
    if (!sendKeyAndWaitForFrame(session, std::string_view(&best, 1))) return false;
  }
  // The frame of the last turn has not been searched yet; with maxTurns 0 this is the only look.
  return !findWrecks(session).empty();
}

}  // namespace zarnovik::e2e
