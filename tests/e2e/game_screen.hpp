// Reading the game's screens off the terminal emulator: which screen is up, where the player
// and the chasers stand, and how a colour index of the game should look on a terminal of a
// given kind. Shared by the end-to-end tests.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_state.hpp"
#include "e2e/terminal_harness.hpp"

namespace zarnovik::e2e {

// The game state with the title picture loaded, as start-up leaves it: what the title must show.
GameState loadedPicture();

// What a terminal type offers in colours.
enum class ColorDepth : std::uint8_t { None, Eight, Sixteen };

// How a colour index of the game shows: the emulator's palette index and whether bold.
struct ExpectedLook {
  int foreground = ScreenCell::kDefaultColor;
  bool bold = false;
  friend bool operator==(const ExpectedLook&, const ExpectedLook&) = default;
};

// The game's index on the standard text palette, as the terminal should show it: the
// palette index of the same colour (the terminal numbers red and blue, cyan and brown the
// other way round), bright ones as bold over the base colour where only 8 colours exist,
// and nothing at all without colour.
ExpectedLook expectedLook(int gameColor, ColorDepth depth);
ExpectedLook lookOf(const ScreenCell& cell);
std::string describe(const ExpectedLook& look);

struct Spot {
  int row = 0;
  int column = 0;
  friend bool operator==(const Spot&, const Spot&) = default;
};

struct Piece {
  Spot spot;
  char32_t glyph = U' ';
  ScreenCell cell;
};

inline constexpr int kBoardRows = 23;
inline constexpr int kBoardColumns = 80;

// Between frames the game rests the cursor in the bottom-right corner of its screen, the one
// cell it never writes: a frame has arrived whole.
bool frameArrived(const TerminalSession& session);

// Each screen, arrived whole.
bool showsTitle(const TerminalSession& session);
// The walled board: the top row a full wall, both side walls, the status texts on row 23.
bool showsBoard(const TerminalSession& session);
bool showsEndPrompt(const TerminalSession& session);
// A caught level draws its wall in colour 4.
bool showsCaught(const TerminalSession& session, ColorDepth depth);

enum class LevelEnd : std::uint8_t { None, Caught, Cleared };
// Read off the callout beside the player.
LevelEnd shownLevelEnd(const TerminalSession& session);

std::optional<Spot> findPlayer(const TerminalSession& session);
std::vector<Piece> findChasers(const TerminalSession& session);
std::vector<Piece> findWrecks(const TerminalSession& session);
// Steps between two cells when diagonal steps count as one, as the chasers move.
int stepsBetween(Spot from, Spot to);
// The largest number of steps from the player to any chaser or wreck: a turn with the
// player standing still lowers it by exactly one.
int farthestPieceSteps(const TerminalSession& session, Spot player);

// Test cases print by name, so that test lists and failures read as the tables do. Each test
// file's unnamed namespace takes it in with a using-declaration, where the lookup finds it.
template <typename Case>
requires requires(const Case& test) {
  std::string_view(test.name);
}
void PrintTo(const Case& test, std::ostream* out) {
  *out << test.name;
}

// Starts the game and leaves it on the board of its first level; false if that failed.
bool startPlaying(TerminalSession& session);

// Sends a key that passes a turn and waits until the frame it brings has arrived whole:
// between frames the game rests the cursor in the bottom-right corner.
bool sendKeyAndWaitForFrame(TerminalSession& session, std::string_view key);

// Plays, dodging the chasers and steering them into each other, until a wreck stands on the
// board (true), or the level ends or the turns run out without one (false).
bool playUntilAWreck(TerminalSession& session, int maxTurns = 300);

}  // namespace zarnovik::e2e
