// Checks that several end-to-end tests make of the running game: the screen read as prose,
// and the game still playing to the end that Esc and a key give it.
#pragma once

#include <string>

#include "e2e/screen_expectations.hpp"

namespace zarnovik::e2e {

// The screen's rows run together, so that a text wrapped over several lines reads whole.
std::string screenProse(const TerminalSession& session);

// Esc brings the end prompt, a key then ends the game with status 0. A gtest check: it
// fails the running test otherwise.
void expectEndsOnEscAndAKey(TerminalSession& session);

}  // namespace zarnovik::e2e
