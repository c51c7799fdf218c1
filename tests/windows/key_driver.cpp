// key_driver GAME.exe: plays the Windows game from inside its own console, the one way to give
// it the numeric keypad's exact keys. It starts the game in the console it runs in, types
// keys into the console's input as a keyboard does (WriteConsoleInputW: virtual key, scan code,
// character and NumLock state, press and release), and reads the game's cells back
// (ReadConsoleOutputW), characters and colours: the title's and the board's colours must be the
// game's own, bright ones bright. The keypad with NumLock on must move the Q or teleport it; with
// NumLock off the same keys are no moves, so the Q stands while the turn passes; Esc without a
// character (as wine sends it) brings the end prompt, and a key ends the game with status 0,
// the console given back as it was: title, input mode, cursor, code pages and screen buffer.
// Then games ended by Ctrl+C in play with status 130, the console given back too, however a
// launcher started them (plainly, ignoring Ctrl+C, in a new process group); and a last one in
// a window made too small and large again; and a second game started while one plays.
// Exits 0 when every check held, 1 with a line for each failure on stderr. Runs under wine
// here and unchanged on Windows.
#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/size_notice.hpp"

namespace {

using namespace std::chrono_literals;

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kBoardRows = 23;
constexpr auto kPatience = 10s;
// A turn shows within a frame or two.
constexpr std::chrono::milliseconds kTurnPatience = 3s;
// Three frames of the game without a change.
constexpr auto kStillTime = 100ms;
// A chaser next to the Q may end the level in the key's own turn: another turn is tried then.
constexpr int kAttempts = 8;

using Screen = std::vector<std::wstring>;

struct Position {
  int row = 0;
  int column = 0;
  friend bool operator==(const Position&, const Position&) = default;
};

// The active screen buffer's top left 80 x 25 cells, row by row: the game's own buffer once it
// has made it active. Opened anew each time, since CONOUT$ names the buffer active when it is
// opened.
std::vector<CHAR_INFO> readCells() {
  std::vector<CHAR_INFO> cells(kRows * kColumns);
  const HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (output == INVALID_HANDLE_VALUE) return cells;
  SMALL_RECT region{0, 0, kColumns - 1, kRows - 1};
  ReadConsoleOutputW(output, cells.data(), COORD{kColumns, kRows}, COORD{0, 0}, &region);
  CloseHandle(output);
  return cells;
}

// Rows and columns from 1.
const CHAR_INFO& cellAt(const std::vector<CHAR_INFO>& cells, int row, int column) {
  return cells[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
}

Screen readScreen() {
  const std::vector<CHAR_INFO> cells = readCells();
  Screen screen(kRows, std::wstring(kColumns, L' '));
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const wchar_t character = cellAt(cells, row, column).Char.UnicodeChar;
      screen[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] =
          character == 0 ? L' ' : character;
    }
  }
  return screen;
}

// Rows and columns from 1, inside the walls.
std::optional<Position> findPlayer(const Screen& screen) {
  std::optional<Position> found;
  for (int row = 2; row < kBoardRows; ++row) {
    for (int column = 2; column < kColumns; ++column) {
      if (screen[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] != L'Q') continue;
      if (found) return std::nullopt;
      found = Position{row, column};
    }
  }
  return found;
}

bool showsTitle(const Screen& screen) {
  return screen[5].substr(35, 8) == L"Zarnovik";
}

bool showsLevelEnd(const Screen& screen) {
  for (const std::wstring& row : screen) {
    if (row.find(L"AIEEEEEE!?") != std::wstring::npos || row.find(L"Yahoo!") != std::wstring::npos)
      return true;
  }
  return false;
}

bool showsPlay(const Screen& screen) {
  return screen[0] == std::wstring(kColumns, L'#') && screen[kBoardRows - 1].substr(2, 9) == L" Energy =" &&
         findPlayer(screen).has_value() && !showsLevelEnd(screen);
}

std::optional<Screen> waitForScreen(const std::function<bool(const Screen&)>& wanted) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    Screen screen = readScreen();
    if (wanted(screen)) return screen;
    std::this_thread::sleep_for(10ms);
  }
  return std::nullopt;
}

struct Key {
  const char* name;
  WORD virtualKey;
  WORD scanCode;
  wchar_t character;
  DWORD state;
};

void press(const Key& key) {
  INPUT_RECORD records[2]{};
  for (int index = 0; index < 2; ++index) {
    records[index].EventType = KEY_EVENT;
    KEY_EVENT_RECORD& event = records[index].Event.KeyEvent;
    event.bKeyDown = index == 0 ? TRUE : FALSE;
    event.wRepeatCount = 1;
    event.wVirtualKeyCode = key.virtualKey;
    event.wVirtualScanCode = key.scanCode;
    event.uChar.UnicodeChar = key.character;
    event.dwControlKeyState = key.state;
  }
  DWORD written = 0;
  WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), records, 2, &written);
}

const Key kAnyKey{"g", 'G', 0x22, L'g', 0};

// What a key must do to the Q in one turn.
enum class Effect { Step, Teleport, StandStill };

struct KeyCase {
  Key key;
  Effect effect;
  int rowStep = 0;
  int columnStep = 0;
};

// The keypad with NumLock on: the digits, * and + as Windows gives them.
const KeyCase kNumLockOn[] = {
    {{"keypad 7", VK_NUMPAD7, 0x47, L'7', NUMLOCK_ON}, Effect::Step, -1, -1},
    {{"keypad 8", VK_NUMPAD8, 0x48, L'8', NUMLOCK_ON}, Effect::Step, -1, 0},
    {{"keypad 9", VK_NUMPAD9, 0x49, L'9', NUMLOCK_ON}, Effect::Step, -1, 1},
    {{"keypad 4", VK_NUMPAD4, 0x4B, L'4', NUMLOCK_ON}, Effect::Step, 0, -1},
    {{"keypad 6", VK_NUMPAD6, 0x4D, L'6', NUMLOCK_ON}, Effect::Step, 0, 1},
    {{"keypad 1", VK_NUMPAD1, 0x4F, L'1', NUMLOCK_ON}, Effect::Step, 1, -1},
    {{"keypad 2", VK_NUMPAD2, 0x50, L'2', NUMLOCK_ON}, Effect::Step, 1, 0},
    {{"keypad 3", VK_NUMPAD3, 0x51, L'3', NUMLOCK_ON}, Effect::Step, 1, 1},
    {{"keypad 5", VK_NUMPAD5, 0x4C, L'5', NUMLOCK_ON}, Effect::StandStill},
    {{"keypad *", VK_MULTIPLY, 0x37, L'*', NUMLOCK_ON}, Effect::Teleport},
    {{"keypad +", VK_ADD, 0x4E, L'+', NUMLOCK_ON}, Effect::Teleport},
};

// The same keys with NumLock off: no character, the navigation keys' virtual keys, no
// ENHANCED_KEY (that flag marks the separate arrow and navigation keys).
const KeyCase kNumLockOff[] = {
    {{"keypad 7 as Home", VK_HOME, 0x47, 0, 0}, Effect::StandStill},
    {{"keypad 8 as Up", VK_UP, 0x48, 0, 0}, Effect::StandStill},
    {{"keypad 9 as PgUp", VK_PRIOR, 0x49, 0, 0}, Effect::StandStill},
    {{"keypad 4 as Left", VK_LEFT, 0x4B, 0, 0}, Effect::StandStill},
    {{"keypad 5 as Clear", VK_CLEAR, 0x4C, 0, 0}, Effect::StandStill},
    {{"keypad 6 as Right", VK_RIGHT, 0x4D, 0, 0}, Effect::StandStill},
    {{"keypad 1 as End", VK_END, 0x4F, 0, 0}, Effect::StandStill},
    {{"keypad 2 as Down", VK_DOWN, 0x50, 0, 0}, Effect::StandStill},
    {{"keypad 3 as PgDn", VK_NEXT, 0x51, 0, 0}, Effect::StandStill},
    {{"keypad 0 as Ins", VK_INSERT, 0x52, 0, 0}, Effect::StandStill},
    {{"keypad . as Del", VK_DELETE, 0x53, 0, 0}, Effect::StandStill},
};

// Everything of the board but the Q and the status line: what changes when the chasers step.
std::wstring boardWithoutPlayer(const Screen& screen) {
  std::wstring board;
  for (int row = 1; row < kBoardRows - 1; ++row) board += screen[static_cast<std::size_t>(row)];
  for (wchar_t& cell : board) {
    if (cell == L'Q') cell = L' ';
  }
  return board;
}

bool hasEffect(const KeyCase& test, const Screen& before, const Screen& after) {
  const std::optional<Position> from = findPlayer(before);
  const std::optional<Position> to = findPlayer(after);
  if (!from || !to) return false;
  switch (test.effect) {
    case Effect::Step: {
      // A step into a wall leaves that coordinate as it was.
      const Position target{std::clamp(from->row + test.rowStep, 2, kBoardRows - 1),
                            std::clamp(from->column + test.columnStep, 2, kColumns - 1)};
      return *to == target && (target != *from || boardWithoutPlayer(after) != boardWithoutPlayer(before));
    }
    case Effect::Teleport:
      return *to != *from;
    case Effect::StandStill:
      return *to == *from && boardWithoutPlayer(after) != boardWithoutPlayer(before);
  }
  return false;
}

// The screen once it has stopped changing: between turns the game waits for a key, and a key
// pressed during a turn's drawing would be judged against half a turn.
std::optional<Screen> waitForStillScreen(const std::function<bool(const Screen&)>& wanted,
                                         std::chrono::milliseconds patience = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  Screen last = readScreen();
  auto lastChange = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
    Screen screen = readScreen();
    const auto now = std::chrono::steady_clock::now();
    if (screen != last) {
      last = std::move(screen);
      lastChange = now;
    } else if (now - lastChange >= kStillTime && wanted(last)) {
      return last;
    }
  }
  return std::nullopt;
}

// A board in play, with a key to start a new game or level wherever the last turn ended one.
std::optional<Screen> waitForPlay() {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::optional<Screen> screen = waitForStillScreen(
        [](const Screen& shown) { return showsPlay(shown) || showsLevelEnd(shown) || showsTitle(shown); });
    if (!screen) return std::nullopt;
    if (showsPlay(*screen)) return screen;
    press(kAnyKey);
  }
  return std::nullopt;
}

bool checkKey(const KeyCase& test) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::optional<Screen> before = waitForPlay();
    if (!before) return false;
    press(test.key);
    const std::optional<Screen> after = waitForStillScreen(
        [&](const Screen& screen) { return showsLevelEnd(screen) || hasEffect(test, *before, screen); },
        kTurnPatience);
    // Only a level's end is worth another try.
    if (!after) return false;
    if (!showsLevelEnd(*after)) return true;
  }
  return false;
}

void dumpScreen() {
  for (const std::wstring& row : readScreen()) std::fprintf(stderr, "  |%ls|\n", row.c_str());
}

// What the game must give back, as the driver left it before starting the game.
struct ConsoleState {
  std::wstring title;
  DWORD inputMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  UINT inputCodePage = 0;
  UINT outputCodePage = 0;
  std::wstring firstRow;
};

constexpr std::wstring_view kMarker = L"the key driver's own screen";

ConsoleState readConsoleState() {
  ConsoleState state;
  std::vector<wchar_t> title(32 * 1024, L'\0');
  state.title.assign(title.data(), GetConsoleTitleW(title.data(), static_cast<DWORD>(title.size())));
  GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &state.inputMode);
  GetConsoleCursorInfo(GetStdHandle(STD_OUTPUT_HANDLE), &state.cursor);
  state.inputCodePage = GetConsoleCP();
  state.outputCodePage = GetConsoleOutputCP();
  state.firstRow = readScreen()[0].substr(0, kMarker.size());
  return state;
}

// A state of the console that the game changes everywhere, so that putting back anything
// else would show.
void prepareConsole() {
  // Longer than the 1,023 characters a title buffer is often made for.
  SetConsoleTitleW((L"key driver " + std::wstring(2000, L'z')).c_str());
  const CONSOLE_CURSOR_INFO cursor{50, TRUE};
  SetConsoleCursorInfo(GetStdHandle(STD_OUTPUT_HANDLE), &cursor);
  SetConsoleCP(850);
  SetConsoleOutputCP(437);
  DWORD written = 0;
  WriteConsoleOutputCharacterW(GetStdHandle(STD_OUTPUT_HANDLE), kMarker.data(),
                               static_cast<DWORD>(kMarker.size()), COORD{0, 0}, &written);
}

int compareConsoleState(const ConsoleState& before, const ConsoleState& after) {
  int differences = 0;
  const auto expect = [&](bool held, const char* what) {
    if (held) return;
    ++differences;
    std::fprintf(stderr, "key_driver: %s was not given back\n", what);
  };
  expect(after.title == before.title, "the title");
  expect(after.inputMode == before.inputMode, "the input mode");
  expect(after.cursor.dwSize == before.cursor.dwSize && after.cursor.bVisible == before.cursor.bVisible,
         "the cursor");
  expect(after.inputCodePage == before.inputCodePage, "the input code page");
  expect(after.outputCodePage == before.outputCodePage, "the output code page");
  expect(after.firstRow == before.firstRow, "the screen buffer");
  return differences;
}

int failures = 0;

void fail(const std::string& what) {
  ++failures;
  std::fprintf(stderr, "key_driver: %s\n", what.c_str());
  dumpScreen();
}

// The game, in this console.
std::optional<PROCESS_INFORMATION> startGame(const wchar_t* path, DWORD creationFlags = 0) {
  std::wstring commandLine = L"\"" + std::wstring(path) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION game{};
  if (CreateProcessW(path, commandLine.data(), nullptr, nullptr, FALSE, creationFlags, nullptr, nullptr,
                     &startup, &game) == FALSE) {
    fail("cannot start the game (error " + std::to_string(GetLastError()) + ")");
    return std::nullopt;
  }
  return game;
}

// Its exit status, once it has ended, and the console given back as it was before.
void expectEnd(const PROCESS_INFORMATION& game, DWORD expected, const ConsoleState& before,
               const std::string& which = "the game") {
  DWORD status = STILL_ACTIVE;
  if (WaitForSingleObject(game.hProcess, static_cast<DWORD>(std::chrono::milliseconds(kPatience).count())) ==
      WAIT_OBJECT_0) {
    GetExitCodeProcess(game.hProcess, &status);
  } else {
    TerminateProcess(game.hProcess, 1);
  }
  if (status != expected) {
    fail(which + ": ended with status " + std::to_string(status) + ", not " + std::to_string(expected));
  }
  failures += compareConsoleState(before, readConsoleState());
  CloseHandle(game.hThread);
  CloseHandle(game.hProcess);
}

// Leaves the title with a key, once it shows; false if it never came.
bool leaveTitle() {
  if (!waitForScreen(showsTitle)) {
    fail("no title screen");
    return false;
  }
  press(kAnyKey);
  return true;
}

// The colours the game draws, as the console's attributes: the colour's four bits as the
// foreground, on black. Three bits would turn every bright colour dark.
struct CellColor {
  const char* what;
  int row;
  int column;
  wchar_t glyph;
  WORD attribute;
};

const CellColor kTitleColors[] = {
    {"a white # of the forehead", 3, 30, L'#', 0x0F},
    {"a red # of an eye", 14, 22, L'#', 0x0C},
    {"a white # beside the eye", 14, 26, L'#', 0x0F},
    {"the title's Z", 6, 36, L'Z', 0x0F},
};

struct GlyphColor {
  wchar_t glyph;
  WORD attribute;
};

// On a board in play: the wall and the Q bright white, the chasers by their letters (M in
// magenta or yellow), the wrecks brown.
const GlyphColor kBoardColors[] = {{L'#', 0x0F}, {L'Q', 0x0F}, {L'K', 0x0C}, {L'H', 0x05},
                                   {L'S', 0x03}, {L'M', 0x0D}, {L'M', 0x0E}, {L'@', 0x06}};
constexpr WORD kYellow = 0x0E;

std::string describeCell(int row, int column, const CHAR_INFO& cell) {
  char text[80];
  std::snprintf(text, sizeof text, "(%d, %d) is '%lc' in 0x%02X", row, column,
                static_cast<wint_t>(cell.Char.UnicodeChar), static_cast<unsigned>(cell.Attributes));
  return text;
}

void checkTitleColors() {
  if (!waitForStillScreen(showsTitle)) return;
  const std::vector<CHAR_INFO> cells = readCells();
  for (const CellColor& expected : kTitleColors) {
    const CHAR_INFO& cell = cellAt(cells, expected.row, expected.column);
    if (cell.Char.UnicodeChar != expected.glyph || cell.Attributes != expected.attribute) {
      fail(std::string("title: ") + expected.what + ": " + describeCell(expected.row, expected.column, cell));
    }
  }
}

// Every glyph of the board above the status line, and the wall's cells of that line (its texts
// share letters with the chasers). At least one M is yellow: the game's first ten chasers have
// two yellow ones.
void checkBoardColors() {
  if (!waitForPlay()) return;
  const std::vector<CHAR_INFO> cells = readCells();
  bool yellowM = false;
  int wrongCells = 0;
  std::string firstWrong;
  for (int row = 1; row <= kBoardRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const CHAR_INFO& cell = cellAt(cells, row, column);
      const wchar_t glyph = cell.Char.UnicodeChar;
      if (glyph == L' ' || (row == kBoardRows && glyph != L'#')) continue;
      const bool drawnSo =
          std::any_of(std::begin(kBoardColors), std::end(kBoardColors), [&](const GlyphColor& known) {
            return known.glyph == glyph && known.attribute == cell.Attributes;
          });
      if (!drawnSo && wrongCells++ == 0) firstWrong = describeCell(row, column, cell);
      yellowM = yellowM || (glyph == L'M' && cell.Attributes == kYellow);
    }
  }
  if (wrongCells > 0)
    fail("board: " + std::to_string(wrongCells) + " cells in the wrong colour, first " + firstWrong);
  if (!yellowM) fail("board: no yellow M");
  // The game's buffer, active now, as the console tells its cursor: hidden, and at a size above
  // 1, since some console hosts ignore the hiding of a cursor of size 1 and show it blinking in
  // the top left cell.
  const HANDLE shown = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_CURSOR_INFO cursor{};
  GetConsoleCursorInfo(shown, &cursor);
  CloseHandle(shown);
  if (cursor.bVisible != FALSE || cursor.dwSize <= 1) {
    fail("board: the cursor is not hidden during play (visible " + std::to_string(cursor.bVisible) +
         ", size " + std::to_string(cursor.dwSize) + ")");
  }
}

// Alt+0252 typed on the keypad, as the console delivers it: Alt's press, each digit's press and
// release with Alt held, and Alt's release carrying the "ü" they make. No turn may pass: the
// board, chasers and all, stays as it was for a third of a second, ten frames.
void checkAltCode() {
  const std::optional<Screen> before = waitForPlay();
  if (!before) return;
  std::vector<INPUT_RECORD> records;
  const auto add = [&](WORD virtualKey, WORD scanCode, wchar_t character, bool down, DWORD state) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    KEY_EVENT_RECORD& event = record.Event.KeyEvent;
    event.bKeyDown = down ? TRUE : FALSE;
    event.wRepeatCount = 1;
    event.wVirtualKeyCode = virtualKey;
    event.wVirtualScanCode = scanCode;
    event.uChar.UnicodeChar = character;
    event.dwControlKeyState = state | NUMLOCK_ON;
    records.push_back(record);
  };
  add(VK_MENU, 0x38, 0, true, LEFT_ALT_PRESSED);
  const WORD digits[][2] = {{VK_NUMPAD0, 0x52}, {VK_NUMPAD2, 0x50}, {VK_NUMPAD5, 0x4C}, {VK_NUMPAD2, 0x50}};
  for (const auto& digit : digits) {
    add(digit[0], digit[1], 0, true, LEFT_ALT_PRESSED);
    add(digit[0], digit[1], 0, false, LEFT_ALT_PRESSED);
  }
  add(VK_MENU, 0x38, L'\u00fc', false, 0);
  DWORD written = 0;
  WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), records.data(), static_cast<DWORD>(records.size()),
                     &written);
  std::this_thread::sleep_for(kStillTime * 3);
  if (readScreen() != *before) fail("Alt+0252 on the keypad passed a turn");
}

void playKeys(const wchar_t* path, const ConsoleState& before) {
  const std::optional<PROCESS_INFORMATION> game = startGame(path);
  if (!game) return;
  checkTitleColors();
  if (leaveTitle()) {
    checkBoardColors();
    checkAltCode();
    for (const auto& cases : {std::vector<KeyCase>(std::begin(kNumLockOn), std::end(kNumLockOn)),
                              std::vector<KeyCase>(std::begin(kNumLockOff), std::end(kNumLockOff))}) {
      for (const KeyCase& test : cases) {
        if (!checkKey(test)) fail(std::string(test.key.name) + ": not what the key does");
      }
    }
    press({"Esc without a character", VK_ESCAPE, 0x01, 0, 0});
    if (!waitForScreen([](const Screen& screen) {
          return screen[kRows - 1].starts_with(L"Press any key to continue");
        })) {
      fail("Esc brought no end prompt");
    }
    press(kAnyKey);
  }
  expectEnd(*game, 0, before);
}

// How a launcher may start the game: as a child of its own, having set "ignore Ctrl+C" for
// itself, which a child inherits (as `start /b` does), or in a new process group, which starts
// with Ctrl+C ignored. The game takes Ctrl+C back in each. Ctrl+C comes as a control event sent
// to the driver's process group, or typed: a key record of Ctrl+C, which the console turns into
// a control event for every process in it, as it does with a key pressed.
struct Launch {
  const char* name;
  bool launcherIgnoresCtrlC;
  DWORD creationFlags;
  bool typed;
};

const Launch kLaunches[] = {
    {"Ctrl+C sent to a game started plainly", false, 0, false},
    {"Ctrl+C typed into a game started plainly", false, 0, true},
    {"Ctrl+C typed into a game started ignoring Ctrl+C", true, 0, true},
    {"Ctrl+C typed into a game started in a new process group", false, CREATE_NEW_PROCESS_GROUP, true},
};

// Ctrl+C, which reaches the game's handler as Ctrl+Break would (wine delivers no Ctrl+Break
// here), ends the game in play with status 130.
void interrupt(const wchar_t* path, const ConsoleState& before, const Launch& launch) {
  if (launch.launcherIgnoresCtrlC) SetConsoleCtrlHandler(nullptr, TRUE);
  const std::optional<PROCESS_INFORMATION> game = startGame(path, launch.creationFlags);
  if (launch.launcherIgnoresCtrlC) SetConsoleCtrlHandler(nullptr, FALSE);
  if (!game) return;
  if (leaveTitle()) {
    if (!waitForScreen(showsPlay)) fail(std::string(launch.name) + ": no board");
    if (launch.typed) {
      press({"Ctrl+C", 'C', 0x2E, L'\x03', LEFT_CTRL_PRESSED});
    } else {
      // The driver's own handler keeps the driver alive.
      GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    }
  }
  expectEnd(*game, 130, before, launch.name);
}

// The window made smaller than the game, then large again, as a player drags its edge: the
// size notice stands in for the game until the window is large enough, then the game is back.
void resizeWindow(const wchar_t* path, const ConsoleState& before) {
  const std::optional<PROCESS_INFORMATION> game = startGame(path);
  if (!game) return;
  if (waitForScreen(showsTitle)) {
    const HANDLE shown = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(shown, &info);
    constexpr SHORT kSmallColumns = 60;
    constexpr SHORT kSmallRows = 20;
    const SMALL_RECT small{0, 0, kSmallColumns - 1, kSmallRows - 1};
    SetConsoleWindowInfo(shown, TRUE, &small);
    SetConsoleScreenBufferSize(shown, COORD{kSmallColumns, kSmallRows});
    const std::string notice = zarnovik::sizeNoticeLines({kSmallRows, kSmallColumns}, "window").front();
    const std::wstring firstLine(notice.begin(), notice.end());
    if (!waitForScreen([&](const Screen& screen) { return screen[0].starts_with(firstLine); })) {
      fail("no size notice in a window of 60 x 20");
    }
    SetConsoleScreenBufferSize(shown, info.dwSize);
    SetConsoleWindowInfo(shown, TRUE, &info.srWindow);
    CloseHandle(shown);
    if (!waitForScreen(showsTitle)) fail("the title did not come back in a window of 80 x 25");
    press({"Esc", VK_ESCAPE, 0x01, L'\x1b', 0});
    waitForScreen(
        [](const Screen& screen) { return screen[kRows - 1].starts_with(L"Press any key to continue"); });
    press(kAnyKey);
  } else {
    fail("no title screen");
  }
  expectEnd(*game, 0, before);
}

// A second game started in the console where one plays, as a player might from another tab
// of a launcher: it says so in one line (read here from its standard error) and ends with status
// 1, touching nothing; the first game plays on, its screen as it was, and at its end gives back
// the console as it was before either started.
void startSecondGame(const wchar_t* path, const ConsoleState& before) {
  const std::optional<PROCESS_INFORMATION> first = startGame(path);
  if (!first) return;
  const std::optional<Screen> title = waitForStillScreen(showsTitle);
  if (!title) fail("no title screen before the second game");
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE errorsRead = nullptr;
  HANDLE errorsWrite = nullptr;
  CreatePipe(&errorsRead, &errorsWrite, &inherited, 0);
  SetHandleInformation(errorsRead, HANDLE_FLAG_INHERIT, 0);
  std::wstring commandLine = L"\"" + std::wstring(path) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = errorsWrite;
  PROCESS_INFORMATION second{};
  const bool started = CreateProcessW(path, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                      &startup, &second) != FALSE;
  CloseHandle(errorsWrite);
  if (started) {
    DWORD status = STILL_ACTIVE;
    if (WaitForSingleObject(second.hProcess,
                            static_cast<DWORD>(std::chrono::milliseconds(kPatience).count())) ==
        WAIT_OBJECT_0) {
      GetExitCodeProcess(second.hProcess, &status);
    } else {
      TerminateProcess(second.hProcess, 1);
    }
    if (status != 1) fail("the second game ended with status " + std::to_string(status) + ", not 1");
    std::string said;
    std::array<char, 512> buffer{};
    DWORD read = 0;
    while (ReadFile(errorsRead, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) != FALSE &&
           read > 0) {
      said.append(buffer.data(), read);
    }
    if (!said.starts_with("zarnovik: ") || said.find('\n') != said.size() - 1) {
      fail("the second game said '" + said + "', not one line");
    }
    CloseHandle(second.hThread);
    CloseHandle(second.hProcess);
  } else {
    fail("cannot start the second game (error " + std::to_string(GetLastError()) + ")");
  }
  CloseHandle(errorsRead);
  if (title && readScreen() != *title) fail("the second game changed the first one's screen");
  if (leaveTitle()) {
    if (!waitForPlay()) fail("the first game did not play on after the second one");
    press({"Esc", VK_ESCAPE, 0x01, L'\x1b', 0});
    waitForScreen(
        [](const Screen& screen) { return screen[kRows - 1].starts_with(L"Press any key to continue"); });
    press(kAnyKey);
  }
  expectEnd(*first, 0, before, "the first of two games");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: key_driver GAME.exe\n", stderr);
    return 2;
  }
  SetConsoleCtrlHandler([](DWORD) -> BOOL { return TRUE; }, TRUE);
  prepareConsole();
  const ConsoleState before = readConsoleState();
  playKeys(argv[1], before);
  for (const Launch& launch : kLaunches) interrupt(argv[1], before, launch);
  resizeWindow(argv[1], before);
  startSecondGame(argv[1], before);
  return failures == 0 ? 0 : 1;
}
