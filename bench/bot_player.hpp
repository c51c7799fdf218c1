// A player for the terminal benchmarks: reads the board off the emulated screen and picks the
// next key, so that a run reaches crowded levels by itself. It judges each key by running the
// game's own rules one and two turns ahead.
#pragma once

#include <string>

#include "core/game_state.hpp"
#include "pty_game.hpp"

namespace zarnovik::bench {

// The board as the screen shows it: the player, every letter as an active chaser, every "@"
// as a wreck, and the stock from the status line. A chaser hidden under the player is missed.
GameState readBoard(const PtyGame& game);

// The key to press next while Playing: "0" when standing still to the end clears the level, a
// move that survives two turns when there is one, else a safe teleport, else a plain one.
std::string chooseKey(const GameState& board);

}  // namespace zarnovik::bench
