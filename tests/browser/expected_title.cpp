// Prints the title screen as start-up loads the picture and the title screen draws it on the
// headless console, as JSON {"text": [25 strings], "fg": [25 arrays]}: what the browser tests
// hold the page's canvas to, from the same picture table the terminal tests read.
#include <cstdio>
#include <string>

#include "console/screen_buffer.hpp"
#include "core/game_state.hpp"
#include "flow/program_flow.hpp"
#include "headless/headless_console.hpp"
#include "screens/title_screen.hpp"

namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

}  // namespace

int main() {
  zarnovik::HeadlessConsole console;
  zarnovik::GameState state;
  zarnovik::startUp(state, console);
  zarnovik::drawTitleScreen(state, console);
  const zarnovik::ScreenBuffer& screen = console.screen();
  std::string text;
  std::string foregrounds;
  for (int row = 1; row <= zarnovik::kScreenRows; ++row) {
    const char* separator = row == 1 ? "" : ",";
    text += separator + quoted(screen.rowText(row));
    foregrounds += separator + std::string("[");
    for (int column = 1; column <= zarnovik::kScreenColumns; ++column) {
      if (column > 1) foregrounds += ',';
      foregrounds += std::to_string(screen.cell(row, column).foreground);
    }
    foregrounds += ']';
  }
  std::printf("{\"text\":[%s],\"fg\":[%s]}\n", text.c_str(), foregrounds.c_str());
}
