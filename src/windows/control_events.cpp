#include "windows/control_events.hpp"

#include <atomic>
#include <stdexcept>

#include "console/program_end.hpp"

namespace zarnovik {

namespace {

// Windows gives a handler about five seconds after a close before it ends the process.
constexpr DWORD kGiveBackWaitMs = 4000;

// The handler's notes, which a console handler can reach only as globals.
std::atomic<int> pendingStatus{0};
HANDLE arrival = nullptr;
HANDLE givenBack = nullptr;

}  // namespace

BOOL WINAPI ControlEvents::handle(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: {
      int none = 0;
      pendingStatus.compare_exchange_strong(none, kInterruptStatus);
      SetEvent(arrival);
      return TRUE;
    }
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: {
      int none = 0;
      pendingStatus.compare_exchange_strong(none, kHangUpStatus);
      SetEvent(arrival);
      WaitForSingleObject(givenBack, kGiveBackWaitMs);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

ControlEvents::ControlEvents() {
  if (arrival == nullptr) arrival = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (givenBack == nullptr) givenBack = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Ctrl+C may come ignored from whoever started the game: a launcher that ignores it passes
  // that on, and a new process group starts with it ignored. The game takes it back.
  SetConsoleCtrlHandler(nullptr, FALSE);
  if (arrival == nullptr || givenBack == nullptr || SetConsoleCtrlHandler(handle, TRUE) == FALSE) {
    throw std::runtime_error("the console's control events cannot be handled");
  }
  ResetEvent(givenBack);
}

ControlEvents::~ControlEvents() {
  SetEvent(givenBack);
}

std::optional<int> ControlEvents::takeEnding() {
  const int status = pendingStatus.exchange(0);
  if (status == 0) return std::nullopt;
  ResetEvent(arrival);
  return status;
}

HANDLE ControlEvents::arrivalEvent() {
  return arrival;
}

}  // namespace zarnovik
