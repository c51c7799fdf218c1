// The frame writer's exact bytes in the cases that define its cost, on every terminal kind:
// the move it picks (none where the cursor stands, cr and cud1, ^H, rewriting a short gap), the
// colour codes it leaves out, how it blanks, the 24-row mapping and the first frame.
#include "driver/terminal_kinds.hpp"
#include "terminal/frame_writer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace zarnovik {
namespace {

using driver::kTerminalKinds;

void put(ScreenBuffer& frame, int row, int column, const char* text, int color) {
  frame.locate(row, column);
  frame.setColor(color);
  frame.printLine(text);
}

// The frame every case starts from: a yellow word on row 3, and a white wall on row 5 that
// ends where the cursor is left (on vt100, which has no civis, the cursor is then parked in
// the last cell of the prompt's row).
ScreenBuffer makeStart() {
  ScreenBuffer frame;
  put(frame, 3, 1, "Zarnovik", 14);
  put(frame, 5, 10, "#####", 15);
  return frame;
}

struct BytesCase {
  const char* name;
  std::function<void(ScreenBuffer&)> change;
  int terminalRows;
  // In the order of kTerminalKinds.
  std::array<const char*, kTerminalKinds.size()> expected;
};

const BytesCase kCases[] = {
    {"Unchanged", [](ScreenBuffer&) {}, 25, {"", "", "", "", "", "", "", "", ""}},
    {"CellWhereTheCursorStands",
     [](ScreenBuffer& f) { put(f, 5, 15, "#", 15); },
     25,
     {"#", "\x1b[5;15H#", "\x1b[5;15H#", "#", "\x1b[5;15H#\x1b[25;80H", "#", "#", "#", "#"}},
    {"CellFarAway",
     [](ScreenBuffer& f) { put(f, 12, 30, "+", 2); },
     25,
     {"\x1b[12;30H\x1b[32m+", "\x1b[12;30H\x1b[32m+", "\x1b[12;30H\x1b[32m+",
      "\x1b[12;30H\x1b(B\x1b[m\x1b[40m\x1b[32m+", "\x1b[12;30H+\x1b[25;80H",
      "\x1b[12;30H\x1b[m\x0f\x1b[40m\x1b[32m+", "\x1b[12;30H\x1b[38:2::0:170:0m+", "\x1b[12;30H\x1b[32m+",
      "\x1b[12;30H\x1b[38;2;0;170;0m+"}},
    {"ShortGapRewritten",
     [](ScreenBuffer& f) { put(f, 5, 17, "#", 15); },
     25,
     {"  #", "\x1b[5;17H#", "\x1b[5;17H#", "  #", "\x1b[5;17H#\x1b[25;80H", "  #", "  #", "  #", "  #"}},
    {"LongGapSkipped",
     [](ScreenBuffer& f) { put(f, 5, 40, "#", 15); },
     25,
     {"\x1b[40G#", "\x1b[5;40H#", "\x1b[5;40H#", "\x1b[40G#", "\x1b[5;40H#\x1b[25;80H", "\x1b[40G#",
      "\x1b[40G#", "\x1b[40G#", "\x1b[40G#"}},
    {"NextRowStart",
     [](ScreenBuffer& f) { put(f, 6, 1, "Q", 15); },
     25,
     {"\r\nQ", "\x1b[6;1HQ", "\x1b[6;1HQ", "\r\nQ", "\x1b[6;1HQ\x1b[25;80H", "\r\nQ", "\r\nQ", "\r\nQ",
      "\r\nQ"}},
    // cud1 keeps the column (the game's output modes have no ONLCR), and ^H steps back.
    {"DownInTheSameColumn",
     [](ScreenBuffer& f) { put(f, 7, 15, "Q", 15); },
     25,
     {"\n\nQ", "\x1b[7;15HQ", "\x1b[7;15HQ", "\n\nQ", "\x1b[7;15HQ\x1b[25;80H", "\n\nQ", "\n\nQ", "\n\nQ",
      "\n\nQ"}},
    {"ShortStepBack",
     [](ScreenBuffer& f) { put(f, 5, 12, "+", 15); },
     25,
     {"\b\b\b+", "\x1b[5;12H+", "\x1b[5;12H+", "\b\b\b+", "\x1b[5;12H+\x1b[25;80H", "\b\b\b+", "\b\b\b+",
      "\b\b\b+", "\b\b\b+"}},
    {"SameColourNoCode",
     [](ScreenBuffer& f) { put(f, 9, 9, "Q", 15); },
     25,
     {"\x1b[9;9HQ", "\x1b[9;9HQ", "\x1b[9;9HQ", "\x1b[9;9HQ", "\x1b[9;9HQ\x1b[25;80H", "\x1b[9;9HQ",
      "\x1b[9;9HQ", "\x1b[9;9HQ", "\x1b[9;9HQ"}},
    {"BrightToBase",
     [](ScreenBuffer& f) { put(f, 5, 15, "++", 4); },
     25,
     {"\x1b[31m++", "\x1b[5;15H\x1b[31m++", "\x1b[5;15H\x1b[31m++", "\x1b(B\x1b[m\x1b[40m\x1b[31m++",
      "\x1b[5;15H++\x1b[25;80H", "\x1b[m\x0f\x1b[40m\x1b[31m++", "\x1b[38:2::170:0:0m++", "\x1b[31m++",
      "\x1b[38;2;170;0;0m++"}},
    {"BlanksToRowEnd",
     [](ScreenBuffer& f) { put(f, 5, 10, "     ", 15); },
     25,
     {"\x1b[10G\x1b[K", "\x1b[5;10H     ", "\x1b[5;10H     ", "\x1b[10G\x1b[K", "\x1b[5;10H\x1b[K\x1b[25;80H",
      "\x1b[10G\x1b[K", "\x1b[10G\x1b[K", "\x1b[10G\x1b[K", "\x1b[10G\x1b[K"}},
    {"ControlByteShownAsQuestionMark",
     [](ScreenBuffer& f) { put(f, 9, 9, "\x1b", 15); },
     25,
     {"\x1b[9;9H?", "\x1b[9;9H?", "\x1b[9;9H?", "\x1b[9;9H?", "\x1b[9;9H?\x1b[25;80H", "\x1b[9;9H?",
      "\x1b[9;9H?", "\x1b[9;9H?", "\x1b[9;9H?"}},
    {"BlankColourIgnored",
     [](ScreenBuffer& f) { put(f, 5, 20, " ", 4); },
     25,
     {"", "", "", "", "", "", "", "", ""}},
    {"BottomRowOn24",
     [](ScreenBuffer& f) { put(f, 25, 1, "Press", 15); },
     24,
     {"\x1b[24;1HPress", "\x1b[24;1HPress", "\x1b[24;1HPress", "\x1b[24;1HPress", "\rPress\x1b[74C",
      "\x1b[24;1HPress", "\x1b[24;1HPress", "\x1b[24;1HPress", "\x1b[24;1HPress"}},
    // vt100 cannot hide its cursor: it starts from the park and goes back there the shortest way.
    {"PromptRowFromThePark",
     [](ScreenBuffer& f) { put(f, 25, 70, "Press", 15); },
     25,
     {"\x1b[25;70HPress", "\x1b[25;70HPress", "\x1b[25;70HPress", "\x1b[25;70HPress",
      "\r\x1b[69CPress\x1b[5C", "\x1b[25;70HPress", "\x1b[25;70HPress", "\x1b[25;70HPress",
      "\x1b[25;70HPress"}},
    {"RowTwentyFourOn24",
     [](ScreenBuffer& f) { put(f, 24, 1, "hidden", 15); },
     24,
     {"", "", "", "", "", "", "", "", ""}},
};

// The first frame on a terminal that does not erase in the background colour: every cell
// written, a cursor address after each full row (where the cursor waits to wrap).
std::string paintedRowByRow(const char* start) {
  std::string bytes = start;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row > 1) bytes += "\x1b[" + std::to_string(row) + ";1H";
    if (row == 3) {
      bytes += "\x1b[93mZarnovik" + std::string(72, ' ');
    } else if (row == 5) {
      bytes += std::string(9, ' ') + "\x1b[97m#####" + std::string(66, ' ');
    } else {
      bytes += std::string(80, ' ');
    }
  }
  return bytes;
}

TEST(FrameWriterBytesTest, FirstFrameResetsClearsAndPaints) {
  const std::array<std::string, kTerminalKinds.size()> expected{
      "\x1b(B\x1b[m\x1b[40m\x1b[H\x1b[2J\n\n\x1b[93mZarnovik\n\n\x1b[1C\x1b[97m#####",
      paintedRowByRow("\x1b[m\x0f\x1b[40m\x1b[H\x1b[J"),
      paintedRowByRow("\x1b[m\x0f\x1b[40m\x1b[H\x1b[J"),
      "\x1b(B\x1b[m\x1b[40m\x1b[H\x1b[2J\n\n\x1b[1m\x1b[33mZarnovik\n\n\x1b[1C\x1b[37m#####",
      "\x1b[m\x0f\x1b[H\x1b[J\n\nZarnovik\n\n\x1b[1C#####\x1b[25;80H",
      "\x1b[m\x0f\x1b[40m\x1b[H\x1b[J\n\n\x1b[1m\x1b[33mZarnovik\n\n\x1b[1C\x1b[37m#####",
      "\x1b(B\x1b[m\x1b[40m\x1b[H\x1b[2J\n\n\x1b[38:2::255:255:85mZarnovik\n\n\x1b[1C\x1b[38:2::255:255:"
      "255m#####",
      "\x1b(B\x1b[m\x1b[40m\x1b[H\x1b[2J\n\n\x1b[93mZarnovik\n\n\x1b[1C\x1b[97m#####",
      "\x1b[0m\x0f\x1b[40m\x1b[H\x1b[2J\n\n\x1b[38;2;255;255;85mZarnovik\n\n\x1b[1C\x1b[38;2;255;255;255m###"
      "##",
  };
  for (std::size_t k = 0; k < kTerminalKinds.size(); ++k) {
    SCOPED_TRACE(kTerminalKinds[k].type);
    const TerminalCapabilities caps = TerminalCapabilities::load(kTerminalKinds[k].type);
    ShownTerminal shown;
    EXPECT_EQ(writeFrame(shown, makeStart(), kScreenSize, caps), expected[k]);
    // The same picture once more, after the terminal's picture was lost (a resume): all again.
    shown = ShownTerminal{};
    EXPECT_EQ(writeFrame(shown, makeStart(), kScreenSize, caps), expected[k]);
    // A change of height repaints too.
    EXPECT_NE(writeFrame(shown, makeStart(), kSmallestPlayableSize, caps), "");
  }
}

TEST(FrameWriterBytesTest, WritesTheCheapestBytes) {
  for (std::size_t k = 0; k < kTerminalKinds.size(); ++k) {
    const TerminalCapabilities caps = TerminalCapabilities::load(kTerminalKinds[k].type);
    for (const BytesCase& bytesCase : kCases) {
      SCOPED_TRACE(std::string(kTerminalKinds[k].type) + ", " + bytesCase.name);
      ScreenBuffer next = makeStart();
      bytesCase.change(next);
      ShownTerminal shown;
      (void)writeFrame(shown, makeStart(), DeviceSize{bytesCase.terminalRows, kScreenColumns}, caps);
      EXPECT_EQ(writeFrame(shown, next, DeviceSize{bytesCase.terminalRows, kScreenColumns}, caps),
                bytesCase.expected[k]);
    }
  }
}

}  // namespace
}  // namespace zarnovik
