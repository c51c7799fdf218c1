// Runs the built zarnovik with each kind of argument, without a terminal and without TERM,
// and checks what it writes where and the status it exits with.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/speech_service.hpp"

extern char** environ;

namespace zarnovik {
namespace {

struct RunResult {
  int exitStatus = -1;
  std::string out;
  std::string err;
};

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Runs the binary with stdin from /dev/null, TERM removed from the environment, and stdout
// into a file (or onto outPath, for /dev/full).
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zarnovik-cli-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::remove((folder_ + "/out").c_str());
    std::remove((folder_ + "/err").c_str());
    rmdir(folder_.c_str());
  }

  RunResult run(const std::vector<std::string>& arguments, std::string outPath = {},
                const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    if (outPath.empty()) outPath = folder_ + "/out";
    const std::string errPath = folder_ + "/err";

    std::vector<std::string> words{ZARNOVIK_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    std::vector<std::string> added;
    for (const auto& [name, value] : environment) added.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (std::strncmp(*entry, "TERM=", 5) != 0 && std::strncmp(*entry, "ZARNOVIK_SPEECH=", 16) != 0) {
        envp.push_back(*entry);
      }
    }
    for (std::string& entry : added) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);

    RunResult result;
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
      return result;
    }
    int status = 0;
    waitpid(child, &status, 0);
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (outPath == folder_ + "/out") result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
  }

  std::string folder_;
};

TEST_F(CommandLineTest, VersionPrintsNameAndProjectVersion) {
  const RunResult result = run({"--version"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, "zarnovik " ZARNOVIK_VERSION "\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(CommandLineTest, HelpGivesUsageControlsAndRulesWithinEightyColumns) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const RunResult result = run({option});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> lines = splitLines(result.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Usage: zarnovik [--speech | --help | --version]");
    EXPECT_EQ(result.out.back(), '\n');
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80U) << line;

    // Every command of play, the keypad rows among them, and the scoring rules.
    const char* const mentions[] = {"7 8 9",
                                    "4   6",
                                    "1 2 3",
                                    "  0 ",
                                    "  * ",
                                    "  + ",
                                    "Esc",
                                    "10 energy",
                                    "safe teleport",
                                    "up to 10",
                                    "ten more chasers",
                                    "80 x 24",
                                    "--speech",
                                    "ZARNOVIK_SPEECH=1",
                                    "speech-dispatcher",
                                    "F2",
                                    "-h, --help"};
    for (const char* mention : mentions) {
      EXPECT_NE(result.out.find(mention), std::string::npos) << "help does not mention \"" << mention << '"';
    }
  }
}

// Whatever is not understood is named on a line of its own before the usage line, and shown
// with its control characters (C0, DEL, C1 as a byte or as UTF-8, broken UTF-8) as '?', so
// that an argument cannot write escape codes to the terminal or break the line.
TEST_F(CommandLineTest, AnyOtherArgumentIsNamedBeforeTheUsageLineWithStatusTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--HELP"}, "unknown option '--HELP'"},
      {{"--help="}, "unknown option '--help='"},
      {{"-"}, "unknown option '-'"},
      {{"--version", "--bogus"}, "unknown option '--bogus'"},
      {{"help"}, "unexpected argument 'help'"},
      {{""}, "unexpected argument ''"},
      {{"--help", "extra"}, "unexpected argument 'extra'"},
      {{"--version", "--help"}, "one option at a time"},
      {{"-h", "-h"}, "one option at a time"},
      {{"--speech", "--help"}, "one option at a time"},
      {{"--speech", "--speech"}, "one option at a time"},
      {{"--speech", "now"}, "unexpected argument 'now'"},
      {{"--speech=1"}, "unknown option '--speech=1'"},
      {{"--\x1b]0;owned\x07"}, "unknown option '--?]0;owned?'"},
      {{"two\nlines\r"}, "unexpected argument 'two?lines?'"},
      {{"--\x7f\t"}, "unknown option '--\?\?'"},
      // The 8-bit CSI, 0x9B: alone, and as UTF-8 for U+009B.
      {{"--\2332J"}, "unknown option '--?2J'"},
      {{"--\302\2332J"}, "unknown option '--\?\?2J'"},
      // The edges of the C1 controls as UTF-8, U+0080 and U+009F; U+00A0 is printable.
      {{"--\302\200x"}, "unknown option '--\?\?x'"},
      {{"--\302\237x"}, "unknown option '--\?\?x'"},
      {{"--\302\240x"}, "unknown option '--\302\240x'"},
      {{"\xff\xe2\x82"}, "unexpected argument '?\?\?'"},
      {{"--größe", "--←"}, "unknown option '--größe'"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.problem);
    const RunResult result = run(test.arguments);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "zarnovik: " + test.problem + "\nUsage: zarnovik [--speech | --help | --version]\n");
  }
}

TEST_F(CommandLineTest, AnswerThatCannotBeWrittenExitsWithOne) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    const RunResult result = run({option}, "/dev/full");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("zarnovik: "), std::string::npos);
  }
}

// Without arguments the game itself starts, and without a terminal it refuses to play: status
// 1 and a reason, never the usage line of a bad argument.
TEST_F(CommandLineTest, NoArgumentStartsTheGame) {
  const RunResult result = run({});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind("zarnovik: ", 0), 0U) << result.err;
  EXPECT_EQ(result.err.find("usage"), std::string::npos) << result.err;
}

// Speech is opened before the terminal is looked at: where it cannot be had, its line comes
// first, though there is no terminal either. Only ZARNOVIK_SPEECH=1 asks for it.
TEST_F(CommandLineTest, SpeechAskedForWithoutSpeechDispatcherIsOneLineAndStatusOne) {
  const driver::UnreachableSpeech nowhere;
  struct Case {
    std::vector<std::string> arguments;
    const char* variable;  // ZARNOVIK_SPEECH, or nothing
    bool asksForSpeech;
  };
  const Case cases[] = {
      {{"--speech"}, nullptr, true},
      {{}, "1", true},
      {{"--speech"}, "0", true},
      {{}, "0", false},
      {{}, "", false},
      {{}, "yes", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.arguments.empty() ? "no argument" : "--speech") + ", ZARNOVIK_SPEECH " +
                 (test.variable != nullptr ? test.variable : "unset"));
    std::vector<std::pair<std::string, std::string>> environment = nowhere.clientEnvironment();
    if (test.variable != nullptr) environment.emplace_back("ZARNOVIK_SPEECH", test.variable);
    const RunResult result = run(test.arguments, {}, environment);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "");
    const std::vector<std::string> lines = splitLines(result.err);
    ASSERT_EQ(lines.size(), 1U) << result.err;
    const bool saysSpeech = lines[0].starts_with("zarnovik: speech-dispatcher cannot be reached (");
    EXPECT_EQ(saysSpeech, test.asksForSpeech) << lines[0];
    if (test.asksForSpeech) {
      EXPECT_TRUE(lines[0].ends_with("install the Debian package speech-dispatcher")) << lines[0];
    }
  }
}

}  // namespace
}  // namespace zarnovik
