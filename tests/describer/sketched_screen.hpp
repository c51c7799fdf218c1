// Small screens for the describer's tests, sketched cell by cell: a board is its walls, the
// status line over the bottom wall and whatever pieces and texts a case puts on it, exactly as
// the board renderer and the callouts draw them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/position.hpp"
#include "console/screen_buffer.hpp"

namespace zarnovik::tests {

struct SketchedText {
  Position at;
  std::string text;
};

inline void writeAt(ScreenBuffer& screen, Position at, std::string_view text) {
  screen.locate(at.row, at.column);
  screen.printLine(text);
}

inline ScreenBuffer boardScreen(const std::vector<SketchedText>& texts, std::string_view energy = "0",
                                std::string_view safeTeleports = "0") {
  ScreenBuffer screen;
  writeAt(screen, {1, 1}, std::string(80, '#'));
  for (int row = 2; row <= 22; ++row) writeAt(screen, {row, 1}, "#" + std::string(78, ' ') + "#");
  writeAt(screen, {23, 1}, std::string(80, '#'));
  // As the status line writes its numbers: a blank before one that is not negative.
  const auto number = [](std::string_view text) {
    return (text.starts_with('-') ? "" : " ") + std::string(text) + " ";
  };
  writeAt(screen, {23, 3}, " Energy =" + number(energy));
  writeAt(screen, {23, 43}, " Safe Teleports =" + number(safeTeleports));
  for (const SketchedText& text : texts) writeAt(screen, text.at, text.text);
  return screen;
}

}  // namespace zarnovik::tests
