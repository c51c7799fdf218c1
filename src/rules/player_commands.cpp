// The first step of every turn: the player's command from the frame's key text. Called by the
// program flow in every turn, in the waiting mode too, where it only clears the request.
#include "rules/player_commands.hpp"

#include <cstdint>

#include "core/random_cell.hpp"

namespace zarnovik {

namespace {

void movePlayer(GameState& state, int columnStep, int rowStep) {
  state.playerColumn = static_cast<std::int16_t>(state.playerColumn + columnStep);
  state.playerRow = static_cast<std::int16_t>(state.playerRow + rowStep);
}

// Not checked against the chasers: the collision step of the same turn judges where it lands.
void teleportPlayer(GameState& state, Console& console) {
  state.playerColumn = randomColumn(state, console);
  state.playerRow = randomRow(state, console);
}

// The digits lie around "5" as on a numeric keypad; row numbers grow downward. Only a key text
// of exactly one character can be a command, so "5", letters and two-character texts do nothing.
void obeyKey(GameState& state, Console& console) {
  if (state.lastKey.size() != 1) return;
  switch (state.lastKey[0]) {
    case '1':
      movePlayer(state, -1, +1);
      break;
    case '2':
      movePlayer(state, 0, +1);
      break;
    case '3':
      movePlayer(state, +1, +1);
      break;
    case '4':
      movePlayer(state, -1, 0);
      break;
    case '6':
      movePlayer(state, +1, 0);
      break;
    case '7':
      movePlayer(state, -1, -1);
      break;
    case '8':
      movePlayer(state, 0, -1);
      break;
    case '9':
      movePlayer(state, +1, -1);
      break;
    case '0':
      // At once, so this turn's pile-ups already pay safe teleports.
      state.playState = PlayState::Waiting;
      break;
    case '*':
      teleportPlayer(state, console);
      break;
    case '+':
      if (state.safeTeleports > 0) {
        // The landing comes after the chasers' step, so they still chase the cell left behind.
        state.safeTeleportRequested = 1;
        --state.safeTeleports;
      } else {
        teleportPlayer(state, console);
      }
      break;
    default:
      break;
  }
}

// Equality tests suffice: a move changes a coordinate by at most 1 from an interior cell, and a
// teleport lands in the interior. A move into a wall so leaves that coordinate where it was.
void keepPlayerOffBorder(GameState& state) {
  if (state.playerColumn == 1) state.playerColumn = 2;
  if (state.playerColumn == state.boardWidth)
    state.playerColumn = static_cast<std::int16_t>(state.boardWidth - 1);
  if (state.playerRow == 1) state.playerRow = 2;
  if (state.playerRow == state.boardHeight)
    state.playerRow = static_cast<std::int16_t>(state.boardHeight - 1);
}

}  // namespace

void applyPlayerCommand(GameState& state, Console& console) {
  // A request lives for one turn only, whatever the state of the level.
  state.safeTeleportRequested = 0;
  if (state.playState != PlayState::Playing) return;
  obeyKey(state, console);
  keepPlayerOffBorder(state);
}

}  // namespace zarnovik
