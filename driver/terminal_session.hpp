// A program in a pseudo-terminal, seen through the terminal emulator of emulated_screen.hpp:
// how the end-to-end tests, the benchmarks and the screenshot tool start the built game. It
// shows the screen as the emulator shows it, cell by cell, never the game's own screen model,
// and keeps every byte the program wrote with the time each chunk of them arrived.
//
// The program runs as a job of a tiny shell that lives in the pseudo-terminal's session (see
// job_shell.hpp), so Ctrl+C, Ctrl+Z and window-size changes reach it the way they do in a real
// terminal.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/emulated_screen.hpp"
#include "driver/sequence_tracker.hpp"

namespace zarnovik::driver {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Long enough for a loaded two-core machine; every wait ends as soon as its condition holds.
inline constexpr std::chrono::milliseconds kPatience = 10s;
// How long the output must have been still before the screen is taken for a whole write:
// well above the gaps inside one write on a loaded machine, well below a frame's period.
inline constexpr std::chrono::milliseconds kSettleTime = 25ms;

// The game binary this driver was built against.
const std::string& gameBinaryPath();

enum class LinkKind : std::uint8_t { Serial, Relayed };

// How the emulator's answers to the program's requests come back: whole, cut after their Esc
// by well over an escape delay (kAnswerCut), or not at all, as from a terminal that does not
// answer. Keys typed through the emulator always come whole.
enum class Answers : std::uint8_t { Whole, CutAfterEsc, Never };
inline constexpr std::chrono::milliseconds kAnswerCut = 150ms;

// Where one of the program's standard streams goes.
enum class Stream : std::uint8_t { Terminal, DevNull, Pipe };

struct TerminalSetup {
  int rows = 25;
  int columns = 80;
  std::optional<std::string> term = "xterm-256color";  // nothing: TERM unset
  std::string program = gameBinaryPath();
  std::vector<std::string> arguments;
  // Set on top of a clean environment (LANG=C.UTF-8; no LINES, COLUMNS, ESCDELAY,
  // ZARNOVIK_SPEECH or SPEECHD_ADDRESS).
  std::vector<std::pair<std::string, std::string>> environment;
  Stream input = Stream::Terminal;
  Stream output = Stream::Terminal;
  Stream errors = Stream::Terminal;
  // Whether the shell passes SIGHUP on to the job when the terminal goes away, as bash does.
  // Without it the program sees the hang-up only in its reads.
  bool shellForwardsHangUp = true;
  // The rate the emulator takes the program's output at, as over a serial line or a slow
  // connection; 0 for as fast as it comes.
  double linkBytesPerSecond = 0.0;
  // Where the output that waits for the link is held: in the pseudo-terminal, as behind a
  // serial line (the program's writes find no room once its buffer is full), or in a relay
  // that drains the pseudo-terminal at once, as sshd and TCP do (the program writes on
  // unhindered, and nothing it can flush reaches those bytes).
  LinkKind linkKind = LinkKind::Serial;
  // The time a byte takes to cross the link and an answer to come back, on top of the rate:
  // the output reaches the emulator half of it late, and what the emulator answers reaches the
  // program half of it after that. The keys a test sends are taken to have crossed already.
  std::chrono::milliseconds linkRoundTrip{0};
  Answers answers = Answers::Whole;
};

// One read of what the program wrote to the terminal: when it arrived, and where it ends in
// received().
struct OutputChunk {
  Clock::time_point arrivedAt;
  std::size_t end = 0;
};

struct ExitStatus {
  bool exited = false;  // false: ended by a signal
  int code = 0;         // exit code, or the signal's number
  // As a shell reports it in $?.
  [[nodiscard]] int shellStatus() const { return exited ? code : 128 + code; }
  [[nodiscard]] std::string describe() const;
};

class TerminalSession {
 public:
  explicit TerminalSession(TerminalSetup setup = {});
  // Kills the program if it still runs.
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  TerminalSession(TerminalSession&&) = delete;
  TerminalSession& operator=(TerminalSession&&) = delete;

  // Input. Bytes go in one write, as a paste does; behind the emulator's answers still on
  // their way, if any.
  void sendBytes(std::string_view bytes);
  // A key or a character as the emulator encodes it in its current modes (cursor keys and
  // keypad in application mode once the program asked for it; Alt as an Esc prefix).
  void pressKey(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
  void typeCharacter(char32_t character, VTermModifier modifiers = VTERM_MOD_NONE);
  // Sends the bytes while the program is held stopped, then lets it go and waits until it
  // has read every byte waiting for it: afterwards the program has seen them, whatever it
  // did with them.
  bool sendBytesAndWaitUntilRead(std::string_view bytes, std::chrono::milliseconds timeout = kPatience);

  // The screen, rows and columns counted from 1.
  [[nodiscard]] ScreenCell cell(int row, int column) const { return screen_.cell(row, column); }
  [[nodiscard]] std::string rowText(int row) const { return screen_.rowText(row); }
  [[nodiscard]] std::string screenDump() const { return screen_.screenDump(); }
  [[nodiscard]] int rows() const { return screen_.rows(); }
  [[nodiscard]] int columns() const { return screen_.columns(); }
  [[nodiscard]] bool cursorVisible() const { return screen_.cursorVisible(); }
  // Where the cursor stands, counted from 1 (row, column).
  [[nodiscard]] std::pair<int, int> cursorPosition() const { return screen_.cursorPosition(); }
  [[nodiscard]] bool isPenBold() const { return screen_.isPenBold(); }
  [[nodiscard]] bool alternateScreen() const { return screen_.alternateScreen(); }
  [[nodiscard]] bool everUsedAlternateScreen() const { return screen_.everUsedAlternateScreen(); }
  // The window title the program set last (OSC 0 or 2), as the emulator took it in.
  [[nodiscard]] const std::string& windowTitle() const { return screen_.windowTitle(); }
  // The emulator, for whoever reads the screen as the other users of EmulatedScreen do.
  [[nodiscard]] const EmulatedScreen& screen() const { return screen_; }

  // Whether the screen shows a whole write of the program's: nothing has arrived for
  // kSettleTime, nothing waits unread in the pseudo-terminal (as behind a slow link), the
  // output does not end inside a control sequence or a character. Nothing here asks the
  // program. (Whether the program is on a CPU says nothing: on a loaded machine it is, every
  // tick of its frame clock, for as long as it waits for one.)
  [[nodiscard]] bool hasSettled() const;

  // Takes in what the program wrote so far, without waiting.
  void pump();
  // Takes in the program's output until the condition holds; false when time ran out first.
  bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kPatience);
  bool waitForText(int row, int column, std::string_view text, std::chrono::milliseconds timeout = kPatience);
  // Takes in output until nothing has arrived for `quiet`, or `limit` has passed.
  void waitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit);
  // The exit status, once the program has ended and all it wrote has been taken in.
  std::optional<ExitStatus> waitForExit(std::chrono::milliseconds timeout = kPatience);
  bool waitUntilStopped(std::chrono::milliseconds timeout = kPatience);
  bool waitUntilRunning(std::chrono::milliseconds timeout = kPatience);

  // The window changes size: the emulator first, then the kernel, which sends SIGWINCH.
  void resize(int rows, int columns);
  void sendSignal(int signal);
  // The link's rate from now on, as when a connection becomes congested: a test can reach the
  // board quickly and then play behind a slow link. 0: as fast as the output comes.
  void setLinkRate(double bytesPerSecond);
  // The emulator goes away: its side of the pseudo-terminal is closed.
  void hangUp();
  // The terminal stops taking the program's output, as a terminal that stops reading does
  // (or Ctrl+S where flow control is on): the program's writes find no room. Or it takes it
  // again.
  void holdOutput(bool held);

  [[nodiscard]] std::optional<ExitStatus> exitStatus() const { return exitStatus_; }
  [[nodiscard]] bool stopped() const { return stopped_; }
  [[nodiscard]] pid_t programId() const { return programId_; }
  // The terminal's modes as the program left or set them.
  [[nodiscard]] termios terminalModes() const;
  // What a shell does while its job is stopped: sets the terminal's modes back to its own,
  // writes its own lines.
  void setTerminalModes(const termios& modes);
  void writeAsTheShell(std::string_view bytes);
  // Whether the terminal's descriptor, the one open file the program shares with its shell,
  // is non-blocking: a shell left with that fails its own reads and writes.
  [[nodiscard]] bool isTerminalNonBlocking() const;
  // Bytes of input the program has not read yet. In line mode (the shell's) only whole lines.
  [[nodiscard]] int unreadInput() const;
  // Takes what waits in the terminal's input for whoever reads it next, a shell once the
  // program has ended, line or not. The terminal's modes stay as they were.
  std::string takeWaitingInput();
  // Everything the program wrote to the terminal, and to its pipes.
  [[nodiscard]] const std::string& received() const { return received_; }
  [[nodiscard]] std::size_t bytesReceived() const { return received_.size(); }
  // Every chunk of received(), in order; the times are taken as each chunk reaches the emulator.
  [[nodiscard]] const std::vector<OutputChunk>& chunks() const { return chunks_; }
  // When the program had written the output up to each end, as far as the session saw it
  // while taking output in (to within a pump): what reached the emulator, the relay or the
  // pseudo-terminal's queue.
  [[nodiscard]] const std::vector<OutputChunk>& writes() const { return writes_; }
  // When the program had written the byte at this offset of received(); lastChunkAt() if the
  // session never saw it written.
  [[nodiscard]] Clock::time_point writtenAt(std::size_t offset) const;
  // The most output that was ever written and not yet shown: in the pseudo-terminal and the
  // relay, waiting for the link.
  [[nodiscard]] std::size_t mostInFlight() const { return mostInFlight_; }
  // Counts mostInFlight() from now on.
  void restartInFlightCount() { mostInFlight_ = 0; }
  // Just before the shell is forked; lastChunkAt() is this until the program writes.
  [[nodiscard]] Clock::time_point startedAt() const { return startedAt_; }
  [[nodiscard]] Clock::time_point lastChunkAt() const;
  // CPU time the program's threads have run so far, from the scheduler's own count.
  [[nodiscard]] std::uint64_t cpuNanoseconds() const;
  [[nodiscard]] const std::string& outputPipeText() const { return outputPipe_.text; }
  [[nodiscard]] const std::string& errorPipeText() const { return errorPipe_.text; }

 private:
  struct PipeReader {
    int fd = -1;
    std::string text;
  };

  void start(const TerminalSetup& setup);
  // Kills what still runs and frees everything; the destructor's work.
  void release();
  void writeToTerminal(std::string_view bytes);
  void readTerminal();
  void readReports();
  static void readPipe(PipeReader& pipe);
  // How many bytes the link lets through now.
  std::size_t takeLinkAllowance();
  // The relayed link: all the pseudo-terminal holds into the relay, and what is due of it on
  // to the emulator.
  void relayOutput();
  void showOutput(std::string_view bytes);
  // What the emulator sends: a typed key, or an answer, passed as setup.answers says.
  void sendFromEmulator(std::string_view bytes);
  // Sends bytes back over the link, `later` after the link's own delay.
  void sendBack(std::string_view bytes, Clock::duration later);
  // The emulator's answers that have crossed back by now, written to the program.
  void deliverAnswers();
  void noteWrites();
  void waitForActivity(std::chrono::milliseconds timeout);

  EmulatedScreen screen_;
  SequenceTracker sequence_;
  int masterFd_ = -1;
  int slaveFd_ = -1;  // kept open: the modes and the input queue stay readable after the exit
  int reportFd_ = -1;
  int inputPipeFd_ = -1;
  PipeReader outputPipe_;
  PipeReader errorPipe_;
  pid_t shellId_ = -1;
  pid_t programId_ = -1;
  std::optional<ExitStatus> exitStatus_;
  bool stopped_ = false;
  std::string received_;
  std::vector<OutputChunk> chunks_;
  Clock::time_point startedAt_;
  struct Relayed {
    Clock::time_point dueAt;  // when it has crossed the link's delay
    std::string bytes;
  };
  std::vector<OutputChunk> writes_;
  std::size_t mostInFlight_ = 0;
  LinkKind linkKind_ = LinkKind::Serial;
  Answers answerKind_ = Answers::Whole;
  bool isTyping_ = false;
  Clock::duration oneWay_{};
  std::deque<Relayed> relay_;  // the output on its way to the emulator
  std::size_t relayedBytes_ = 0;
  std::deque<Relayed> answers_;  // the emulator's answers on their way back
  double linkBytesPerSecond_ = 0.0;
  double linkCredit_ = 0.0;  // bytes the link may pass now
  Clock::time_point linkCreditAt_;
};

}  // namespace zarnovik::driver
