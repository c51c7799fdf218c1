// The frame writer's bytes replayed into a terminal emulator: for many random pairs of frames
// and every terminal kind, the first frame painted from an unknown terminal (with another
// program's picture and attributes left on it) and the second painted over the first must
// show exactly those frames, characters and colours, on 25 rows and on 24.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "console/screen_buffer.hpp"
#include "driver/emulated_screen.hpp"
#include "driver/terminal_kinds.hpp"
#include "terminal/frame_writer.hpp"
#include "terminal/terminal_capabilities.hpp"

namespace zarnovik {
namespace {

using driver::EmulatedScreen;
using driver::kTerminalKinds;
using driver::ScreenCell;
using driver::TerminalKind;

constexpr unsigned kSeed = 20261224;
constexpr int kPairsPerKind = 150;

void putCell(ScreenBuffer& frame, int row, int column, char character, int color) {
  frame.locate(row, column);
  frame.setColor(color);
  frame.printLine(std::string(1, character));
}

void putText(ScreenBuffer& frame, int row, int column, std::string_view text, int color) {
  frame.locate(row, column);
  frame.setColor(color);
  frame.printLine(text);
}

class FrameMaker {
 public:
  explicit FrameMaker(unsigned seed) : random_(seed) {}

  // A screen with the look of play: mostly blank, walls and pieces in a few colours.
  ScreenBuffer makeFrame() {
    ScreenBuffer frame;
    const int density = pick(0, 60);
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        if (pick(0, 99) < density) putCell(frame, row, column, glyph(), color());
      }
    }
    return frame;
  }

  // The frame after a turn: a few cells, runs of one colour, runs blanked, whole rows.
  ScreenBuffer change(ScreenBuffer frame) {
    const int changes = pick(0, 3) == 0 ? pick(0, 2) : pick(1, 40);
    for (int change = 0; change < changes; ++change) {
      const int row = pick(1, kScreenRows);
      const int column = pick(1, kScreenColumns);
      const int length = pick(0, 2) == 0 ? 1 : pick(1, kScreenColumns - column + 1);
      const int runColor = color();
      const int kind = pick(0, 4);
      for (int c = column; c < column + length; ++c) {
        if (kind == 0) {
          putCell(frame, row, c, ' ', color());
        } else if (kind == 1) {
          putCell(frame, row, c, glyph(), runColor);
        } else if (kind == 2) {
          // Same character, another colour: only the colour changes.
          putCell(frame, row, c, frame.cell(row, c).character, color());
        } else {
          putCell(frame, row, c, pick(0, 1) == 0 ? ' ' : glyph(), color());
        }
      }
    }
    return frame;
  }

  // Whatever another program left: text in odd attributes, and the attributes still on.
  std::string makeLeftovers() {
    std::string text = "\x1b[1;7;4;35;44m";
    for (int line = 0; line < 5; ++line) {
      text += "\x1b[" + std::to_string(pick(1, 24)) + ";" + std::to_string(pick(1, 70)) + "Hleft over";
    }
    return text + "\x1b[" + std::to_string(pick(1, 24)) + ";" + std::to_string(pick(1, 80)) + "H";
  }

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  char glyph() {
    static constexpr std::string_view kGlyphs = "#+@Q*=-|:.ABZaz09";
    return kGlyphs[static_cast<std::size_t>(pick(0, static_cast<int>(kGlyphs.size()) - 1))];
  }
  int color() { return pick(0, 15); }

  std::mt19937 random_;
};

// Compares what the emulator shows with the frame; an empty string when they agree.
std::string findDifference(const EmulatedScreen& terminal, const ScreenBuffer& frame, int terminalRows,
                           const TerminalCapabilities& caps) {
  for (int row = 1; row <= kScreenRows; ++row) {
    const auto shownRow = deviceRowOf(row, terminalRows);
    if (!shownRow) continue;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& wanted = frame.cell(row, column);
      const ScreenCell shown = terminal.cell(*shownRow, column);
      const std::string at = "screen cell " + std::to_string(row) + "," + std::to_string(column) + ": ";
      if (shown.character != static_cast<char32_t>(wanted.character)) {
        return at + "shows '" + std::string(1, static_cast<char>(shown.character)) + "' for '" +
               wanted.character + "'";
      }
      if (caps.hasColors() && !shown.isBackgroundBlack) return at + "background not black";
      if (!caps.hasColors() && !shown.hasDefaultBackground)
        return at + "a background on a terminal without colour";
      if (wanted.character == ' ') continue;
      const TerminalColor color = mapColor(wanted.foreground, caps.colorDepth);
      const std::string colorName = "colour " + std::to_string(wanted.foreground);
      switch (caps.colorDepth) {
        case ColorDepth::None:
          if (shown.foreground != ScreenCell::kDefaultColor || shown.bold)
            return at + "coloured on a terminal without colour";
          break;
        case ColorDepth::Eight:
        case ColorDepth::Palette:
          if (shown.foreground != color.value) {
            return at + colorName + " shown as palette " + std::to_string(shown.foreground);
          }
          if (shown.bold != color.isBold) return at + colorName + (shown.bold ? " bold" : " not bold");
          break;
        case ColorDepth::Direct:
          if (shown.rgb != driver::unpackRgb(rgbOf(wanted.foreground))) {
            return at + colorName + " shown as RGB " + std::to_string(shown.rgb.red) + "," +
                   std::to_string(shown.rgb.green) + "," + std::to_string(shown.rgb.blue);
          }
          if (shown.bold) return at + "bold";
          break;
      }
    }
  }
  return {};
}

std::string findCursorDifference(const EmulatedScreen& terminal, const ShownTerminal& shown) {
  if (!shown.cursor.has_value()) return {};
  const auto [row, column] = terminal.cursorPosition();
  if (row == shown.cursor->row && column == shown.cursor->column) return {};
  return "the writer takes the cursor to be at " + std::to_string(shown.cursor->row) + "," +
         std::to_string(shown.cursor->column) + ", the terminal has it at " + std::to_string(row) + "," +
         std::to_string(column);
}

// What an entry may lack of the strings the writer blanks with (avatar and avatar0 have no
// clear; many old types have no ech): the writer must never take the screen for cleared or
// erased by a string it did not send.
struct Lack {
  const char* name;
  bool clear;
  bool eraseLine;
  bool eraseCharacters;
};

constexpr std::array<Lack, 3> kLacks{{
    {"full entry", false, false, false},
    {"without clear", true, false, false},
    {"without clear, el and ech", true, true, true},
}};

TerminalCapabilities loadLacking(const char* type, const Lack& lack) {
  TerminalCapabilities caps = TerminalCapabilities::load(type);
  if (lack.clear) caps.clearScreen.clear();
  if (lack.eraseLine) caps.eraseLineEnd.clear();
  if (lack.eraseCharacters) caps.eraseCharacters = Expansions();
  return caps;
}

TEST(FrameWriterReplayTest, BytesTurnTheShownFrameIntoTheNextOnEveryKind) {
  for (const TerminalKind& kind : kTerminalKinds) {
    for (const Lack& lack : kLacks) {
      const TerminalCapabilities caps = loadLacking(kind.type, lack);
      FrameMaker maker(kSeed);
      for (int pair = 0; pair < kPairsPerKind; ++pair) {
        const int terminalRows = pair % 3 == 0 ? 24 : 25;
        // The order the console asks for after it gave up the terminal's picture.
        const FrameOrder order = pair % 4 == 1 ? FrameOrder::BottomRowFirst : FrameOrder::TopDown;
        SCOPED_TRACE(testing::Message() << kind.type << ", " << lack.name << ", seed " << kSeed << ", pair "
                                        << pair << ", " << terminalRows << " rows");
        const ScreenBuffer first = maker.makeFrame();
        const ScreenBuffer second = maker.pick(0, 9) == 0 ? maker.makeFrame() : maker.change(first);
        EmulatedScreen terminal(terminalRows, kScreenColumns);
        terminal.write(maker.makeLeftovers());
        ShownTerminal shown;
        terminal.write(writeFrame(shown, first, {terminalRows, kScreenColumns}, caps, order));
        ASSERT_EQ(findDifference(terminal, first, terminalRows, caps), "") << "first frame\n"
                                                                           << terminal.screenDump();
        ASSERT_EQ(findCursorDifference(terminal, shown), "");
        terminal.write(writeFrame(shown, second, {terminalRows, kScreenColumns}, caps));
        ASSERT_EQ(findDifference(terminal, second, terminalRows, caps), "") << "second frame\n"
                                                                            << terminal.screenDump();
        ASSERT_EQ(findCursorDifference(terminal, shown), "");
        ASSERT_EQ(writeFrame(shown, second, {terminalRows, kScreenColumns}, caps), "")
            << "the same frame again";
      }
    }
  }
}

// After the picture was given up, the bottom row (the end prompt's) is whole on the screen
// before anything of the rows above it is drawn, fed to the emulator byte by byte.
TEST(FrameWriterReplayTest, BottomRowFirstShowsThatRowBeforeAnyOther) {
  for (const TerminalKind& kind : kTerminalKinds) {
    for (const Lack& lack : kLacks) {
      SCOPED_TRACE(std::string(kind.type) + ", " + lack.name);
      const TerminalCapabilities caps = loadLacking(kind.type, lack);
      FrameMaker maker(kSeed);
      ScreenBuffer frame = maker.makeFrame();
      putText(frame, kScreenRows, 1, "Press any key to continue", 7);
      for (const int terminalRows : {24, 25}) {
        ShownTerminal shown;
        const std::string bytes =
            writeFrame(shown, frame, {terminalRows, kScreenColumns}, caps, FrameOrder::BottomRowFirst);
        // The shortest start of the bytes that shows the prompt, each tried on a fresh emulator
        // (whose blank rows show the first glyph painted on them), and whole: the emulator's
        // direct-colour workaround needs each sequence in one write.
        const auto showsPrompt = [&](std::size_t length) {
          EmulatedScreen terminal(terminalRows, kScreenColumns);
          terminal.write(bytes.substr(0, length));
          return terminal.rowText(terminalRows).rfind("Press any key", 0) == 0;
        };
        std::size_t low = 0;
        std::size_t high = bytes.size();
        ASSERT_TRUE(showsPrompt(high));
        while (low + 1 < high) {
          const std::size_t middle = (low + high) / 2;
          (showsPrompt(middle) ? high : low) = middle;
        }
        EmulatedScreen terminal(terminalRows, kScreenColumns);
        terminal.write(bytes.substr(0, high));
        for (int row = 1; row < terminalRows; ++row)
          EXPECT_EQ(terminal.rowText(row).find_first_not_of(' '), std::string::npos) << "row " << row;
        terminal.write(bytes.substr(high));
        EXPECT_EQ(findDifference(terminal, frame, terminalRows, caps), "") << terminal.screenDump();
      }
    }
  }
}

}  // namespace
}  // namespace zarnovik
