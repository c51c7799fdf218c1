// zarnovik_screenshot OUTPUT_FOLDER: plays the real game in an 80 x 25 pseudo-terminal and
// writes what the terminal emulator shows as OUTPUT_FOLDER/title.svg (the title screen) and
// OUTPUT_FOLDER/board.svg (a board in play with a few wrecks on it). The board is random, so
// every run gives a different picture. Exits 1 when the game does not show what is expected.
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "console/screen_buffer.hpp"
#include "driver/game_bot.hpp"
#include "driver/screen_reader.hpp"
#include "driver/terminal_session.hpp"
#include "svg_screen.hpp"

namespace zarnovik {
namespace {

using driver::LevelEnd;
using driver::TerminalSession;
using namespace std::chrono_literals;

constexpr std::size_t kWantedWrecks = 3;    // cells with a wreck: a pile of three is one cell
constexpr std::size_t kWantedChasers = 12;  // still active: a board of level 2 or later, still busy
constexpr int kMostLevels = 30;             // caught or cleared, a level ends; the next is played
constexpr int kMostTurnsALevel = 1000;

// The 16 terminal colours as a PC's text screen shows them, in the terminal's order (1 red,
// 3 brown, 4 blue, ...): the picture then shows the wrecks brown, as the game means them,
// where the emulator's own palette has a yellow close to the yellow chasers'.
constexpr std::array<driver::Rgb, 16> kTextScreenPalette = {{{0x00, 0x00, 0x00},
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

driver::Rgb colorOf(const driver::ScreenCell& cell) {
  if (cell.foreground >= 0 && cell.foreground < 16)
    return kTextScreenPalette[static_cast<std::size_t>(cell.foreground)];
  return cell.rgb;
}

SvgScreen captureScreen(const TerminalSession& session) {
  SvgScreen screen(static_cast<std::size_t>(kScreenRows));
  for (int row = 1; row <= kScreenRows; ++row) {
    auto& cells = screen[static_cast<std::size_t>(row - 1)];
    for (int column = 1; column <= kScreenColumns; ++column) {
      const driver::ScreenCell cell = session.cell(row, column);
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
  for (int row = 1; row <= kScreenRows; ++row) text += session.rowText(row) + '\n';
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

// Tells what went wrong and what the screen showed; returns the exit status for it.
int fail(const TerminalSession& session, const char* what) {
  std::fprintf(stderr, "zarnovik_screenshot: %s; the screen shows:\n%s", what, screenText(session).c_str());
  return 1;
}

bool showsPlayableBoard(const TerminalSession& session) {
  return driver::showsBoard(session) && driver::findPlayer(session).has_value();
}

// Plays until the board holds enough wrecks, on into the next level when one is cleared and
// into a new game when the player is caught; returns the exit status.
int playUntilWrecked(TerminalSession& session) {
  const auto enough = [&] {
    return driver::findWrecks(session).size() >= kWantedWrecks &&
           driver::findChasers(session).size() >= kWantedChasers;
  };
  for (int level = 0; level < kMostLevels; ++level) {
    if (driver::playUntil(session, enough, kMostTurnsALevel)) return 0;
    if (driver::shownLevelEnd(session) == LevelEnd::None) return fail(session, "the game stopped playing");
    const auto handedOver = [&] {
      return driver::shownLevelEnd(session) == LevelEnd::None &&
             (driver::showsTitle(session) || showsPlayableBoard(session));
    };
    if (!session.waitUntil(handedOver, 5s)) return fail(session, "the callout stayed");
    if (driver::showsTitle(session)) session.typeCharacter(U' ');
    if (!session.waitUntil([&] { return showsPlayableBoard(session); })) {
      return fail(session, "no board after the callout");
    }
  }
  return fail(session, "too few wrecks after many levels");
}

int run(const std::string& folder) {
  TerminalSession session;
  if (!session.waitUntil([&] { return driver::showsTitle(session); }))
    return fail(session, "no title screen");
  waitUntilSettled(session);
  if (!writePicture(session, folder + "/title.svg", "Zarnovik's title screen")) return 1;

  session.typeCharacter(U' ');
  if (!session.waitUntil([&] { return showsPlayableBoard(session); })) return fail(session, "no board");
  waitUntilSettled(session);
  if (playUntilWrecked(session) != 0) return 1;
  if (!writePicture(session, folder + "/board.svg", "A Zarnovik board in play")) return 1;

  // Leave the way a player does: Esc, then any key at the end prompt.
  session.pressKey(VTERM_KEY_ESCAPE);
  if (!session.waitUntil([&] { return driver::showsEndPrompt(session); })) {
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
