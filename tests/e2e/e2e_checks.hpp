// Checks that several end-to-end tests make of the running game: the screen read as prose,
// the game still playing to the end that Esc and a key give it, and the terminal as the game
// must leave it.
#pragma once

#include <string>

#include "e2e/screen_expectations.hpp"

namespace zarnovik::e2e {

// The screen's rows run together, so that a text wrapped over several lines reads whole.
std::string screenProse(const TerminalSession& session);

// The largest number of steps from the player to any chaser or wreck, diagonal steps counting
// as one, as the chasers move: a turn with the player standing still lowers it by exactly one.
int farthestPieceSteps(const TerminalSession& session, Position player);

// Esc brings the end prompt, a key then ends the game with status 0. A gtest check: it
// fails the running test otherwise.
void expectEndsOnEscAndAKey(TerminalSession& session);

// Echo and line mode on, the cursor shown, the main screen back (of a terminal type that has
// an alternate screen). A gtest check.
void expectTerminalGivenBack(const TerminalSession& session);

}  // namespace zarnovik::e2e
