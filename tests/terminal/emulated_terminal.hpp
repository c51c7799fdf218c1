// A terminal emulator (libvterm) to feed the frame writer's bytes into and read the cells back
// as a player would see them: the character, the colour it shows in and the background.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace zarnovik {

struct EmulatedCell {
  char32_t character = U' ';
  bool hasDefaultForeground = true;
  int paletteIndex = -1;  // the foreground's palette number; -1 when it is not one
  std::uint32_t rgb = 0;  // the foreground as the emulator paints it
  bool isBold = false;
  bool isBackgroundBlack = false;  // set to black, not the terminal's default
  bool hasDefaultBackground = true;
};

class EmulatedTerminal {
 public:
  EmulatedTerminal(int rows, int columns);
  ~EmulatedTerminal();
  EmulatedTerminal(const EmulatedTerminal&) = delete;
  EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;
  EmulatedTerminal(EmulatedTerminal&&) = delete;
  EmulatedTerminal& operator=(EmulatedTerminal&&) = delete;

  void write(std::string_view bytes);
  // Rows and columns from 1.
  [[nodiscard]] EmulatedCell cell(int row, int column) const;
  // Non-ASCII characters as '?'.
  [[nodiscard]] std::string rowText(int row) const;
  [[nodiscard]] std::string dump() const;
  // Where the cursor stands, rows and columns from 1.
  [[nodiscard]] int cursorRow() const;
  [[nodiscard]] int cursorColumn() const;

 private:
  VTerm* terminal_;
  VTermScreen* screen_;
  int rows_;
  int columns_;
};

}  // namespace zarnovik
