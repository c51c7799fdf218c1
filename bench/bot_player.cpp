// The benchmark's player: the screen read into a GameState and keys judged by the real rules.
#include "bot_player.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "headless/headless_console.hpp"
#include "rules/chaser_advance.hpp"
#include "rules/collisions.hpp"
#include "rules/player_commands.hpp"

namespace zarnovik::bench {

namespace {

// Equal scores keep the earlier key in chooseKey, so this order settles ties and "5" wins none.
constexpr std::array<std::string_view, 9> kMoves = {"7", "8", "9", "4", "6", "1", "2", "3", "5"};

// Grows the three arrays together so that one slot index fits them all; chaserCount leaves out the
// placeholder in slot 0.
void addChaser(GameState& state, int column, int row, ChaserStatus status) {
  state.chaserColumn.push_back(static_cast<std::int16_t>(column));
  state.chaserRow.push_back(static_cast<std::int16_t>(row));
  state.chaserStatus.push_back(status);
  ++state.chaserCount;
}

// One turn of play with the key; the console is never asked for a value by the moves tried.
GameState playTurn(const GameState& board, std::string_view key) {
  // One console serves every trial, while the state is copied, so the caller's board stays
  // unchanged.
  static HeadlessConsole console;
  GameState next = board;
  next.lastKey = key;
  applyPlayerCommand(next, console);
  // Chasers step after the player's command and may end on shared cells, which the collision step
  // then settles.
  advanceChasers(next);
  resolveCollisions(next);
  return next;
}

// Any state other than these two counts as lost, Waiting included.
bool survives(const GameState& state) {
  return state.playState == PlayState::Playing || state.playState == PlayState::Cleared;
}

// Plays turns without keys on a copy; a level still undecided after 100 turns counts as not
// cleared.
bool waitingClears(const GameState& board) {
  GameState state = board;
  state.playState = PlayState::Waiting;
  for (int turn = 0; turn < 100 && state.playState == PlayState::Waiting; ++turn) {
    advanceChasers(state);
    resolveCollisions(state);
  }
  return state.playState == PlayState::Cleared;
}

// Distance is the larger of the column and row gaps: 3 columns and 5 rows away gives 5. With no
// active chaser the result is 1000.
int nearestActive(const GameState& state) {
  int nearest = 1000;
  for (std::size_t slot = 1; slot < state.chaserStatus.size(); ++slot) {
    if (state.chaserStatus[slot] != ChaserStatus::Active) continue;
    const int distance = std::max(std::abs(state.chaserColumn[slot] - state.playerColumn),
                                  std::abs(state.chaserRow[slot] - state.playerRow));
    nearest = std::min(nearest, distance);
  }
  return nearest;
}

// Counts from 0 to 9 how many keys survive one further turn.
int safeFollowUps(const GameState& state) {
  int safe = 0;
  for (const std::string_view move : kMoves) safe += survives(playTurn(state, move)) ? 1 : 0;
  return safe;
}

}  // namespace

GameState readBoard(const PtyGame& game) {
  GameState state;
  state.boardWidth = 80;
  state.boardHeight = 23;
  state.playState = PlayState::Playing;
  // Slot 0 is a placeholder, as the scan in nearestActive starts at slot 1.
  state.chaserColumn.assign(1, 0);
  state.chaserRow.assign(1, 0);
  state.chaserStatus.assign(1, ChaserStatus::Absent);
  for (int row = 2; row <= 22; ++row) {
    const std::string text = game.rowText(row);
    for (int column = 2; column <= 79; ++column) {
      const char glyph = text[static_cast<std::size_t>(column - 1)];
      if (glyph == 'Q') {
        state.playerColumn = static_cast<std::int16_t>(column);
        state.playerRow = static_cast<std::int16_t>(row);
      } else if (glyph == '@') {
        addChaser(state, column, row, ChaserStatus::Wreck);
      } else if (glyph == 'M' || glyph == 'S' || glyph == 'K' || glyph == 'H') {
        addChaser(state, column, row, ChaserStatus::Active);
      }
    }
  }
  const std::string status = game.rowText(23);
  const auto label = status.find("Teleports =");
  // The label is 11 characters long and atoi skips blanks, so "Teleports = 3" yields 3.
  if (label != std::string::npos)
    state.safeTeleports = static_cast<std::int16_t>(std::atoi(status.c_str() + label + 11));
  return state;
}

std::string chooseKey(const GameState& board) {
  if (waitingClears(board)) return "0";
  std::string best;
  int bestScore = -1;
  for (const std::string_view move : kMoves) {
    const GameState next = playTurn(board, move);
    if (next.playState == PlayState::Cleared) return std::string(move);
    if (!survives(next)) continue;
    // Follow-ups outweigh energy, and energy outweighs distance: 4 follow-ups, 2 energy gained and
    // a chaser 5 away score 400205.
    const int score = safeFollowUps(next) * 100000 + (next.energy - board.energy) * 100 + nearestActive(next);
    if (score > bestScore) {
      bestScore = score;
      best = move;
    }
  }
  // Without a surviving follow-up a move usually scores below 100000, so a safe teleport in stock
  // is preferred to it.
  if (!best.empty() && bestScore >= 100000) return best;
  if (board.safeTeleports > 0) return "+";
  if (!best.empty()) return best;
  return "*";
}

}  // namespace zarnovik::bench
