// The glyphs and texts looked for here are the game's own: the walls "#", the player "Q", the
// chasers' letters, the wrecks "@", the status line's labels, the callouts and the prompts.
#include "driver/screen_reader.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "console/screen_buffer.hpp"
#include "core/board.hpp"

namespace zarnovik::driver {

namespace {

bool isChaserGlyph(char32_t c) {
  return c == U'M' || c == U'S' || c == U'K' || c == U'H';
}

// Scans row by row, left to right, so the pieces come in reading order. Both loops leave out the
// first and last row and column: the walls, and with them the status line, whose "Safe" would
// otherwise pass for a chaser "S".
std::vector<Piece> findInside(const TerminalSession& session, bool (*wanted)(char32_t)) {
  std::vector<Piece> found;
  for (int row = 2; row < kBoardRows; ++row) {
    for (int column = 2; column < kBoardColumns; ++column) {
      const ScreenCell cell = session.cell(row, column);
      if (wanted(cell.character)) found.push_back({{row, column}, cell.character, cell});
    }
  }
  return found;
}

// The number after a label of the status line, 0 where the label does not show.
int statusNumber(const std::string& statusRow, std::string_view label) {
  const std::size_t at = statusRow.find(label);
  if (at == std::string::npos) return 0;
  // atoi skips the blanks after the label and stops at the first character that is no digit, so
  // whatever follows the number on the line does no harm.
  return std::atoi(statusRow.c_str() + at + label.size());
}

}  // namespace

int promptRow(const TerminalSession& session) {
  return std::min(session.rows(), kScreenRows);
}

bool frameArrived(const TerminalSession& session) {
  // Before the first byte the screen is merely blank, so silence alone does not count as a frame.
  return session.bytesReceived() > 0 && session.hasSettled();
}

// String offsets count from 0 and screen columns from 1: offset 35 is column 36.
bool showsTitle(const TerminalSession& session) {
  return frameArrived(session) && session.rowText(6).substr(35, 8) == "Zarnovik" &&
         session.rowText(8).substr(34, 11) == "Hit Any Key";
}

bool showsBoard(const TerminalSession& session) {
  // The width is checked before the cells and the status texts are read, so a terminal narrower
  // than the board gives false without reading past its edge.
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
  // Both labels must stand at their exact offsets; the same text elsewhere on the row does not
  // pass for a board.
  return statusRow.substr(2, 9) == " Energy =" && statusRow.find(" Safe Teleports =") == 42;
}

bool showsEndPrompt(const TerminalSession& session) {
  return frameArrived(session) &&
         session.rowText(promptRow(session)).starts_with("Press any key to continue");
}

// The callout is searched along the player's whole row, so it is found on either side of the "Q".
// With no single "Q" on the board there is no row to search and the answer is None, the same as
// for a level still in play.
LevelEnd shownLevelEnd(const TerminalSession& session) {
  const std::optional<Position> player = findPlayer(session);
  if (!player) return LevelEnd::None;
  const std::string row = session.rowText(player->row);
  if (row.find("AIEEEEEE!?") != std::string::npos) return LevelEnd::Caught;
  if (row.find("Yahoo!") != std::string::npos) return LevelEnd::Cleared;
  return LevelEnd::None;
}

std::optional<Position> findPlayer(const TerminalSession& session) {
  const auto players = findInside(session, [](char32_t c) { return c == U'Q'; });
  // Two "Q"s count as none, since nothing tells which is the player.
  if (players.size() != 1) return std::nullopt;
  return players.front().position;
}

std::vector<Piece> findChasers(const TerminalSession& session) {
  return findInside(session, isChaserGlyph);
}

std::vector<Piece> findWrecks(const TerminalSession& session) {
  return findInside(session, [](char32_t c) { return c == U'@'; });
}

GameState boardOf(Position player, const std::vector<Position>& wrecks, const std::vector<Position>& chasers,
                  int energy, int safeTeleports) {
  GameState state;
  state.boardHeight = kBoardRows;
  state.boardWidth = kBoardColumns;
  state.playState = PlayState::Playing;
  state.playerRow = static_cast<std::int16_t>(player.row);
  state.playerColumn = static_cast<std::int16_t>(player.column);
  // Slot 0 holds no chaser, as in the game's own tables; the wrecks first, then the letters.
  std::vector<std::pair<Position, ChaserStatus>> slots{{Position{0, 0}, ChaserStatus::Absent}};
  for (const Position& wreck : wrecks) slots.emplace_back(wreck, ChaserStatus::Wreck);
  for (const Position& chaser : chasers) slots.emplace_back(chaser, ChaserStatus::Active);
  // The count leaves out slot 0 but takes in the wrecks: two wrecks and three chasers fill slots 1
  // to 5 and give 5.
  state.chaserCount = static_cast<std::int16_t>(slots.size() - 1);
  // The three tables grow together, so that one index means the same piece in each of them.
  for (const auto& [at, status] : slots) {
    state.chaserRow.push_back(static_cast<std::int16_t>(at.row));
    state.chaserColumn.push_back(static_cast<std::int16_t>(at.column));
    state.chaserStatus.push_back(status);
  }
  state.energy = energy;
  state.safeTeleports = static_cast<std::int16_t>(safeTeleports);
  return state;
}

GameState readBoard(const TerminalSession& session) {
  std::vector<Position> wrecks;
  for (const Piece& wreck : findWrecks(session)) wrecks.push_back(wreck.position);
  std::vector<Position> chasers;
  for (const Piece& chaser : findChasers(session)) chasers.push_back(chaser.position);
  const std::string statusRow = session.rowText(kBoardRows);
  // Without a player the place becomes row 0, column 0, which is off the board; a caller that
  // needs a real one checks findPlayer first, as playUntil does. The shorter label "Teleports ="
  // still matches inside "Safe Teleports =".
  return boardOf(findPlayer(session).value_or(Position{0, 0}), wrecks, chasers,
                 statusNumber(statusRow, "Energy ="), statusNumber(statusRow, "Teleports ="));
}

}  // namespace zarnovik::driver
