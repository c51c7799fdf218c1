// Reading the game's screens off the terminal emulator: which screen is up, where the player,
// the chasers and the wrecks stand, and the board as a GameState the rules library can play
// on. Every user of the driver reads the screen through here, so that a change to how the game
// draws is followed in one place.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "console/position.hpp"
#include "core/game_state.hpp"
#include "driver/terminal_session.hpp"

namespace zarnovik::driver {

// A chaser or a wreck as the screen shows it.
struct Piece {
  Position position;
  char32_t glyph = U' ';
  ScreenCell cell;
};

// The terminal row of the game's last screen row, the end prompt's: row 25, or row 24 of a
// terminal of 24 rows.
int promptRow(const TerminalSession& session);

// The game writes each frame in one write: once its output has settled (see
// TerminalSession::hasSettled), the screen shows a whole frame.
bool frameArrived(const TerminalSession& session);

// Each screen, arrived whole.
bool showsTitle(const TerminalSession& session);
// The walled board: the top row a full wall, both side walls, the status texts on the last row.
bool showsBoard(const TerminalSession& session);
bool showsEndPrompt(const TerminalSession& session);

enum class LevelEnd : std::uint8_t { None, Caught, Cleared };
// Read off the callout beside the player.
LevelEnd shownLevelEnd(const TerminalSession& session);

// Inside the walls only. Nothing when no single "Q" shows.
std::optional<Position> findPlayer(const TerminalSession& session);
std::vector<Piece> findChasers(const TerminalSession& session);
std::vector<Piece> findWrecks(const TerminalSession& session);

// The board as the screen shows it, in play: the player, every letter as an active chaser,
// every "@" as a wreck, energy and safe teleports from the status line. A chaser hidden under
// the player, or wrecks piled on one cell, show as one piece and are read as one.
GameState readBoard(const TerminalSession& session);
// The same from the pieces' places however they were learnt (screen rows and columns from 1,
// the walls' included), for the bot that plays by ear.
GameState boardOf(Position player, const std::vector<Position>& wrecks, const std::vector<Position>& chasers,
                  int energy, int safeTeleports);

}  // namespace zarnovik::driver
