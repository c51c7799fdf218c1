// The console's control events: Ctrl+C and Ctrl+Break end the game as Ctrl+C does in the
// terminal (status 130); closing the window, logging off and shutting down end it as a hang-up
// does (129). The handler runs on a thread of its own and only notes the event: the Windows
// console looks at the note at its safe points and ends the game there, so every destructor
// runs and the console is given back. Windows ends the process once the handler returns from
// a close, logoff or shutdown, so the handler waits (a few seconds at most) until the console
// has been given back.
#pragma once

#include <windows.h>

#include <optional>

namespace zarnovik {

class ControlEvents {
 public:
  // Installs the handler. There is one console per process, and so one of these at a time.
  ControlEvents();
  // Tells a waiting handler that the console is given back. The handler stays installed: an
  // event on the way out must not end the process before it is done.
  ~ControlEvents();
  ControlEvents(const ControlEvents&) = delete;
  ControlEvents& operator=(const ControlEvents&) = delete;
  ControlEvents(ControlEvents&&) = delete;
  ControlEvents& operator=(ControlEvents&&) = delete;

  // The exit status of an event that has come, if one has. Never waits.
  [[nodiscard]] static std::optional<int> takeEnding();
  // Signalled when an event has come, so that a wait can end at once.
  [[nodiscard]] static HANDLE arrivalEvent();
  // The handler the constructor registers, as Windows calls it on a thread of its own: the
  // tests call it so too, with events a console under test cannot send.
  static BOOL WINAPI handle(DWORD type);
};

}  // namespace zarnovik
