// The console's control handler as Windows calls it, on a thread of its own, with each event,
// also those a console under test cannot send (Ctrl+Break, closing the window, logging off,
// shutting down): the status the game then ends with, and for the three after which Windows
// ends the process as soon as the handler returns, a handler that returns only once the
// console has been given back (the ControlEvents destroyed, which the Windows console does
// last).
#include "windows/control_events.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "console/program_end.hpp"

namespace zarnovik {
namespace {

// Long enough for a handler that does not wait to have returned; far below the handler's own
// limit of a few seconds.
constexpr DWORD kReturnPatienceMs = 1000;
// How long a handler that waits for the console is watched not returning: a handler that did
// not wait would have returned well before.
constexpr DWORD kWaitingWatchMs = 250;

struct EventCase {
  const char* name;
  DWORD type;
  int status;
  bool waitsForGiveBack;
};

const EventCase kEvents[] = {
    {"Ctrl+C", CTRL_C_EVENT, kInterruptStatus, false},
    {"Ctrl+Break", CTRL_BREAK_EVENT, kInterruptStatus, false},
    {"closing the window", CTRL_CLOSE_EVENT, kHangUpStatus, true},
    {"logging off", CTRL_LOGOFF_EVENT, kHangUpStatus, true},
    {"shutting down", CTRL_SHUTDOWN_EVENT, kHangUpStatus, true},
};

// The thread Windows would call the handler on.
struct HandlerCall {
  DWORD type = 0;
  std::atomic<BOOL> answer{FALSE};

  static DWORD WINAPI run(void* self) {
    auto* call = static_cast<HandlerCall*>(self);
    call->answer = ControlEvents::handle(call->type);
    return 0;
  }
};

TEST(ControlEventsTest, EachEventEndsTheGameWithItsStatusAndTheLastThreeWaitForTheConsole) {
  for (const EventCase& event : kEvents) {
    SCOPED_TRACE(event.name);
    std::optional<ControlEvents> events;
    events.emplace();
    HandlerCall call;
    call.type = event.type;
    const HANDLE thread = CreateThread(nullptr, 0, HandlerCall::run, &call, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The note wakes a wait at once and gives the status.
    EXPECT_EQ(WaitForSingleObject(ControlEvents::arrivalEvent(), kReturnPatienceMs), WAIT_OBJECT_0);
    EXPECT_EQ(ControlEvents::takeEnding(), std::optional<int>(event.status));
    const bool returnedWhilePlaying =
        WaitForSingleObject(thread, event.waitsForGiveBack ? kWaitingWatchMs : kReturnPatienceMs) ==
        WAIT_OBJECT_0;
    EXPECT_EQ(returnedWhilePlaying, !event.waitsForGiveBack)
        << (event.waitsForGiveBack ? "the handler returned before the console was given back"
                                   : "the handler waited");
    events.reset();
    EXPECT_EQ(WaitForSingleObject(thread, kReturnPatienceMs), WAIT_OBJECT_0)
        << "the handler did not return once the console was given back";
    EXPECT_EQ(call.answer.load(), TRUE) << "the event went on to the next handler";
    CloseHandle(thread);
  }
}

}  // namespace
}  // namespace zarnovik
