// libspeechd is opened with dlopen and its three functions looked up by name; a missing
// library, a missing function and a service that cannot be reached are each one line that
// says how to get it.
#include "speechd/speech_dispatcher_output.hpp"

#include <dlfcn.h>
#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "console/printable_text.hpp"
#include "speechd/libspeechd_api.hpp"

namespace zarnovik {

namespace {

constexpr std::string_view kHowToGetIt = "; install the Debian package speech-dispatcher";

// libspeechd's errors run over several lines and end in a colon before a reason it may not
// have: one line, its runs of white space one space, nothing dangling at its end.
std::string makeOneLine(std::string_view text) {
  std::string line;
  for (const char character : text) {
    const bool isSpace = character == ' ' || character == '\n' || character == '\t' || character == '\r';
    if (!isSpace) {
      line += character;
    } else if (!line.empty() && line.back() != ' ') {
      line += ' ';
    }
  }
  while (!line.empty() && (line.back() == ' ' || line.back() == ':')) line.pop_back();
  return showPrintable(line);
}

template <typename Function>
Function findFunction(void* handle, const char* name) {
  // POSIX guarantees that a function's address survives the trip through void*.
  return reinterpret_cast<Function>(
      dlsym(handle, name));  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
}

// A write to a socket whose far end has gone raises SIGPIPE, which the terminal console takes
// for the end of the program. For the length of a call into the library it is held back in
// this thread, and one raised meanwhile is taken off again, so that a speech-dispatcher that
// has gone away costs the player the voice, never the game.
class HeldBrokenPipe {
 public:
  HeldBrokenPipe() {
    sigemptyset(&pipeOnly_);
    sigaddset(&pipeOnly_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly_, &before_);
  }
  ~HeldBrokenPipe() {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) == 1 && sigismember(&before_, SIGPIPE) == 0) {
      const timespec noWait{};
      sigtimedwait(&pipeOnly_, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  HeldBrokenPipe(const HeldBrokenPipe&) = delete;
  HeldBrokenPipe& operator=(const HeldBrokenPipe&) = delete;
  HeldBrokenPipe(HeldBrokenPipe&&) = delete;
  HeldBrokenPipe& operator=(HeldBrokenPipe&&) = delete;

 private:
  sigset_t pipeOnly_{};
  sigset_t before_{};
};

}  // namespace

// The library stays loaded to the end of the process: unloading a library that may have
// registered handlers or thread-local state buys nothing at exit.
struct SpeechDispatcherOutput::Library {
  libspeechd::SayFunction say = nullptr;
  libspeechd::CloseFunction close = nullptr;
  libspeechd::Connection* connection = nullptr;

  Library() = default;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  Library(Library&&) = delete;
  Library& operator=(Library&&) = delete;
  ~Library() { closeConnection(); }

  void closeConnection() {
    if (connection == nullptr) return;
    const HeldBrokenPipe held;
    close(std::exchange(connection, nullptr));
  }
};

std::unique_ptr<SpeechDispatcherOutput> SpeechDispatcherOutput::open() {
  void* handle = dlopen(libspeechd::kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = dlerror();
    throw SpeechUnavailable("speech-dispatcher's library cannot be loaded (" +
                            makeOneLine(error != nullptr ? error : libspeechd::kLibraryName) + ")" +
                            std::string(kHowToGetIt));
  }
  auto library = std::make_unique<Library>();
  const auto openConnection = findFunction<libspeechd::OpenFunction>(handle, libspeechd::kOpenName);
  library->say = findFunction<libspeechd::SayFunction>(handle, libspeechd::kSayName);
  library->close = findFunction<libspeechd::CloseFunction>(handle, libspeechd::kCloseName);
  if (openConnection == nullptr || library->say == nullptr || library->close == nullptr) {
    throw SpeechUnavailable(std::string(libspeechd::kLibraryName) +
                            " is too old: it has no spd_open2, spd_say or spd_close" +
                            std::string(kHowToGetIt));
  }
  char* error = nullptr;
  {
    const HeldBrokenPipe held;
    library->connection =
        openConnection("zarnovik", "main", nullptr, libspeechd::ModeSingle, nullptr, 1, &error);
  }
  if (library->connection == nullptr) {
    const std::string reason = makeOneLine(error != nullptr ? error : "no reason given");
    std::free(error);  // NOLINT(cppcoreguidelines-no-malloc): the library's own allocation
    throw SpeechUnavailable("speech-dispatcher cannot be reached (" + reason + ")" +
                            std::string(kHowToGetIt));
  }
  std::free(error);  // NOLINT(cppcoreguidelines-no-malloc)
  return std::unique_ptr<SpeechDispatcherOutput>(new SpeechDispatcherOutput(std::move(library)));
}

SpeechDispatcherOutput::SpeechDispatcherOutput(std::unique_ptr<Library> library)
    : library_(std::move(library)) {}

SpeechDispatcherOutput::~SpeechDispatcherOutput() = default;

void SpeechDispatcherOutput::say(std::string_view sentence, SpeechKind kind) {
  if (library_->connection == nullptr || sentence.empty()) return;
  text_.assign(sentence);
  const libspeechd::Priority priority =
      kind == SpeechKind::Turn ? libspeechd::PriorityText : libspeechd::PriorityMessage;
  const HeldBrokenPipe held;
  if (library_->say(library_->connection, priority, text_.c_str()) < 0) library_->closeConnection();
}

}  // namespace zarnovik
