// The state of the player's console that the game changes, saved when the game takes the
// console over and put back by the destructor: the active screen buffer, the input mode, the
// cursor and the window's title. The code pages are left as they are: every console call the
// game makes is UTF-16. The Windows console owns one.
#pragma once

#include <windows.h>

#include <string>

namespace zarnovik {

class SavedConsole {
 public:
  // Throws std::runtime_error when standard input or output is not a console.
  SavedConsole();
  ~SavedConsole();
  SavedConsole(const SavedConsole&) = delete;
  SavedConsole& operator=(const SavedConsole&) = delete;
  SavedConsole(SavedConsole&&) = delete;
  SavedConsole& operator=(SavedConsole&&) = delete;

  [[nodiscard]] HANDLE input() const { return input_; }
  // The buffer that was active when the game started.
  [[nodiscard]] HANDLE output() const { return output_; }
  // Its visible window's size, which the game's own buffer takes at first; the screen's where
  // the console does not tell.
  [[nodiscard]] COORD windowSize() const;

 private:
  HANDLE input_;
  HANDLE output_ = INVALID_HANDLE_VALUE;
  DWORD inputMode_ = 0;
  CONSOLE_CURSOR_INFO cursor_{};
  std::wstring title_;
};

}  // namespace zarnovik
