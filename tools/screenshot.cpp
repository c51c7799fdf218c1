// zarnovik_screenshot OUTPUT_FOLDER: plays the real game in an 80 x 25 pseudo-terminal and
// writes what the terminal emulator shows as OUTPUT_FOLDER/title.svg (the title screen) and
// OUTPUT_FOLDER/board.svg (a board in play with a few wrecks on it). The board is random, so
// every run gives a different picture. Exits 1 when the game does not show what is expected.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/terminal_harness.hpp"
#include "svg_screen.hpp"

namespace zarnovik {
namespace {

using e2e::TerminalSession;
using namespace std::chrono_literals;

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kBoardRows = 23;
constexpr int kWantedWrecks = 3;            // cells with a wreck: a pile of three is one cell
constexpr std::size_t kWantedChasers = 12;  // still active: a board of level 2 or later, still busy
constexpr int kMostTurns = 3000;

struct Spot {
  int row = 0;
  int column = 0;
  friend bool operator==(const Spot&, const Spot&) = default;
};

// What the board shows: the player, the active chasers (letters) and the wrecks.
struct Board {
  Spot player;
  std::vector<Spot> chasers;
  std::vector<Spot> wrecks;
};

// The digit keys and the step each one makes, as on a keypad; "5" stands still.
struct Move {
  char key;
  int rowStep;
  int columnStep;
};
constexpr std::array<Move, 9> kMoves = {{{'5', 0, 0},
                                         {'8', -1, 0},
                                         {'2', 1, 0},
                                         {'4', 0, -1},
                                         {'6', 0, 1},
                                         {'7', -1, -1},
                                         {'9', -1, 1},
                                         {'1', 1, -1},
                                         {'3', 1, 1}}};

// The 16 terminal colours as a PC's text screen shows them, in the terminal's order (1 red,
// 3 brown, 4 blue, ...): the picture then shows the wrecks brown, as the game means them,
// where the emulator's own palette has a yellow close to the yellow chasers'.
constexpr std::array<SvgColor, 16> kTextScreenPalette = {{{0x00, 0x00, 0x00},
                                                          {0xAA, 0x00, 0x00},
                                                          {0x00, 0xAA, 0x00},
                                                          {0xAA, 0x55, 0x00},
                                                          {0x00, 0x00, 0xAA},
                                                          {0xAA, 0x00, 0xAA},
                                                          {0x00, 0xAA, 0xAA},
                                                          {0xAA, 0xAA, 0xAA},
                                                          {0x55, 0x55, 0x55},
                                                          {0xFF, 0x55, 0x55},
                                                          {0x55, 0xFF, 0x55},
                                                          {0xFF, 0xFF, 0x55},
                                                          {0x55, 0x55, 0xFF},
                                                          {0xFF, 0x55, 0xFF},
                                                          {0x55, 0xFF, 0xFF},
                                                          {0xFF, 0xFF, 0xFF}}};

SvgColor colorOf(const e2e::ScreenCell& cell) {
  if (cell.foreground >= 0 && cell.foreground < 16)
    return kTextScreenPalette[static_cast<std::size_t>(cell.foreground)];
  return {cell.rgb.red, cell.rgb.green, cell.rgb.blue};
}

SvgScreen captureScreen(const TerminalSession& session) {
  SvgScreen screen(static_cast<std::size_t>(kRows));
  for (int row = 1; row <= kRows; ++row) {
    auto& cells = screen[static_cast<std::size_t>(row - 1)];
    for (int column = 1; column <= kColumns; ++column) {
      const e2e::ScreenCell cell = session.cell(row, column);
      cells.push_back({cell.character, colorOf(cell), {0, 0, 0}, cell.bold});
    }
  }
  return screen;
}

bool writePicture(const TerminalSession& session, const std::string& path, const std::string& title) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << renderSvg(captureScreen(session), title);
  file.close();
  if (!file) {
    std::fprintf(stderr, "zarnovik_screenshot: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("wrote %s\n", path.c_str());
  return true;
}

std::string screenText(const TerminalSession& session) {
  std::string text;
  for (int row = 1; row <= kRows; ++row) text += session.rowText(row) + '\n';
  return text;
}

// Takes in output until the screen has stayed the same for a few frames, so that a frame
// the game is still writing is never pictured half done.
void waitUntilSettled(TerminalSession& session) {
  for (int round = 0; round < 100; ++round) {
    const std::string before = screenText(session);
    if (!session.waitUntil([&] { return screenText(session) != before; }, 70ms)) return;
  }
}

bool showsTitle(const TerminalSession& session) {
  return session.rowText(8).find("Hit Any Key") != std::string::npos;
}
bool showsBoard(const TerminalSession& session) {
  return session.rowText(kBoardRows).find("Energy =") != std::string::npos;
}
bool showsCallout(const TerminalSession& session) {
  const std::string text = screenText(session);
  return text.find("AIEEEEEE") != std::string::npos || text.find("Yahoo") != std::string::npos;
}

Board readBoard(const TerminalSession& session) {
  Board board;
  for (int row = 2; row < kBoardRows; ++row) {
    for (int column = 2; column < kColumns; ++column) {
      const char32_t glyph = session.cell(row, column).character;
      if (glyph == U'Q') board.player = {row, column};
      if (glyph == U'@') board.wrecks.push_back({row, column});
      if (glyph == U'M' || glyph == U'S' || glyph == U'K' || glyph == U'H') {
        board.chasers.push_back({row, column});
      }
    }
  }
  return board;
}

int stepToward(int from, int to) {
  return from < to ? from + 1 : (from > to ? from - 1 : from);
}
int stepsBetween(Spot a, Spot b) {
  return std::max(std::abs(a.row - b.row), std::abs(a.column - b.column));
}

// How good a move is: -1 when it gets the player caught in this turn, else the chasers it
// wrecks times a hundred plus the distance to the nearest piece after the turn, up to 3:
// beyond that, standing still is best, since chasers closing in from all sides pile up.
int rateMove(const Board& board, Spot to) {
  if (to.row < 2 || to.row > kBoardRows - 1 || to.column < 2 || to.column > kColumns - 1) return -1;
  std::vector<Spot> after = board.wrecks;
  for (const Spot& chaser : board.chasers) {
    after.push_back({stepToward(chaser.row, to.row), stepToward(chaser.column, to.column)});
  }
  int wrecked = 0;
  int nearest = kColumns;
  for (std::size_t i = board.wrecks.size(); i < after.size(); ++i) {
    if (std::count(after.begin(), after.end(), after[i]) > 1) ++wrecked;
  }
  for (const Spot& piece : after) {
    if (piece == to) return -1;
    nearest = std::min(nearest, stepsBetween(piece, to));
  }
  return wrecked * 100 + std::min(nearest, 3);
}

char chooseKey(const Board& board) {
  char best = '*';
  int bestRating = -1;
  for (const Move& move : kMoves) {
    const int rating =
        rateMove(board, {board.player.row + move.rowStep, board.player.column + move.columnStep});
    if (rating > bestRating) {
      bestRating = rating;
      best = move.key;
    }
  }
  return best;  // "*" when every move gets the player caught: a random teleport may not
}

// Tells what went wrong and what the screen showed; returns the exit status for it.
int fail(const TerminalSession& session, const char* what) {
  std::fprintf(stderr, "zarnovik_screenshot: %s; the screen shows:\n%s", what, screenText(session).c_str());
  return 1;
}

// Plays until the board holds enough wrecks, starting a new game when the player is caught;
// returns the exit status.
int playUntilWrecked(TerminalSession& session) {
  for (int turn = 0; turn < kMostTurns; ++turn) {
    const Board board = readBoard(session);
    if (static_cast<int>(board.wrecks.size()) >= kWantedWrecks && board.chasers.size() >= kWantedChasers) {
      return 0;
    }
    const char key = chooseKey(board);
    if (!session.sendBytesAndWaitUntilRead(std::string(1, key))) {
      return fail(session, "the game stopped reading keys");
    }
    waitUntilSettled(session);
    if (showsCallout(session)) {
      // Caught (back to the title) or cleared (on to the next level): either way, play on.
      if (!session.waitUntil([&] { return !showsCallout(session); }, 5s)) {
        return fail(session, "the callout stayed");
      }
      waitUntilSettled(session);
      if (showsTitle(session)) session.typeCharacter(U' ');
      if (!session.waitUntil([&] { return showsBoard(session); })) {
        return fail(session, "no board after the callout");
      }
      waitUntilSettled(session);
    }
  }
  return fail(session, "too few wrecks after many turns");
}

int run(const std::string& folder) {
  TerminalSession session;
  if (!session.waitUntil([&] { return showsTitle(session); })) return fail(session, "no title screen");
  waitUntilSettled(session);
  if (!writePicture(session, folder + "/title.svg", "Zarnovik's title screen")) return 1;

  session.typeCharacter(U' ');
  if (!session.waitUntil([&] { return showsBoard(session); })) return fail(session, "no board");
  waitUntilSettled(session);
  if (playUntilWrecked(session) != 0) return 1;
  if (!writePicture(session, folder + "/board.svg", "A Zarnovik board in play")) return 1;

  // Leave the way a player does: Esc, then any key at the end prompt.
  session.pressKey(VTERM_KEY_ESCAPE);
  if (!session.waitUntil([&] { return session.rowText(kRows).find("Press any key") != std::string::npos; })) {
    return fail(session, "no end prompt after Esc");
  }
  session.typeCharacter(U' ');
  const auto status = session.waitForExit();
  if (!status || status->shellStatus() != 0) return fail(session, "the game did not end with status 0");
  return 0;
}

}  // namespace
}  // namespace zarnovik

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: zarnovik_screenshot OUTPUT_FOLDER\n", stderr);
    return 2;
  }
  return zarnovik::run(argv[1]);
}
