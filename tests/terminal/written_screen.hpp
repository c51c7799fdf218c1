// A console screen with the given texts written on it, for the terminal backend's tests.
#pragma once

#include <string>
#include <vector>

#include "console/screen_buffer.hpp"

namespace zarnovik {

struct WrittenText {
  int row;
  std::string text;
  int column = 1;
  int color = kStartColor;
};

inline ScreenBuffer writtenScreen(const std::vector<WrittenText>& texts) {
  ScreenBuffer screen;
  for (const WrittenText& written : texts) {
    screen.locate(written.row, written.column);
    screen.setColor(written.color);
    screen.printLine(written.text);
  }
  return screen;
}

}  // namespace zarnovik
