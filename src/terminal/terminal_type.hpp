// Terminfo questions about the terminal. Whether the type in TERM can carry the game, asked
// before curses starts: curses itself would either give up without saying why or, for a type
// that cannot move the cursor, start and draw nonsense.
#pragma once

#include <optional>
#include <string>

namespace zarnovik {

// What is wrong with the type, as one sentence for the player; nothing when it will do.
// An empty type stands for TERM not set.
std::optional<std::string> findTerminalTypeProblem(const std::string& type);

// What undoes the program's terminal modes, as the running terminal's terminfo spells it:
// the game's picture erased, back to the main screen, plain attributes, the cursor shown, the
// keypad local. Asked while
// curses runs, for a way out that cannot go through curses.
std::string findTerminalResetText();

}  // namespace zarnovik
