/*
 * Runs the program as nested loops: a title and its game, the levels of that game, the frames of a
 * level. They are joined by the shared GameState: playLevel returns once holdFrames is full, and
 * playState then chooses another level, the title or the end. startLevel must run before each
 * playLevel, since it resets both fields.
 */
#include "flow/program_flow.hpp"

#include "console/extended_key.hpp"
#include "core/board.hpp"
#include "rules/chaser_advance.hpp"
#include "rules/collisions.hpp"
#include "rules/level_setup.hpp"
#include "rules/player_commands.hpp"
#include "screens/board_renderer.hpp"
#include "screens/level_end_callout.hpp"
#include "screens/title_screen.hpp"

namespace zarnovik {

void startUp(GameState& state, Console& console) {
  console.randomizeFromClock();
  state.boardHeight = kBoardRows;
  state.boardWidth = kBoardColumns;
  state.pictureRows = 22;
  state.pictureColumns = 40;
  loadTitlePicture(state);
}

void runGame(GameState& state, Console& console) {
  startUp(state, console);
  while (true) {
    drawTitleScreen(state, console);
    state.lastKey = waitForKey(console);
    if (isEsc(state.lastKey)) console.endProgram();
    // The last game's counts stay in the state until a key other than Esc has left the title.
    startNewGame(state);
    do {
      startLevel(state, console);
      playLevel(state, console);
    } while (state.playState == PlayState::Cleared);
    if (state.playState != PlayState::Caught) console.endProgram();
    console.dropUndrawnFrames();
  }
}

void startNewGame(GameState& state) {
  state.energy = 0;
  state.chaserCount = 0;
  state.safeTeleports = 0;
}

void startLevel(GameState& state, Console& console) {
  setUpLevel(state, console);
  state.playState = PlayState::Playing;
  // A finished level leaves this at 60, which could end the next level's loop after one frame.
  state.holdFrames = 0;
}

void playLevel(GameState& state, Console& console) {
  do {
    console.limitFrames(kFramesPerSecond);
    state.lastKey = console.inkey();
    if (isEsc(state.lastKey)) console.endProgram();
    // An empty key means none was read. While Playing a turn needs a key; in Waiting each frame
    // runs one, key or not; in other states a key runs none.
    const bool turnDue = (!state.lastKey.empty() && state.playState == PlayState::Playing) ||
                         state.playState == PlayState::Waiting;
    if (turnDue) runTurn(state, console);
    drawBoard(state, console);
    drawStatusLine(state, console);
    drawLevelEndCallout(state, console);
  } while (state.holdFrames != kHoldFrames);
}

void runTurn(GameState& state, Console& console) {
  applyPlayerCommand(state, console);
  advanceChasers(state);
  landSafeTeleport(state, console);
  resolveCollisions(state);
}

std::string waitForKey(Console& console) {
  std::string key;
  while (key.empty()) {
    console.limitFrames(kFramesPerSecond);
    key = console.inkey();
  }
  return key;
}

}  // namespace zarnovik
