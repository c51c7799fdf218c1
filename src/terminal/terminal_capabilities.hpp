// Everything the game needs from the terminal's terminfo entry, read once when the terminal
// console starts and kept as plain strings, so that the frame writer and the emergency exit
// never read terminfo again. Parameterised strings are expanded (tiparm) as the writer first
// asks for each value and kept: expanding all 2000 cursor addresses up front would take about
// half a millisecond of the start. Padding marks ($<5>) are stripped: the bytes are written as
// they are, not through tputs.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "console/screen_size.hpp"
#include "terminal/terminal_colors.hpp"

namespace zarnovik {

// A parameterised string's values for 1..count (or for each cell of the screen), each
// expanded on first use.
class Expansions {
 public:
  Expansions() = default;
  Expansions(std::string pattern, int count)
      : pattern_(std::move(pattern)),
        values_(static_cast<std::size_t>(count)),
        isExpanded_(static_cast<std::size_t>(count), false) {}
  [[nodiscard]] bool isPresent() const { return !pattern_.empty(); }
  [[nodiscard]] const std::string& pattern() const { return pattern_; }
  // The string at index (from 0) for the parameters; empty where the type lacks it or the
  // index is out of range.
  [[nodiscard]] const std::string& expand(std::size_t index, int first, int second = 0) const;

 private:
  std::string pattern_;
  mutable std::vector<std::string> values_;
  mutable std::vector<bool> isExpanded_;
};

// "terminal type 'name'", for the refusal lines: the name made printable, and only its
// first 40 bytes or so where it is longer.
std::string nameTerminalType(const std::string& type);

struct TerminalCapabilities {
  // The rows the cursor moves are expanded for: the screen's, which also covers a terminal
  // of 24 rows.
  static constexpr int kRows = kScreenRows;
  static constexpr int kColumns = kScreenColumns;

  std::string type;
  ColorDepth colorDepth = ColorDepth::None;
  // bce: erasing leaves the current background (black) rather than the terminal's default.
  bool erasesInBackground = false;
  // am without xenl: writing the last column moves the cursor to the next row at once, and
  // writing the bottom-right cell scrolls.
  bool wrapsAtOnce = false;

  // Plain strings, empty where the type lacks them.
  std::string enterAlternateScreen;  // smcup
  std::string leaveAlternateScreen;  // rmcup
  std::string hideCursor;            // civis
  std::string showCursor;            // cnorm
  std::string clearScreen;           // clear: home and erase
  std::string resetAttributes;       // sgr0
  std::string startBold;             // bold
  std::string eraseLineEnd;          // el
  std::string carriageReturn;        // cr
  std::string cursorDown;            // cud1
  std::string cursorLeft;            // cub1
  std::string cursorHome;            // home
  // A request the terminal answers only once it has taken in everything sent before it: the
  // identity request (u9, its answer's form in u8) or, where the type has only that, the
  // cursor's position (u7, u6). Empty where the type has neither; answerFinal is then 0.
  std::string answerRequest;
  char answerFinal = 0;  // the last byte of the answer

  // For every value the 80 x 25 screen can need, rows and columns from 1.
  Expansions cursorAddresses;      // cup, row-major, kRows x kColumns
  Expansions columnAddresses;      // hpa, by column
  Expansions rowAddresses;         // vpa, by row
  Expansions cursorRights;         // cuf, by distance 1..kColumns
  Expansions eraseCharacters;      // ech, by count 1..kColumns
  std::string foregroundTemplate;  // setaf
  std::string backgroundTemplate;  // setab
  // setaf for each game colour (without the bold of the bright half on 8 colours, which is
  // startBold); empty strings on a terminal without colours.
  std::vector<std::string> foregrounds;
  std::string blackBackground;  // setab of black; empty without colours

  // Reads the type from terminfo. Throws TerminalUnavailable, with one sentence for the
  // player, when the type is empty (TERM not set), unknown to terminfo or cannot move the
  // cursor. No terminfo state is left behind. Waits as long as terminfo's files take to
  // open: the console bounds that (call_deadline.hpp).
  static TerminalCapabilities load(const std::string& type);

  // Takes the terminal into the game's modes: the alternate screen, the cursor hidden.
  [[nodiscard]] std::string enterText() const;
  // Undoes enterText whatever state the terminal is in: the game's picture erased in plain
  // attributes, the main screen back, the cursor shown.
  [[nodiscard]] std::string resetText() const;
  // Blanks rows x width from the top left in the current pen and leaves the cursor home:
  // clear where the type has it, otherwise each row erased to its end (el) or written over
  // with spaces. Rows past those the cursor addresses reach are blanked only with el.
  [[nodiscard]] std::string blankText(int rows, int width) const;

  // The expanded strings, rows and columns from 1; an empty string where the type lacks the
  // capability or the value is outside the screen.
  [[nodiscard]] const std::string& moveTo(int row, int column) const;
  [[nodiscard]] const std::string& moveToColumn(int column) const;
  [[nodiscard]] const std::string& moveToRow(int row) const;
  [[nodiscard]] const std::string& moveRight(int distance) const;
  [[nodiscard]] const std::string& eraseRight(int count) const;
  [[nodiscard]] bool hasColors() const { return colorDepth != ColorDepth::None; }
};

}  // namespace zarnovik
