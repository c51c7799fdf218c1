#include "console/terminal_console.hpp"

#include <curses.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <string>
#include <thread>

#include "console/color_map.hpp"

namespace zarnovik {

namespace {

constexpr int kShortEscapeDelayMs = 25;

// UTF-8 text of one character, so that a non-ASCII key is one key text.
std::string encodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string extendedKey(char code) { return std::string{'\0', code}; }

// Key codes in the style of a PC keyboard's scan codes, for the keys players press most.
std::string namedKey(int code) {
  switch (code) {
    case KEY_UP: return extendedKey('H');
    case KEY_DOWN: return extendedKey('P');
    case KEY_LEFT: return extendedKey('K');
    case KEY_RIGHT: return extendedKey('M');
    case KEY_HOME: return extendedKey('G');
    case KEY_END: return extendedKey('O');
    case KEY_PPAGE: return extendedKey('I');
    case KEY_NPAGE: return extendedKey('Q');
    case KEY_IC: return extendedKey('R');
    case KEY_DC: return extendedKey('S');
    default: break;
  }
  if (code >= KEY_F(1) && code <= KEY_F(10)) return extendedKey(static_cast<char>(59 + code - KEY_F(1)));
  return extendedKey(static_cast<char>(code & 0x7F));
}

}  // namespace

struct TerminalConsole::Session {
  SCREEN* screen = nullptr;
};

TerminalConsole::TerminalConsole() : session_(new Session) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    delete session_;
    throw TerminalUnavailable("an interactive terminal is needed to play");
  }
  std::setlocale(LC_ALL, "");
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    delete session_;
    throw TerminalUnavailable("TERM is not set; set it to your terminal's type (for example xterm-256color)");
  }
  session_->screen = newterm(nullptr, stdout, stdin);
  if (session_->screen == nullptr) {
    delete session_;
    throw TerminalUnavailable(std::string("terminal type '") + type + "' is not known to terminfo");
  }
  set_term(session_->screen);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kShortEscapeDelayMs);
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  curs_set(0);
  setUpColors();
}

TerminalConsole::~TerminalConsole() {
  endwin();
  delscreen(session_->screen);
  delete session_;
}

void TerminalConsole::setUpColors() {
  if (!has_colors()) return;
  start_color();
  terminalColors_ = COLORS;
  for (short index = 0; index < 16; ++index) {
    const TerminalColor color = mapColor(index, terminalColors_);
    if (color.cursesColor >= 0) init_pair(static_cast<short>(index + 1), color.cursesColor, COLOR_BLACK);
  }
}

void TerminalConsole::paintAll(const ScreenBuffer& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      const TerminalColor color = mapColor(cell.foreground, terminalColors_);
      attr_t attributes = color.bold ? A_BOLD : A_NORMAL;
      const short pair = color.cursesColor >= 0 ? static_cast<short>(cell.foreground + 1) : 0;
      const wchar_t text[2] = {static_cast<wchar_t>(static_cast<unsigned char>(cell.character)), L'\0'};
      cchar_t glyph;
      setcchar(&glyph, text, attributes, pair, nullptr);
      mvadd_wch(row - 1, column - 1, &glyph);
    }
  }
}

void TerminalConsole::presentScreen(const ScreenBuffer& screen) {
  if (presentedOnce_ && screen.revision() == presentedRevision_) return;
  paintAll(screen);
  refresh();
  presentedRevision_ = screen.revision();
  presentedOnce_ = true;
}

void TerminalConsole::gatherKeys(KeyQueue& keys) {
  wint_t input = 0;
  while (true) {
    const int kind = get_wch(&input);
    if (kind == ERR) return;
    if (kind == KEY_CODE_YES) {
      keys.push(namedKey(static_cast<int>(input)));
      continue;
    }
    if (input == 27) {
      // Esc alone, or the start of a sequence that terminfo did not turn into a key code.
      wint_t next = 0;
      if (get_wch(&next) == ERR) {
        keys.push("\x1b");
      } else if (next == '[' || next == 'O') {
        wint_t last = next;
        while (get_wch(&last) != ERR && !(last >= 0x40 && last <= 0x7E)) {
        }
        keys.push(extendedKey(static_cast<char>(last & 0x7F)));
      } else {
        keys.push(extendedKey(static_cast<char>(next & 0x7F)));
      }
      continue;
    }
    keys.push(encodeUtf8(static_cast<char32_t>(input)));
  }
}

Clock::time_point TerminalConsole::now() { return Clock::now(); }

void TerminalConsole::sleepUntil(Clock::time_point wakeTime) { std::this_thread::sleep_until(wakeTime); }

std::uint64_t TerminalConsole::clockSeed() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count()) ^
         (static_cast<std::uint64_t>(getpid()) << 40U);
}

}  // namespace zarnovik
