/*
 * Runs the game's own start-up and title drawing on a headless console to get the expected text,
 * then compares a session's rows with it up to the first mismatch.
 */
#include "driver/title_rows.hpp"

#include "console/screen_buffer.hpp"
#include "core/game_state.hpp"
#include "flow/program_flow.hpp"
#include "headless/headless_console.hpp"
#include "screens/title_screen.hpp"

namespace zarnovik::driver {

namespace {

constexpr int kPictureRows = 22;

}  // namespace

std::vector<std::string> expectedTitleRows() {
  HeadlessConsole console;
  GameState state;
  startUp(state, console);
  drawTitleScreen(state, console);
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) rows.push_back(console.screen().rowText(row));
  return rows;
}

bool showsTitleRows(const TerminalSession& session, const std::vector<std::string>& expected) {
  for (int row = 1; row <= kPictureRows; ++row) {
    // The cut lets a terminal wider than kScreenColumns match; expected counts from 0, so row 1
    // meets expected[0].
    if (session.rowText(row).substr(0, kScreenColumns) != expected[static_cast<std::size_t>(row - 1)])
      return false;
  }
  return true;
}

}  // namespace zarnovik::driver
