/*
 * Runs the whole program through runProgram with a console factory per case and checks how each
 * run ends. A headless console with scripted keys stands for a normal exit, while factories that
 * throw, or a console that runs out of frames, stand for failures. Standard errors must become one
 * line on stderr and status 1; an exception of another type must pass through.
 */
#include "flow/program_run.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "headless/headless_console.hpp"

namespace zarnovik {
namespace {

// Not derived from std::exception, so a handler for that base class does not match it.
struct Thrown {};

TEST(ProgramRunTest, EscOnTheTitleEndsWithStatusZero) {
  const int status = runProgram([] {
    auto console = std::make_unique<HeadlessConsole>();
    console->pressKey("\x1b");
    console->pressKeyAtFrame(30, "x");
    return console;
  });
  EXPECT_EQ(status, 0);
}

TEST(ProgramRunTest, EachFailureIsOneLineAndStatusOne) {
  struct FailureCase {
    const char* name;
    std::function<std::unique_ptr<Console>()> makeConsole;
    std::string line;
  };
  const FailureCase cases[] = {
      {"the console refuses",
       []() -> std::unique_ptr<Console> { throw std::runtime_error("not a terminal"); },
       "zarnovik: not a terminal\n"},
      {"memory runs out", []() -> std::unique_ptr<Console> { throw std::bad_alloc(); },
       "zarnovik: Out of memory\n"},
      {"a script runs dry mid-game",
       [] {
         auto console = std::make_unique<HeadlessConsole>();
         console->setFrameLimit(5);
         return console;
       },
       "zarnovik: "},
  };
  for (const FailureCase& test : cases) {
    SCOPED_TRACE(test.name);
    ::testing::internal::CaptureStderr();
    const int status = runProgram(test.makeConsole);
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    // Finding the text at position 0 makes this a prefix test, so the last case need not fix the
    // wording after "zarnovik: ".
    EXPECT_EQ(written.rfind(test.line, 0), 0U) << written;
    // The first newline must also be the last character. Empty output would pass here, as npos
    // equals size() - 1 when the size is 0, so the prefix test above is what rules it out.
    EXPECT_EQ(written.find('\n'), written.size() - 1) << written;
  }
}

TEST(ProgramRunTest, OtherExceptionsReachTheCaller) {
  EXPECT_THROW(runProgram([]() -> std::unique_ptr<Console> { throw Thrown{}; }), Thrown);
}

}  // namespace
}  // namespace zarnovik
