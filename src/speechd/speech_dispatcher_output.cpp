// libspeechd is opened with dlopen and its three functions looked up by name; a missing
// library, a missing function and a service that cannot be reached are each one line that
// says how to get it, and a service that does not answer one that says what to do.
#include "speechd/speech_dispatcher_output.hpp"

#include <dlfcn.h>
#include <pthread.h>

#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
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

// A broken pipe, raised by a write to a service that has gone, is the thread's own signal:
// held back in the connection's thread from its start, it stays pending there, never taken,
// instead of ending the game. The rest of the mask is the caller's while the connection
// opens, so that a speech-dispatcher that libspeechd starts inherits no other.
std::thread startWithBrokenPipeHeld(std::function<void()> work) {
  sigset_t pipeOnly;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &before);
  std::thread thread(std::move(work));
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

// Once open, before the terminal is touched, the connection's thread takes no signal at all:
// the terminal's own (a new size, Ctrl+C, the alarm that cuts a write short) must reach the
// game's thread, which waits for them.
void holdAllSignals() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

// Callouts come a few a level; more than this waiting means the service has stopped taking
// them, and the oldest are the stalest.
constexpr std::size_t kMostWaitingCallouts = 4;
// How long the way out waits for the service to take the last sentences and the close.
constexpr std::chrono::milliseconds kClosePatience{500};

}  // namespace

// What the game's thread and the connection's share. The connection itself is opened, used
// and closed by the connection's thread alone, the only thread that ever calls libspeechd.
// The library stays loaded to the end of the process: unloading a library that may have
// registered handlers or thread-local state buys nothing at exit.
struct SpeechDispatcherOutput::Channel {
  libspeechd::OpenFunction open = nullptr;
  libspeechd::SayFunction say = nullptr;
  libspeechd::CloseFunction close = nullptr;

  std::mutex mutex;
  std::condition_variable changed;
  // Waiting to be handed over, in order; the turn, if any, comes after all of them.
  std::deque<std::string> callouts;
  std::optional<std::string> turn;
  bool isOpen = false;
  // The connection is gone or never came: why, for open; nothing more is handed over.
  bool hasEnded = false;
  std::string openFailure;
  // The game is ending: hand over what waits, then close.
  bool isClosing = false;

  void speak();
  // The next sentence to hand over, or nothing once closing has nothing left.
  std::optional<std::pair<std::string, libspeechd::Priority>> takeNext();
  void end(std::string failure);
};

void SpeechDispatcherOutput::Channel::speak() {
  char* error = nullptr;
  libspeechd::Connection* connection =
      open("zarnovik", "main", nullptr, libspeechd::ModeSingle, nullptr, 1, &error);
  if (connection == nullptr) {
    std::string reason = makeOneLine(error != nullptr ? error : "no reason given");
    std::free(error);  // NOLINT(cppcoreguidelines-no-malloc): the library's own allocation
    end("speech-dispatcher cannot be reached (" + reason + ")" + std::string(kHowToGetIt));
    return;
  }
  std::free(error);  // NOLINT(cppcoreguidelines-no-malloc)
  holdAllSignals();
  {
    const std::lock_guard lock(mutex);
    isOpen = true;
  }
  changed.notify_all();
  while (const auto next = takeNext()) {
    if (say(connection, next->second, next->first.c_str()) < 0) break;
  }
  close(connection);
  end({});
}

std::optional<std::pair<std::string, libspeechd::Priority>> SpeechDispatcherOutput::Channel::takeNext() {
  std::unique_lock lock(mutex);
  changed.wait(lock, [&] { return isClosing || !callouts.empty() || turn; });
  if (!callouts.empty()) {
    std::string callout = std::move(callouts.front());
    callouts.pop_front();
    return std::pair{std::move(callout), libspeechd::PriorityMessage};
  }
  if (turn) return std::pair{*std::exchange(turn, std::nullopt), libspeechd::PriorityText};
  return std::nullopt;
}

void SpeechDispatcherOutput::Channel::end(std::string failure) {
  {
    const std::lock_guard lock(mutex);
    hasEnded = true;
    openFailure = std::move(failure);
    callouts.clear();
    turn.reset();
  }
  changed.notify_all();
}

std::unique_ptr<SpeechDispatcherOutput> SpeechDispatcherOutput::open(std::chrono::milliseconds patience) {
  void* handle = dlopen(libspeechd::kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = dlerror();
    throw SpeechUnavailable("speech-dispatcher's library cannot be loaded (" +
                            makeOneLine(error != nullptr ? error : libspeechd::kLibraryName) + ")" +
                            std::string(kHowToGetIt));
  }
  auto channel = std::make_shared<Channel>();
  channel->open = findFunction<libspeechd::OpenFunction>(handle, libspeechd::kOpenName);
  channel->say = findFunction<libspeechd::SayFunction>(handle, libspeechd::kSayName);
  channel->close = findFunction<libspeechd::CloseFunction>(handle, libspeechd::kCloseName);
  if (channel->open == nullptr || channel->say == nullptr || channel->close == nullptr) {
    throw SpeechUnavailable(std::string(libspeechd::kLibraryName) +
                            " is too old: it has no spd_open2, spd_say or spd_close" +
                            std::string(kHowToGetIt));
  }
  std::thread connection = startWithBrokenPipeHeld([channel] { channel->speak(); });
  std::unique_lock lock(channel->mutex);
  if (!channel->changed.wait_for(lock, patience, [&] { return channel->isOpen || channel->hasEnded; })) {
    // Left to answer, or not, on its own: it closes as soon as it can.
    channel->isClosing = true;
    lock.unlock();
    connection.detach();
    throw SpeechUnavailable("speech-dispatcher does not answer (waited " + std::to_string(patience.count()) +
                            " ms); restart it, or play without --speech");
  }
  if (!channel->isOpen) {
    const std::string failure = channel->openFailure;
    lock.unlock();
    connection.join();
    throw SpeechUnavailable(failure);
  }
  lock.unlock();
  return std::unique_ptr<SpeechDispatcherOutput>(
      new SpeechDispatcherOutput(std::move(channel), std::move(connection)));
}

SpeechDispatcherOutput::SpeechDispatcherOutput(std::shared_ptr<Channel> channel, std::thread connection)
    : channel_(std::move(channel)), connection_(std::move(connection)) {}

SpeechDispatcherOutput::~SpeechDispatcherOutput() {
  std::unique_lock lock(channel_->mutex);
  channel_->isClosing = true;
  channel_->changed.notify_all();
  const bool hasClosed = channel_->changed.wait_for(lock, kClosePatience, [&] { return channel_->hasEnded; });
  lock.unlock();
  if (hasClosed) {
    connection_.join();
  } else {
    connection_.detach();
  }
}

void SpeechDispatcherOutput::say(std::string_view sentence, SpeechKind kind) {
  if (sentence.empty()) return;
  {
    const std::lock_guard lock(channel_->mutex);
    if (channel_->hasEnded) return;
    // Anything newer would cut a waiting turn at the service: it is not handed over at all.
    channel_->turn.reset();
    if (kind == SpeechKind::Turn) {
      channel_->turn.emplace(sentence);
    } else {
      if (channel_->callouts.size() == kMostWaitingCallouts) channel_->callouts.pop_front();
      channel_->callouts.emplace_back(sentence);
    }
  }
  channel_->changed.notify_all();
}

}  // namespace zarnovik
