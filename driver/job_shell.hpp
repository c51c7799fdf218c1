// The tiny shell a terminal session starts its program under: a session leader on the
// pseudo-terminal that runs the program as a job in its own foreground process group, as a
// login shell would, and reports the job's life (started, stopped, continued, ended) down a
// pipe. Ctrl+C, Ctrl+Z and window-size changes then reach the program as in a real terminal.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zarnovik::driver {

// What the shell tells the session about its job, one record at a time.
struct JobReport {
  enum Kind : std::int32_t { Started = 1, Stopped = 2, Continued = 3, Ended = 4 };
  std::int32_t kind = 0;
  std::int32_t value = 0;  // the job's id, the stop signal, or the raw wait status
};

// Everything the forked children need, prepared before the fork: after it only
// async-signal-safe calls are made.
struct LaunchPlan {
  int slaveFd = -1;
  int reportFd = -1;
  std::array<int, 3> streams{-1, -1, -1};  // what becomes the job's fds 0, 1 and 2
  std::vector<int> closeInShell;           // fds only the job needs
  bool forwardHangUp = true;
  const char* program = nullptr;
  char* const* arguments = nullptr;
  char* const* environment = nullptr;
};

// The shell's whole life, in the child just forked; it never returns.
[[noreturn]] void runShell(const LaunchPlan& plan);

// A child that finds fd 0, 1 or 2 closed would get the pseudo-terminal there and mix it up;
// called before the pseudo-terminal is opened.
void keepStandardStreamsOpen();

}  // namespace zarnovik::driver
