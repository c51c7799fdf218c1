#include "terminal/terminal_type.hpp"

// term.h defines every capability name as a macro, which is why it is kept to this file.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdint>

#include "console/printable_text.hpp"

namespace zarnovik {

namespace {

bool isPresent(const char* capability) {
  // tigetstr answers (char*)-1 for a name that is no string capability, and null for one
  // the type lacks.
  return capability != nullptr && capability != reinterpret_cast<const char*>(static_cast<std::intptr_t>(-1));
}

// tputs hands its characters over one at a time, with no room for a context.
std::string* collected = nullptr;

int collectCharacter(int c) {
  collected->push_back(static_cast<char>(c));
  return c;
}

}  // namespace

std::optional<std::string> findTerminalTypeProblem(const std::string& type) {
  if (type.empty()) return "TERM is not set; set it to your terminal's type (for example xterm-256color)";
  // TERM comes from outside: control characters in it must not reach the terminal the message
  // is read on, nor break the message's one line.
  const std::string quoted = "terminal type '" + showPrintable(type) + "'";
  int status = 0;
  if (setupterm(type.c_str(), STDOUT_FILENO, &status) != OK) {
    if (status == 0) {
      return quoted +
             " is not known to terminfo; set TERM to your terminal's type (for example xterm-256color)";
    }
    if (status < 0) return "no terminfo database was found to look up " + quoted;
    return quoted + " is a hardcopy terminal, which cannot show the game";
  }
  const bool canMoveCursor = isPresent(tigetstr("cup"));
  del_curterm(cur_term);
  if (!canMoveCursor) return quoted + " cannot move the cursor, which the game needs";
  return std::nullopt;
}

std::string findTerminalResetText() {
  std::string text;
  collected = &text;
  // The screen erased in plain colours before the main screen comes back, as on the usual
  // way out (CursesScreen::blankTerminal).
  for (const char* name : {"sgr0", "clear", "cnorm", "rmkx", "rmcup"}) {
    const char* capability = tigetstr(name);
    // tputs rather than the raw string, which may hold padding marks such as $<5>.
    if (isPresent(capability)) tputs(capability, 1, collectCharacter);
  }
  collected = nullptr;
  return text;
}

}  // namespace zarnovik
