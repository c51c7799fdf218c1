// The terminal cannot be used: not a terminal, a type terminfo does not know, or one that
// cannot move the cursor. Thrown while the terminal console is being set up, before anything has
// been sent to the terminal; main prints it as the one line of the refusal.
#pragma once

#include <stdexcept>

namespace zarnovik {

class TerminalUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zarnovik
