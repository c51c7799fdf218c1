#include "windows/windows_console.hpp"

#include <windows.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/changed_spans.hpp"
#include "console/extended_key.hpp"
#include "console/printable_text.hpp"
#include "console/program_end.hpp"
#include "console/random_source.hpp"
#include "windows/console_claim.hpp"
#include "windows/console_keys.hpp"
#include "windows/control_events.hpp"
#include "windows/frame_timer.hpp"
#include "windows/saved_console.hpp"

namespace zarnovik {

namespace {

constexpr std::wstring_view kTitle = L"Zarnovik";
// Frames between two looks at the window's size: a third of a second.
constexpr int kWindowReadFrames = 10;
// Input records read in one frame at most: input that never stops (a flood, a runaway paste)
// must not keep the game from its frames. What is left is read in the next frame.
constexpr DWORD kMaxRecordsPerFrame = 4096;
constexpr DWORD kRecordsPerRead = 64;
constexpr std::string_view kCtrlCKey = "\x03";

// The game's colours 0-15 are the console's foreground attribute bits; the background is black.
CHAR_INFO charInfoOf(const Cell& cell) {
  CHAR_INFO out{};
  // Control characters would show as symbols of the console's font; the game writes none.
  out.Char.UnicodeChar = static_cast<wchar_t>(shownCellCharacter(cell.character));
  out.Attributes = static_cast<WORD>(cell.foreground & 0x0F);
  return out;
}

// Closes the game's screen buffer once the player's is active again.
struct BufferHandle {
  HANDLE handle = INVALID_HANDLE_VALUE;
  BufferHandle() = default;
  BufferHandle(const BufferHandle&) = delete;
  BufferHandle& operator=(const BufferHandle&) = delete;
  BufferHandle(BufferHandle&&) = delete;
  BufferHandle& operator=(BufferHandle&&) = delete;
  ~BufferHandle() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

}  // namespace

class WindowsConsole::Session final {
 public:
  Session();
  ~Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  Session(Session&&) = delete;
  Session& operator=(Session&&) = delete;

  void present(const ScreenBuffer& screen);
  void gather(KeyQueue& keys);
  DeviceSize measure();
  void waitForInput(std::chrono::milliseconds limit);
  void sleepUntil(Clock::time_point wakeTime);

 private:
  void takeOver();
  static void endForControlEvent();
  // Reads the window's place and size; a change means a full repaint.
  void adoptWindow();
  [[nodiscard]] int windowColumns() const { return window_.Right - window_.Left + 1; }
  [[nodiscard]] int windowRows() const { return window_.Bottom - window_.Top + 1; }
  [[nodiscard]] DeviceSize windowSize() const { return DeviceSize{windowRows(), windowColumns()}; }
  void clearBuffer();
  void writeSpan(const ScreenBuffer& screen, const CellSpan& span);
  // Reads the records that wait into keys_ (with their repeat counts), up to the frame's limit.
  void readInput();

  // Declared in this order so that they are undone in the reverse one: the claim first, before
  // anything of the console is touched; the player's console is put back before the game's
  // buffer is closed, and a handler waiting for a close is let go only once all is back.
  ConsoleClaim claim_;
  ControlEvents controlEvents_;
  BufferHandle buffer_;
  SavedConsole saved_;
  FrameTimer timer_;
  SMALL_RECT window_{};
  int framesSinceWindowRead_ = 0;
  bool repaintAll_ = true;
  // What the game's buffer shows, and the runs of the last frame that changed it.
  ShownCells shown_;
  std::vector<CellSpan> spans_;
  KeyRecordReader keyReader_;
  std::vector<std::string> keys_;
  std::array<INPUT_RECORD, kRecordsPerRead> records_{};
};

WindowsConsole::Session::Session() {
  takeOver();
  adoptWindow();
}

void WindowsConsole::Session::takeOver() {
  buffer_.handle = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer_.handle == INVALID_HANDLE_VALUE) throw std::runtime_error("the console refused a screen buffer");
  // No scroll bars: the buffer is as large as the window it starts in.
  const COORD size = saved_.windowSize();
  SetConsoleScreenBufferSize(buffer_.handle, size);
  const SMALL_RECT whole{0, 0, static_cast<SHORT>(size.X - 1), static_cast<SHORT>(size.Y - 1)};
  SetConsoleWindowInfo(buffer_.handle, TRUE, &whole);
  if (SetConsoleActiveScreenBuffer(buffer_.handle) == FALSE) {
    throw std::runtime_error("the console refused to show the game's screen buffer");
  }
  // Hidden at a size every console host honours: wine's ignores a hidden cursor of size 1 and
  // shows it blinking in the top left cell.
  const CONSOLE_CURSOR_INFO hidden{25, FALSE};
  SetConsoleCursorInfo(buffer_.handle, &hidden);
  // Keys as they are pressed, no echo, no mouse, no selection with the mouse (which would
  // freeze the game); Ctrl+C stays a control event; window size changes come as records.
  SetConsoleMode(saved_.input(), ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  SetConsoleTitleW(std::wstring(kTitle).c_str());
}

void WindowsConsole::Session::endForControlEvent() {
  if (const auto status = ControlEvents::takeEnding()) throw ProgramEnd(*status);
}

void WindowsConsole::Session::adoptWindow() {
  framesSinceWindowRead_ = 0;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(buffer_.handle, &info) == FALSE) return;
  const SMALL_RECT& now = info.srWindow;
  const bool moved = now.Left != window_.Left || now.Top != window_.Top || now.Right != window_.Right ||
                     now.Bottom != window_.Bottom;
  if (!moved) return;
  window_ = now;
  repaintAll_ = true;
}

// Not every console reports a new size as a record (wine's behind a terminal does not), so
// the window is looked at every few frames too: soon enough for a player dragging its edge,
// and each look costs a round trip to the console host.
DeviceSize WindowsConsole::Session::measure() {
  endForControlEvent();
  if (++framesSinceWindowRead_ >= kWindowReadFrames) adoptWindow();
  return windowSize();
}

void WindowsConsole::Session::present(const ScreenBuffer& screen) {
  endForControlEvent();
  takeChangedSpans(shown_, screen, spans_);
  if (repaintAll_) {
    clearBuffer();
    // Every row in full: nothing of what the buffer showed before may remain.
    for (int row = 1; row <= kScreenRows; ++row) writeSpan(screen, CellSpan{row, 1, kScreenColumns});
    repaintAll_ = false;
    return;
  }
  for (const CellSpan& span : spans_) writeSpan(screen, span);
}

void WindowsConsole::Session::writeSpan(const ScreenBuffer& screen, const CellSpan& span) {
  const auto windowRow = deviceRowOf(span.row, windowRows());
  if (!windowRow) return;
  std::array<CHAR_INFO, kScreenColumns> cells{};
  const int length = span.lastColumn - span.firstColumn + 1;
  for (int index = 0; index < length; ++index) {
    cells[static_cast<std::size_t>(index)] = charInfoOf(screen.cell(span.row, span.firstColumn + index));
  }
  const auto left = static_cast<SHORT>(window_.Left + span.firstColumn - 1);
  const auto top = static_cast<SHORT>(window_.Top + *windowRow - 1);
  SMALL_RECT region{left, top, static_cast<SHORT>(left + length - 1), top};
  WriteConsoleOutputW(buffer_.handle, cells.data(), COORD{static_cast<SHORT>(length), 1}, COORD{0, 0},
                      &region);
}

void WindowsConsole::Session::clearBuffer() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(buffer_.handle, &info) == FALSE) return;
  const auto cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD written = 0;
  FillConsoleOutputCharacterW(buffer_.handle, L' ', cells, COORD{0, 0}, &written);
  FillConsoleOutputAttribute(buffer_.handle, 0, cells, COORD{0, 0}, &written);
}

// A window that has grown or shrunk meanwhile is read at once, not a few frames later.
void WindowsConsole::Session::waitForInput(std::chrono::milliseconds limit) {
  const std::array<HANDLE, 2> wakers{saved_.input(), ControlEvents::arrivalEvent()};
  WaitForMultipleObjects(static_cast<DWORD>(wakers.size()), wakers.data(), FALSE,
                         static_cast<DWORD>(limit.count()));
  endForControlEvent();
  adoptWindow();
}

void WindowsConsole::Session::gather(KeyQueue& keys) {
  endForControlEvent();
  readInput();
  // A full queue drops the rest, as the keyboard buffer does.
  for (std::string& key : keys_) keys.push(std::move(key));
}

void WindowsConsole::Session::readInput() {
  keys_.clear();
  // wine reads the terminal behind its console only while something waits on the input: a
  // wait that returns at once is enough, and costs nothing on Windows. Not signalled, the
  // input holds no record.
  if (WaitForSingleObject(saved_.input(), 0) != WAIT_OBJECT_0) return;
  DWORD readTotal = 0;
  while (readTotal < kMaxRecordsPerFrame) {
    DWORD waiting = 0;
    if (GetNumberOfConsoleInputEvents(saved_.input(), &waiting) == FALSE) throw ProgramEnd(kHangUpStatus);
    if (waiting == 0) break;
    DWORD read = 0;
    if (ReadConsoleInputW(saved_.input(), records_.data(), std::min<DWORD>(waiting, kRecordsPerRead),
                          &read) == FALSE) {
      throw ProgramEnd(kHangUpStatus);
    }
    readTotal += read;
    for (DWORD index = 0; index < read; ++index) {
      const INPUT_RECORD& record = records_[index];
      if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) adoptWindow();
      const std::size_t known = keys_.size();
      keyReader_.read(record, keys_);
      // Without processed input, or from a console that sends it as a key.
      if (std::find(keys_.begin() + static_cast<std::ptrdiff_t>(known), keys_.end(), kCtrlCKey) !=
          keys_.end())
        throw ProgramEnd(kInterruptStatus);
    }
  }
}

void WindowsConsole::Session::sleepUntil(Clock::time_point wakeTime) {
  endForControlEvent();
  timer_.waitUntil(wakeTime, ControlEvents::arrivalEvent());
  endForControlEvent();
}

WindowsConsole::WindowsConsole() : session_(std::make_unique<Session>()) {}

WindowsConsole::~WindowsConsole() = default;

void WindowsConsole::presentScreen(const ScreenBuffer& screen) {
  session_->present(screen);
}

void WindowsConsole::gatherKeys(KeyQueue& keys) {
  session_->gather(keys);
}

DeviceSize WindowsConsole::measureDevice() {
  return session_->measure();
}

void WindowsConsole::waitForInput(std::chrono::milliseconds limit) {
  session_->waitForInput(limit);
}

Clock::time_point WindowsConsole::now() {
  return Clock::now();
}

void WindowsConsole::sleepUntil(Clock::time_point wakeTime) {
  session_->sleepUntil(wakeTime);
}

std::uint64_t WindowsConsole::clockSeed() {
  FILETIME time{};
  // Windows 7 has no precise clock; the tick's 15.6 ms steps and the process id are enough.
  GetSystemTimeAsFileTime(&time);
  const std::uint64_t ticks = (static_cast<std::uint64_t>(time.dwHighDateTime) << 32U) | time.dwLowDateTime;
  return clockSeedOf(ticks, GetCurrentProcessId());
}

}  // namespace zarnovik
