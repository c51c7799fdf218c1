// The service is started in a process group of its own, so that stopping it stops the output
// modules it started too, whatever state it is in. The recorder writes the rate and pitch
// and "begin TEXT" when a text reaches it, and "end" once it has been "said"; a text cut short
// has no end.
#include "driver/speech_service.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zarnovik::driver {

namespace {

using namespace std::chrono_literals;

constexpr auto kStartPatience = 10s;
// Read only by a game built with the sanitizers: libspeechd leaks a string of its own when it
// cannot connect.
const std::pair<std::string, std::string> kLeakCheck{"LSAN_OPTIONS", ZARNOVIK_SPEECHD_LEAK_OPTIONS};
constexpr auto kStopPatience = 5s;

std::string makeFolder(const char* pattern) {
  std::string path = pattern;
  if (mkdtemp(path.data()) == nullptr) throw std::runtime_error("cannot make a folder for speech-dispatcher");
  return path;
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream file(path);
  file << text;
  if (!file) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A configuration of the user's that forbids starting a service: libspeechd would otherwise
// start the system's speech-dispatcher, with the user's own settings, where ours is not.
void forbidStarting(const std::string& folder) {
  std::filesystem::create_directories(folder + "/xdg/speech-dispatcher");
  writeFile(folder + "/xdg/speech-dispatcher/speechd.conf", "DisableAutoSpawn\n");
}

// The module fills in only the first $DATA, so the end is a line of its own: it belongs to the
// text begun last, the module saying one at a time.
std::string recorderCommand(const std::string& logPath, std::chrono::milliseconds speakingTime) {
  std::string command = "{ echo settings $RATE $PITCH; echo begin \\'$DATA\\'; ";
  if (speakingTime.count() > 0) {
    command += "sleep " + std::to_string(static_cast<double>(speakingTime.count()) / 1000.0) + "; ";
  }
  return command + "echo end; } >>" + logPath;
}

sockaddr_un socketPlace(const std::string& path) {
  sockaddr_un place{};
  place.sun_family = AF_UNIX;
  std::strncpy(place.sun_path, path.c_str(), sizeof(place.sun_path) - 1);
  return place;
}

// A socket where one of ours listens, and a configuration that forbids starting another.
std::vector<std::pair<std::string, std::string>> environmentFor(const std::string& folder) {
  return {{"SPEECHD_ADDRESS", "unix_socket:" + folder + "/socket"},
          {"XDG_CONFIG_HOME", folder + "/xdg"},
          kLeakCheck};
}

}  // namespace

SpeechService::SpeechService(std::chrono::milliseconds speakingTime, const std::string& playerSettings)
    : folder_(makeFolder("/tmp/zarnovik-speech-XXXXXX")) {
  try {
    forbidStarting(folder_);
    writeConfiguration(speakingTime, playerSettings);
    start();
  } catch (...) {
    std::filesystem::remove_all(folder_);
    throw;
  }
}

SpeechService::~SpeechService() {
  if (serverId_ > 0) {
    // A stopped service would take the end only once it goes on.
    kill(-serverId_, SIGCONT);
    kill(-serverId_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopPatience;
    while (waitpid(serverId_, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(-serverId_, SIGKILL);
        waitpid(serverId_, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(10ms);
    }
    // Modules that outlived the server end when their pipe closes; these take any straggler.
    kill(-serverId_, SIGKILL);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

// Every text whole: no splitting at full stops, no punctuation stripped, no symbols spelled
// out. The null ALSA device takes the sound that the module never makes.
void SpeechService::writeConfiguration(std::chrono::milliseconds speakingTime,
                                       const std::string& playerSettings) const {
  std::filesystem::create_directories(folder_ + "/configuration/modules");
  writeFile(folder_ + "/configuration/speechd.conf",
            "AddModule \"recorder\" \"sd_generic\" \"recorder.conf\"\n"
            "DefaultModule recorder\n"
            "AudioOutputMethod \"alsa\"\n"
            "AudioALSADevice \"null\"\n"
            "LogLevel 3\n" +
                playerSettings);
  writeFile(folder_ + "/configuration/modules/recorder.conf",
            "GenericExecuteSynth \"" + recorderCommand(folder_ + "/heard", speakingTime) +
                "\"\n"
                "GenericMaxChunkLength 100000\n"
                "GenericDelimiters \"|\"\n"
                "GenericStripPunctChars \" \"\n"
                "AddVoice \"en\" \"male1\" \"recorder\"\n"
                "DefaultVoice \"recorder\"\n");
}

void SpeechService::start() {
  const std::string configuration = folder_ + "/configuration";
  const std::string socket = folder_ + "/socket";
  const std::string pidFile = folder_ + "/pid";
  std::vector<std::string> words{
      "speech-dispatcher", "--run-single",  "--config-dir", configuration, "--communication-method",
      "unix_socket",       "--socket-path", socket,         "--timeout",   "0",
      "--log-dir",         folder_,         "--pid-file",   pidFile};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string outPath = folder_ + "/server.out";
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  const int spawned = posix_spawnp(&serverId_, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    serverId_ = -1;
    throw std::runtime_error(
        std::string("cannot start speech-dispatcher (apt-get install speech-dispatcher): ") +
        std::strerror(spawned));
  }
  const auto deadline = std::chrono::steady_clock::now() + kStartPatience;
  while (!accepts()) {
    int status = 0;
    if (waitpid(serverId_, &status, WNOHANG) == serverId_) {
      serverId_ = -1;
      throw std::runtime_error("speech-dispatcher ended at its start:\n" + readFile(outPath));
    }
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("speech-dispatcher did not listen in time:\n" + readFile(outPath));
    }
    std::this_thread::sleep_for(20ms);
  }
}

bool SpeechService::accepts() const {
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  const sockaddr_un place = socketPlace(folder_ + "/socket");
  const bool connected = connect(probe, reinterpret_cast<const sockaddr*>(&place), sizeof(place)) ==
                         0;  // NOLINT: the sockets API
  close(probe);
  return connected;
}

// Once kill returns the server may still run a moment; a test that goes on meanwhile could
// see it answer. Its state in /proc says when it has stopped.
void SpeechService::stop() const {
  kill(-serverId_, SIGSTOP);
  const auto deadline = std::chrono::steady_clock::now() + kStopPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string stat = readFile("/proc/" + std::to_string(serverId_) + "/stat");
    const std::size_t afterName = stat.rfind(") ");
    if (afterName != std::string::npos && stat.compare(afterName + 2, 1, "T") == 0) return;
    std::this_thread::sleep_for(1ms);
  }
  throw std::runtime_error("speech-dispatcher did not stop in time");
}

void SpeechService::resume() const {
  kill(-serverId_, SIGCONT);
}

std::vector<std::pair<std::string, std::string>> SpeechService::clientEnvironment() const {
  return environmentFor(folder_);
}

std::string SpeechService::log() const {
  return readFile(folder_ + "/heard");
}

std::vector<HeardText> SpeechService::heard() const {
  std::vector<HeardText> texts;
  std::string rateAndPitch;
  std::istringstream lines(log());
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("settings ")) {
      rateAndPitch = line.substr(9);
    } else if (line.starts_with("begin ")) {
      texts.push_back({line.substr(6), false, rateAndPitch});
    } else if (line == "end" && !texts.empty()) {
      texts.back().ended = true;
    }
  }
  return texts;
}

UnreachableSpeech::UnreachableSpeech() : folder_(makeFolder("/tmp/zarnovik-nospeech-XXXXXX")) {
  forbidStarting(folder_);
}

UnreachableSpeech::~UnreachableSpeech() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::pair<std::string, std::string>> UnreachableSpeech::clientEnvironment() const {
  return environmentFor(folder_);
}

// Listening is enough: the kernel completes a connection into the backlog, and a client's
// writes fill the socket's buffer, with no accept and no read.
SilentSpeech::SilentSpeech() : folder_(makeFolder("/tmp/zarnovik-silentspeech-XXXXXX")) {
  forbidStarting(folder_);
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un place = socketPlace(folder_ + "/socket");
  if (listener_ < 0 ||
      bind(listener_, reinterpret_cast<const sockaddr*>(&place), sizeof(place)) !=
          0 ||  // NOLINT: the sockets API
      listen(listener_, SOMAXCONN) != 0) {
    if (listener_ >= 0) close(listener_);
    std::filesystem::remove_all(folder_);
    throw std::runtime_error("cannot listen for the silent speech service");
  }
}

SilentSpeech::~SilentSpeech() {
  close(listener_);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::pair<std::string, std::string>> SilentSpeech::clientEnvironment() const {
  return environmentFor(folder_);
}

}  // namespace zarnovik::driver
