// One run of the program on any backend: the console made, one game state, the program flow,
// and every way out of it turned into an exit status. Each backend's main makes its console
// through this and adds only what is its own.
#pragma once

#include <functional>
#include <memory>

#include "console/console.hpp"
#include "console/text_streams.hpp"

namespace zarnovik {

// Makes the console (which may refuse by throwing a std::exception: no terminal, say) and
// plays until the program ends. Returns ProgramEnd's status, or 1 after writing one line,
// "zarnovik: " and the reason, to the streams' stderr when the console could not be made,
// memory ran out or anything else went wrong. The console is destroyed, and the device given
// back, before that line is written. Exceptions of other kinds pass through to the caller.
int runProgram(const std::function<std::unique_ptr<Console>()>& makeConsole, TextStreams& streams);
// The same with that line on stderr as it is.
int runProgram(const std::function<std::unique_ptr<Console>()>& makeConsole);

}  // namespace zarnovik
