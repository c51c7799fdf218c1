// GoogleTest's Notification for mingw's win32 thread model, which has no std::mutex for
// GoogleTest's own: a flag waited on. Force-included wherever the Windows build compiles
// GoogleTest (cmake/windows.cmake). Only GoogleTest's tests of its own threads use it.
#pragma once

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { notified_.store(true, std::memory_order_release); }
  void WaitForNotification() const {
    while (!notified_.load(std::memory_order_acquire)) {
    }
  }

 private:
  std::atomic<bool> notified_{false};
};

}  // namespace testing::internal
