#include "windows/frame_timer.hpp"

#include <timeapi.h>

#include <array>
#include <chrono>
#include <stdexcept>

namespace zarnovik {

namespace {

// Not in every SDK's headers yet.
constexpr DWORD kHighResolutionTimer = 0x00000002;
constexpr UINT kShortTickMs = 1;

}  // namespace

FrameTimer::FrameTimer() {
  timer_ = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
  if (timer_ != nullptr) return;
  timer_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
  if (timer_ == nullptr) throw std::runtime_error("no timer for the frames");
  tickShortened_ = timeBeginPeriod(kShortTickMs) == TIMERR_NOERROR;
}

FrameTimer::~FrameTimer() {
  if (tickShortened_) timeEndPeriod(kShortTickMs);
  CloseHandle(timer_);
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
