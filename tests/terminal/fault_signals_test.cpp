// A fault of the program's own, in a child process with a pseudo-terminal for its input and a
// pipe where the screen would be: the shell's modes come back, the reset bytes are written
// once, and the child dies by the fault's own signal. What the game cannot be made to do on
// purpose (write where it may not, overflow its stack, call std::terminate) is done here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "terminal/terminal_modes.hpp"
#include "terminal/terminal_signals.hpp"

namespace zarnovik {
namespace {

constexpr std::string_view kResetText = "\x1b[0m\x1b[H\x1b[2J\x1b[?1049l\x1b[?25h";

// Read through a volatile, so that the compiler can neither prove the recursion endless nor
// fold it away.
volatile int deepest = 1 << 30;

// Deep enough to run past any stack limit; the volatile buffer keeps every frame.
int recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth >= deepest) return frame[0];
  return recurse(depth + 1) + frame[0];
}

// Into a page that may not be touched: a fault of the processor's own, and not one that a
// sanitizer's null check would turn into an abort first.
void writeIntoAForbiddenPage() {
  void* const page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) std::abort();
  *static_cast<volatile int*>(page) = 1;
}

void throwFromNoexcept() noexcept {
  // Through a function the compiler cannot see, so that it cannot prove the throw.
  const std::function<void()> fail = [] { throw std::runtime_error("a fault of the test's own"); };
  fail();
}

struct FaultCase {
  const char* name;
  std::function<void()> fault;
  int signal;
  bool armed = true;
};

const FaultCase kFaultCases[] = {
    {"WriteIntoAForbiddenPage", writeIntoAForbiddenPage, SIGSEGV},
    {"StackOverflow", [] { recurse(0); }, SIGSEGV},
    {"TerminateOnAnEscapingException", [] { throwFromNoexcept(); }, SIGABRT},
    {"Abort", [] { std::abort(); }, SIGABRT},
    {"IllegalInstruction", [] { __builtin_trap(); }, SIGILL},
    {"SigbusSent", [] { raise(SIGBUS); }, SIGBUS},
    {"SigfpeSent", [] { raise(SIGFPE); }, SIGFPE},
    {"SigtrapSent", [] { raise(SIGTRAP); }, SIGTRAP},
    {"SigsysSent", [] { raise(SIGSYS); }, SIGSYS},
    // Once the terminal is given back there is nothing to restore and nothing to write.
    {"SegvAfterTheTerminalWasGivenBack", writeIntoAForbiddenPage, SIGSEGV, false},
};

void PrintTo(const FaultCase& test, std::ostream* out) {
  *out << test.name;
}

class FaultSignalsTest : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultSignalsTest, GiveTheTerminalBackThenEndByTheSignal) {
  const FaultCase& test = GetParam();
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  termios shell{};
  ASSERT_EQ(tcgetattr(terminal, &shell), 0);
  ASSERT_NE(shell.c_lflag & ICANON, 0U) << "a new terminal starts in line mode";
  int screen[2];
  ASSERT_EQ(pipe(screen), 0);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    dup2(terminal, STDIN_FILENO);
    close(screen[0]);
    const termios game = TerminalModes::gameModesOf(shell);
    tcsetattr(STDIN_FILENO, TCSANOW, &game);
    const TerminalSignals signals;
    TerminalSignals::armEmergencyExit(shell, kResetText, screen[1]);
    if (!test.armed) {
      TerminalSignals::disarmEmergencyExit();
      tcsetattr(STDIN_FILENO, TCSANOW, &shell);
    }
    test.fault();
    _exit(0);
  }
  close(screen[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  std::string written;
  char buffer[256];
  for (ssize_t got; (got = read(screen[0], buffer, sizeof buffer)) > 0;)
    written.append(buffer, static_cast<std::size_t>(got));
  close(screen[0]);
  termios after{};
  ASSERT_EQ(tcgetattr(terminal, &after), 0);
  close(terminal);
  close(master);

  ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), test.signal);
  EXPECT_NE(after.c_lflag & ICANON, 0U) << "line mode is off";
  EXPECT_NE(after.c_lflag & ECHO, 0U) << "echo is off";
  EXPECT_EQ(written, test.armed ? kResetText : "");
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultSignalsTest, testing::ValuesIn(kFaultCases),
                         [](const testing::TestParamInfo<FaultCase>& tested) {
                           return std::string(tested.param.name);
                         });

}  // namespace
}  // namespace zarnovik
