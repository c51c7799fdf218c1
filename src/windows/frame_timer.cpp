#include "windows/frame_timer.hpp"

#include <timeapi.h>

#include <array>
#include <chrono>
#include <stdexcept>
#include <string>

namespace zarnovik {

namespace {

// Not in every SDK's headers yet.
constexpr DWORD kHighResolutionTimer = 0x00000002;
constexpr UINT kShortTickMs = 1;

using TickPeriodCall = MMRESULT(WINAPI*)(UINT);

// winmm.dll from the system folder by its full path. It is no KnownDLL: named alone, as a
// static import is, it would be looked for beside the exe first, where anyone who can put a
// file in the player's Downloads folder could plant one.
HMODULE loadSystemWinmm() {
  std::wstring path(MAX_PATH, L'\0');
  const UINT length = GetSystemDirectoryW(path.data(), MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  path.resize(length);
  path += L"\\winmm.dll";
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

TickPeriodCall tickPeriodCall(HMODULE winmm, const char* name) {
  // Through void (*)(), which any function pointer converts from and to without a warning.
  return reinterpret_cast<TickPeriodCall>(reinterpret_cast<void (*)()>(GetProcAddress(winmm, name)));
}

}  // namespace

FrameTimer::FrameTimer() {
  timer_ = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
  if (timer_ != nullptr) return;
  timer_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
  if (timer_ == nullptr) throw std::runtime_error("no timer for the frames");
  shortenTick();
}

FrameTimer::~FrameTimer() {
  if (winmm_ != nullptr) {
    if (const TickPeriodCall endPeriod = tickPeriodCall(winmm_, "timeEndPeriod")) endPeriod(kShortTickMs);
    FreeLibrary(winmm_);
  }
  CloseHandle(timer_);
}

// Without it the frames come at the tick's 15.6 ms steps: the game runs, only less evenly.
void FrameTimer::shortenTick() {
  HMODULE winmm = loadSystemWinmm();
  if (winmm == nullptr) return;
  const TickPeriodCall beginPeriod = tickPeriodCall(winmm, "timeBeginPeriod");
  if (beginPeriod == nullptr || beginPeriod(kShortTickMs) != TIMERR_NOERROR) {
    FreeLibrary(winmm);
    return;
  }
  winmm_ = winmm;
}

void FrameTimer::waitUntil(Clock::time_point wakeTime, HANDLE wake) {
  const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(wakeTime - Clock::now());
  if (left.count() <= 0) return;
  // Relative due times are negative, in units of 100 ns.
  LARGE_INTEGER due{};
  due.QuadPart = -(left.count() / 100);
  if (SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE) == FALSE) {
    Sleep(static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
    return;
  }
  const std::array<HANDLE, 2> handles{timer_, wake};
  WaitForMultipleObjects(wake == nullptr ? 1 : 2, handles.data(), FALSE, INFINITE);
}

}  // namespace zarnovik
