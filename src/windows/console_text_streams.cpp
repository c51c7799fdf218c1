#include "windows/console_text_streams.hpp"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace zarnovik {

namespace {

// Characters per WriteConsoleW: older consoles take at most about 64 KB in one call.
constexpr std::size_t kCharactersPerWrite = 8192;

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != FALSE;
}

// Bytes that are no UTF-8 become U+FFFD, as everywhere else the game shows text.
std::wstring wideTextOf(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

bool writeToConsole(HANDLE console, std::string_view text) {
  const std::wstring wide = wideTextOf(text);
  std::size_t done = 0;
  while (done < wide.size()) {
    std::size_t count = std::min(kCharactersPerWrite, wide.size() - done);
    // A surrogate pair stays in one call.
    if (done + count < wide.size() && IS_HIGH_SURROGATE(wide[done + count - 1])) --count;
    DWORD written = 0;
    if (WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(count), &written, nullptr) == FALSE ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

bool writeTo(DWORD which, std::FILE* stream, std::string_view text) {
  const HANDLE handle = GetStdHandle(which);
  if (!isConsole(handle)) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written;
  }
  // Whatever the C library still holds goes out first, in order.
  std::fflush(stream);
  return writeToConsole(handle, text);
}

}  // namespace

bool ConsoleTextStreams::writeOut(std::string_view text) {
  return writeTo(STD_OUTPUT_HANDLE, stdout, text);
}

bool ConsoleTextStreams::writeError(std::string_view text) {
  return writeTo(STD_ERROR_HANDLE, stderr, text);
}

}  // namespace zarnovik
