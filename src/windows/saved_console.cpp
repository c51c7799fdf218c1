#include "windows/saved_console.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "console/screen_size.hpp"

namespace zarnovik {

namespace {

// In characters: the console keeps a title below 64 KB.
constexpr DWORD kTitleCapacity = 32 * 1024;

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != FALSE;
}

}  // namespace

SavedConsole::SavedConsole() : input_(GetStdHandle(STD_INPUT_HANDLE)) {
  if (!isConsole(input_) || !isConsole(GetStdHandle(STD_OUTPUT_HANDLE))) {
    throw std::runtime_error(
        "a console is needed to play: standard input and output must both be connected to one");
  }
  // The buffer itself, by a handle of its own: wine's standard output follows whichever
  // buffer is active, so making it active again would change nothing there.
  output_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, 0, nullptr);
  if (output_ == INVALID_HANDLE_VALUE)
    throw std::runtime_error("the console's screen buffer cannot be opened");
  GetConsoleMode(input_, &inputMode_);
  GetConsoleCursorInfo(output_, &cursor_);
  std::vector<wchar_t> title(kTitleCapacity, L'\0');
  const DWORD length = GetConsoleTitleW(title.data(), kTitleCapacity);
  // The length is the title's, which may be more than the buffer took.
  title_.assign(title.data(), std::min<DWORD>(length, kTitleCapacity - 1));
}

// In the reverse order of the game's changes; each step is tried whatever became of the others.
SavedConsole::~SavedConsole() {
  // An empty title too: the console shows no other.
  SetConsoleTitleW(title_.c_str());
  SetConsoleCursorInfo(output_, &cursor_);
  SetConsoleMode(input_, inputMode_);
  SetConsoleActiveScreenBuffer(output_);
  CloseHandle(output_);
}

COORD SavedConsole::windowSize() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output_, &info) == FALSE) return COORD{kScreenColumns, kScreenRows};
  return COORD{static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
               static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
}

}  // namespace zarnovik
