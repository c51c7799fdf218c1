// Each key is tried on a copy of the board read off the screen: the player's command, the
// chasers' step and the collisions, exactly as a turn of the game runs them.
#include "driver/game_bot.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/board.hpp"
#include "driver/screen_reader.hpp"
#include "headless/headless_console.hpp"
#include "rules/chaser_advance.hpp"
#include "rules/collisions.hpp"
#include "rules/player_commands.hpp"

namespace zarnovik::driver {

namespace {

// Standing still last: of moves that score alike, one that gets somewhere wins.
constexpr std::array<std::string_view, 9> kMoves = {"7", "8", "9", "4", "6", "1", "2", "3", "5"};

// The moves never ask the console for anything; a teleport would, and is never tried here.
GameState playTurn(const GameState& board, std::string_view key, Console& console) {
  GameState next = board;
  next.lastKey = key;
  applyPlayerCommand(next, console);
  advanceChasers(next);
  resolveCollisions(next);
  return next;
}

bool survives(const GameState& state) {
  return state.playState == PlayState::Playing || state.playState == PlayState::Cleared;
}

bool waitingClears(const GameState& board) {
  GameState state = board;
  state.playState = PlayState::Waiting;
  for (int turn = 0; turn < 100 && state.playState == PlayState::Waiting; ++turn) {
    advanceChasers(state);
    resolveCollisions(state);
  }
  return state.playState == PlayState::Cleared;
}

// In steps, diagonal ones counting as one, as the chasers move.
int nearestActive(const GameState& state) {
  const Position player = playerPosition(state);
  int nearest = 1000;
  for (std::size_t slot = 1; slot < state.chaserStatus.size(); ++slot) {
    if (state.chaserStatus[slot] != ChaserStatus::Active) continue;
    const Position chaser = chaserPosition(state, slot);
    nearest = std::min(nearest,
                       std::max(std::abs(chaser.row - player.row), std::abs(chaser.column - player.column)));
  }
  return nearest;
}

int safeFollowUps(const GameState& state, Console& console) {
  int safe = 0;
  for (const std::string_view move : kMoves) safe += survives(playTurn(state, move, console)) ? 1 : 0;
  return safe;
}

}  // namespace

std::string chooseKey(const GameState& board) {
  if (waitingClears(board)) return "0";
  HeadlessConsole console;
  std::string best;
  int bestScore = -1;
  for (const std::string_view move : kMoves) {
    const GameState next = playTurn(board, move, console);
    if (next.playState == PlayState::Cleared) return std::string(move);
    if (!survives(next)) continue;
    // Surviving the turn after counts most, then the pile-ups the move makes (they score),
    // then the distance kept from the nearest chaser.
    const int score =
        safeFollowUps(next, console) * 100000 + (next.energy - board.energy) * 100 + nearestActive(next);
    if (score > bestScore) {
      bestScore = score;
      best = move;
    }
  }
  if (!best.empty() && bestScore >= 100000) return best;
  if (board.safeTeleports > 0) return "+";
  if (!best.empty()) return best;
  return "*";
}

bool startPlaying(TerminalSession& session) {
  if (!session.waitUntil([&] { return showsTitle(session); })) return false;
  session.sendBytes("x");
  return session.waitUntil([&] { return showsBoard(session) && findPlayer(session).has_value(); });
}

bool sendKeyAndWaitForFrame(TerminalSession& session, std::string_view key) {
  const std::size_t before = session.bytesReceived();
  session.sendBytes(key);
  return session.waitUntil([&] { return session.bytesReceived() > before && frameArrived(session); });
}

bool playUntil(TerminalSession& session, const std::function<bool()>& done, int maxTurns) {
  for (int turn = 0; turn < maxTurns; ++turn) {
    if (done()) return true;
    if (!findPlayer(session) || shownLevelEnd(session) != LevelEnd::None) return false;
    if (!sendKeyAndWaitForFrame(session, chooseKey(readBoard(session)))) return false;
  }
  return done();
}

}  // namespace zarnovik::driver
