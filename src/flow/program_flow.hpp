// The program's spine: start-up, the title, games, levels and the frame loop of 30 frames a
// second, calling the rules and the screens at fixed points. It draws nothing itself.
#pragma once

#include <string>

#include "console/console.hpp"
#include "core/game_state.hpp"

namespace zarnovik {

inline constexpr int kFramesPerSecond = 30;
inline constexpr int kHoldFrames = 60;

// The whole program: start-up, then titles, games and levels until Esc. Never returns: the
// console ends it by throwing ProgramEnd, from endProgram after Esc, and from any of its calls
// for what the device reports (a signal, a window closed, a device gone, Esc while the device
// is too small).
[[noreturn]] void runGame(GameState& state, Console& console);

void startUp(GameState& state, Console& console);
void startNewGame(GameState& state);
void startLevel(GameState& state, Console& console);
// The frame loop of one level; returns after the frame in which holdFrames reaches 60.
void playLevel(GameState& state, Console& console);
void runTurn(GameState& state, Console& console);
// Waits at 30 passes a second until a key text can be read; never returns "".
std::string waitForKey(Console& console);

}  // namespace zarnovik
