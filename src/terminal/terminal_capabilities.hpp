// Everything the game needs from the terminal's terminfo entry, read once when the terminal
// console starts and kept as plain strings, already expanded where they take parameters, so
// that the frame writer and the emergency exit never ask terminfo again. Padding marks
// ($<5>) are stripped: the bytes are written as they are, not through tputs.
#pragma once

#include <string>
#include <vector>

#include "console/screen_buffer.hpp"
#include "terminal/terminal_colors.hpp"

namespace zarnovik {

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
  std::string cursorHome;            // home

  // The parameterised strings as templates (for tiparm), kept for whoever needs another value.
  std::string cursorAddressTemplate;    // cup
  std::string columnAddressTemplate;    // hpa
  std::string rowAddressTemplate;       // vpa
  std::string cursorRightTemplate;      // cuf
  std::string eraseCharactersTemplate;  // ech
  std::string foregroundTemplate;       // setaf
  std::string backgroundTemplate;       // setab

  // Expanded for every value the 80 x 25 screen can need; a vector is empty where the type
  // lacks the capability. Rows and columns count from 1.
  std::vector<std::string> cursorAddresses;  // cup, row-major, kRows x kColumns
  std::vector<std::string> columnAddresses;  // hpa, by column
  std::vector<std::string> rowAddresses;     // vpa, by row
  std::vector<std::string> cursorRights;     // cuf, by distance 1..kColumns
  std::vector<std::string> eraseCharacters;  // ech, by count 1..kColumns
  // setaf for each game colour (without the bold of the bright half on 8 colours, which is
  // startBold); empty strings on a terminal without colours.
  std::vector<std::string> foregrounds;
  std::string blackBackground;  // setab of black; empty without colours

  // Reads the type from terminfo. Throws TerminalUnavailable, with one sentence for the
  // player, when the type is empty (TERM not set), unknown to terminfo or cannot move the
  // cursor. No terminfo state is left behind.
  static TerminalCapabilities load(const std::string& type);

  // Takes the terminal into the game's modes: the alternate screen, the cursor hidden.
  [[nodiscard]] std::string enterText() const;
  // Undoes enterText whatever state the terminal is in: the game's picture erased in plain
  // attributes, the main screen back, the cursor shown.
  [[nodiscard]] std::string resetText() const;

  // Accessors for the expanded strings; an empty string where the type lacks the capability.
  [[nodiscard]] const std::string& moveTo(int row, int column) const;
  [[nodiscard]] const std::string& moveToColumn(int column) const;
  [[nodiscard]] const std::string& moveToRow(int row) const;
  [[nodiscard]] const std::string& moveRight(int distance) const;
  [[nodiscard]] const std::string& eraseRight(int count) const;
  [[nodiscard]] bool hasColors() const { return colorDepth != ColorDepth::None; }
};

}  // namespace zarnovik
