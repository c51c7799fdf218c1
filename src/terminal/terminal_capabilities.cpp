#include "terminal/terminal_capabilities.hpp"

// term.h defines every capability name as a macro (lines, columns, bell, ...), which is why it
// is kept to this file. curses.h only for its OK and ERR: nothing of curses itself is used.
#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstdint>

#include "console/printable_text.hpp"
#include "terminal/parameter_pattern.hpp"
#include "terminal/terminal_unavailable.hpp"

namespace zarnovik {

namespace {

// Padding marks ($<5>, $<2*/>) ask tputs for a delay; they are not bytes for the line.
std::string stripPadding(const char* text) {
  std::string out;
  for (const char* at = text; *at != '\0'; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      const char* end = at + 2;
      while (*end != '\0' && *end != '>') ++end;
      if (*end == '>') {
        at = end;
        continue;
      }
    }
    out.push_back(*at);
  }
  return out;
}

std::string stringCapability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr answers (char*)-1 for a name that is no string capability, and null for one the
  // type lacks.
  if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1) return {};
  return value;
}

// A parameterised string, or nothing where it cannot be expanded with parameterCount numbers:
// a string parameter (which would crash tiparm), or a pattern tiparm rejects. The game then
// does without it, as where the type lacks it.
std::string parameterisedCapability(const char* name, int parameterCount) {
  std::string pattern = stringCapability(name);
  if (!expandsWithNumbers(pattern, parameterCount)) return {};
  if (!pattern.empty() && tiparm(pattern.c_str(), 1, 1) == nullptr) return {};
  return pattern;
}

std::string expand(const std::string& pattern, int first) {
  if (pattern.empty()) return {};
  const char* text = tiparm(pattern.c_str(), first);
  return text == nullptr ? std::string() : stripPadding(text);
}

// ncurses looks up no name longer than this (its MAX_NAME_SIZE), and answers as if there were
// no database at all.
constexpr std::size_t kLongestTerminfoName = 512;

void openEntry(const std::string& type) {
  if (type.empty()) {
    throw TerminalUnavailable("TERM is not set; set it to your terminal's type (for example xterm-256color)");
  }
  const std::string quoted = nameTerminalType(type);
  int status = 0;
  // No file descriptor: the table is about the type, not about the terminal's size.
  if (setupterm(type.c_str(), -1, &status) == OK) return;
  if (status == 0 || (status < 0 && type.size() > kLongestTerminfoName)) {
    throw TerminalUnavailable(quoted +
                              " is not known to terminfo; set TERM to your terminal's type (for example "
                              "xterm-256color)");
  }
  if (status < 0) throw TerminalUnavailable("no terminfo database was found to look up " + quoted);
  throw TerminalUnavailable(quoted + " is a hardcopy terminal, which cannot show the game");
}

// A request with the form of its answer, as the type spells them: an escape sequence short
// enough to be a request, and an answer that ends in a control sequence's final byte.
bool readRequest(const char* request, const char* answer, TerminalCapabilities& caps) {
  constexpr std::size_t kLongestRequest = 16;
  const std::string text = stripPadding(stringCapability(request).c_str());
  const std::string form = stringCapability(answer);
  if (text.empty() || text.size() > kLongestRequest || text.front() != '\x1b' || form.empty()) return false;
  const char final = form.back();
  if (final < 0x40 || final > 0x7E) return false;
  caps.answerRequest = text;
  caps.answerFinal = final;
  return true;
}

void readEntry(TerminalCapabilities& caps) {
  caps.enterAlternateScreen = stripPadding(stringCapability("smcup").c_str());
  caps.leaveAlternateScreen = stripPadding(stringCapability("rmcup").c_str());
  caps.hideCursor = stripPadding(stringCapability("civis").c_str());
  caps.showCursor = stripPadding(stringCapability("cnorm").c_str());
  caps.clearScreen = stripPadding(stringCapability("clear").c_str());
  caps.resetAttributes = stripPadding(stringCapability("sgr0").c_str());
  caps.startBold = stripPadding(stringCapability("bold").c_str());
  caps.eraseLineEnd = stripPadding(stringCapability("el").c_str());
  caps.carriageReturn = stripPadding(stringCapability("cr").c_str());
  caps.cursorDown = stripPadding(stringCapability("cud1").c_str());
  caps.cursorLeft = stripPadding(stringCapability("cub1").c_str());
  caps.cursorHome = stripPadding(stringCapability("home").c_str());
  if (!readRequest("u9", "u8", caps)) readRequest("u7", "u6", caps);
  using Caps = TerminalCapabilities;
  caps.cursorAddresses = Expansions(parameterisedCapability("cup", 2), Caps::kRows * Caps::kColumns);
  caps.columnAddresses = Expansions(parameterisedCapability("hpa", 1), Caps::kColumns);
  caps.rowAddresses = Expansions(parameterisedCapability("vpa", 1), Caps::kRows);
  caps.cursorRights = Expansions(parameterisedCapability("cuf", 1), Caps::kColumns);
  caps.eraseCharacters = Expansions(parameterisedCapability("ech", 1), Caps::kColumns);
  caps.foregroundTemplate = parameterisedCapability("setaf", 1);
  caps.backgroundTemplate = parameterisedCapability("setab", 1);
  caps.erasesInBackground = tigetflag("bce") > 0;
  caps.wrapsAtOnce = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  // Without setaf and setab there is no way to give the cells their colours.
  const bool canColor = !caps.foregroundTemplate.empty() && !caps.backgroundTemplate.empty();
  caps.colorDepth = canColor ? findColorDepth(tigetnum("colors"), tigetflag("RGB") > 0) : ColorDepth::None;
}

void expandColors(TerminalCapabilities& caps) {
  caps.foregrounds.assign(16, std::string());
  if (!caps.hasColors()) return;
  for (int index = 0; index < 16; ++index) {
    caps.foregrounds[static_cast<std::size_t>(index)] =
        expand(caps.foregroundTemplate, mapColor(index, caps.colorDepth).value);
  }
  caps.blackBackground = expand(caps.backgroundTemplate, mapColor(0, caps.colorDepth).value);
}

}  // namespace

std::string nameTerminalType(const std::string& type) {
  // TERM comes from outside: control characters in it must not reach the terminal the message
  // is read on, nor break the message's one line, and a name of any length must not make the
  // line a page. The prefix is cut at a character's start, so that no character shows broken.
  constexpr std::size_t kLongestShown = 40;
  if (type.size() <= kLongestShown) return "terminal type '" + showPrintable(type) + "'";
  std::size_t end = kLongestShown;
  while (end > 0 && (static_cast<unsigned char>(type[end]) & 0xC0U) == 0x80U) --end;
  return "terminal type '" + showPrintable(std::string_view(type).substr(0, end)) + "...'";
}

TerminalCapabilities TerminalCapabilities::load(const std::string& type) {
  // Whatever terminal terminfo was set up for before is put back, so that nothing of the
  // lookup remains.
  TERMINAL* const previous = cur_term;
  openEntry(type);
  const auto closeEntry = [previous] {
    del_curterm(cur_term);
    set_curterm(previous);
  };
  TerminalCapabilities caps;
  caps.type = type;
  readEntry(caps);
  if (!caps.cursorAddresses.isPresent()) {
    closeEntry();
    throw TerminalUnavailable(nameTerminalType(type) + " cannot move the cursor, which the game needs");
  }
  expandColors(caps);
  closeEntry();
  return caps;
}

std::string TerminalCapabilities::enterText() const {
  return enterAlternateScreen + hideCursor;
}

std::string TerminalCapabilities::resetText() const {
  // Plain attributes first, so that the erase leaves the terminal's own background. The text
  // must fit the emergency exit's buffer whole: a blank that a crafted entry makes huge is
  // left out rather than cutting off the modes after it.
  constexpr std::size_t kLongestBlank = 1024;
  std::string blank = blankText(kRows, kColumns);
  if (blank.size() > kLongestBlank) blank.clear();
  return resetAttributes + blank + leaveAlternateScreen + showCursor;
}

std::string TerminalCapabilities::blankText(int rows, int width) const {
  if (!clearScreen.empty()) return clearScreen;
  const bool erasesLines = !eraseLineEnd.empty();
  std::string text;
  for (int row = 1; row <= rows; ++row) {
    // Below the addressed rows, one row down from the row above, whose column 1 the cursor is
    // still in: el does not move it.
    const std::string& move = row <= kRows ? moveTo(row, 1) : cursorDown;
    if (move.empty() || (row > kRows && !erasesLines)) break;
    text += move;
    if (erasesLines) {
      text += eraseLineEnd;
    } else {
      // Where writing the bottom-right cell scrolls the screen, that one cell stays.
      const int spaces = row == rows && wrapsAtOnce ? width - 1 : width;
      text.append(static_cast<std::size_t>(std::max(spaces, 0)), ' ');
    }
  }
  text += cursorHome.empty() ? moveTo(1, 1) : cursorHome;
  return text;
}

const std::string& Expansions::expand(std::size_t index, int first, int second) const {
  static const std::string kNone;
  if (pattern_.empty() || index >= values_.size()) return kNone;
  if (!isExpanded_[index]) {
    // tiparm needs no terminal set up: the pattern carries everything.
    const char* text = tiparm(pattern_.c_str(), first, second);
    values_[index] = text == nullptr ? std::string() : stripPadding(text);
    isExpanded_[index] = true;
  }
  return values_[index];
}

namespace {

// The index of a value counted from 1 up to most, or an index out of range.
std::size_t indexOf(int value, int most) {
  return value < 1 || value > most ? static_cast<std::size_t>(most) : static_cast<std::size_t>(value - 1);
}

}  // namespace

const std::string& TerminalCapabilities::moveTo(int row, int column) const {
  const bool isOnScreen = row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
  const std::size_t index = isOnScreen ? static_cast<std::size_t>((row - 1) * kColumns + column - 1)
                                       : static_cast<std::size_t>(kRows * kColumns);
  return cursorAddresses.expand(index, row - 1, column - 1);
}

const std::string& TerminalCapabilities::moveToColumn(int column) const {
  return columnAddresses.expand(indexOf(column, kColumns), column - 1);
}

const std::string& TerminalCapabilities::moveToRow(int row) const {
  return rowAddresses.expand(indexOf(row, kRows), row - 1);
}

const std::string& TerminalCapabilities::moveRight(int distance) const {
  return cursorRights.expand(indexOf(distance, kColumns), distance);
}

const std::string& TerminalCapabilities::eraseRight(int count) const {
  return eraseCharacters.expand(indexOf(count, kColumns), count);
}

}  // namespace zarnovik
