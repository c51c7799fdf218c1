// A terminal emulator (libvterm) behind one small interface: bytes in, the cells a player
// would see out, with the keyboard the emulator encodes and the properties a program sets
// (cursor shown, alternate screen, window title). The end-to-end session, the frame writer's
// replay test and the traffic bench all read a terminal through this, so that how we read
// libvterm, and what we mend in how it reads, is written once.
#pragma once

#include <vterm.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "driver/rgb.hpp"

namespace zarnovik::driver {

struct ScreenCell {
  static constexpr int kDefaultColor = -1;
  static constexpr int kDirectColor = -2;

  char32_t character = U' ';       // an empty cell reads as a blank
  int foreground = kDefaultColor;  // palette index 0-255, or one of the two constants
  Rgb rgb;                         // the foreground as the emulator's palette paints it
  bool bold = false;
  bool hasDefaultBackground = true;
  bool isBackgroundBlack = false;  // set to black, not left at the terminal's default
};

class EmulatedScreen {
 public:
  // What the emulator sends back to the program: the keys pressed, and its answers to queries.
  using ReplyHandler = std::function<void(std::string_view)>;

  EmulatedScreen(int rows, int columns, ReplyHandler replies = {});
  ~EmulatedScreen();
  EmulatedScreen(const EmulatedScreen&) = delete;
  EmulatedScreen& operator=(const EmulatedScreen&) = delete;
  EmulatedScreen(EmulatedScreen&&) = delete;
  EmulatedScreen& operator=(EmulatedScreen&&) = delete;

  // Bytes as the program wrote them, in any pieces.
  void write(std::string_view bytes);
  // A key or a character as the emulator encodes it in its current modes (cursor keys and
  // keypad in application mode once the program asked for it; Alt as an Esc prefix).
  void pressKey(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
  void typeCharacter(char32_t character, VTermModifier modifiers = VTERM_MOD_NONE);
  void resize(int rows, int columns);

  // Rows and columns counted from 1.
  [[nodiscard]] ScreenCell cell(int row, int column) const;
  [[nodiscard]] std::string rowText(int row) const;  // UTF-8, trailing blanks kept
  [[nodiscard]] std::string screenDump() const;      // every row numbered, for failure messages
  [[nodiscard]] int rows() const;
  [[nodiscard]] int columns() const;
  // Where the cursor stands (row, column).
  [[nodiscard]] std::pair<int, int> cursorPosition() const;
  // Whether what is written next comes out bold.
  [[nodiscard]] bool isPenBold() const;
  [[nodiscard]] bool cursorVisible() const { return cursorVisible_; }
  [[nodiscard]] bool alternateScreen() const { return alternateScreen_; }
  [[nodiscard]] bool everUsedAlternateScreen() const { return everUsedAlternateScreen_; }
  // The window title the program set last (OSC 0 or 2).
  [[nodiscard]] const std::string& windowTitle() const { return windowTitle_; }

 private:
  static void forwardReply(const char* bytes, std::size_t length, void* user);
  static int noteProperty(VTermProp property, VTermValue* value, void* user);

  VTerm* terminal_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  ReplyHandler replies_;
  // The tail of the last write that may be the start of a colour sequence still to be mended.
  std::string heldBack_;
  bool cursorVisible_ = true;
  bool alternateScreen_ = false;
  bool everUsedAlternateScreen_ = false;
  std::string windowTitle_;
};

}  // namespace zarnovik::driver
