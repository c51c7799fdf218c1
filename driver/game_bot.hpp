// The one bot that plays the real game: it reads the board off the screen and judges every
// key by playing it on a copy of that board with the game's own rules library, one and two
// turns ahead, so that it follows the rules as they are and never a copy of them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/game_state.hpp"
#include "driver/terminal_session.hpp"

namespace zarnovik::driver {

// The key to press next while a level is in play: "0" when standing still to the end clears
// the level, a move that survives two turns when there is one, else a safe teleport, else the
// best of the moves, else a plain teleport.
std::string chooseKey(const GameState& board);

// Starts the game from the title and leaves it on the board of its first level; false if
// that failed.
bool startPlaying(TerminalSession& session);

// Sends a key that passes a turn and waits until the frame it brings has arrived whole.
bool sendKeyAndWaitForFrame(TerminalSession& session, std::string_view key);

// Plays key by key until `done` holds (true), or the level ends, a frame fails to come or the
// turns run out (false).
bool playUntil(TerminalSession& session, const std::function<bool()>& done, int maxTurns);

}  // namespace zarnovik::driver
