// A speech-dispatcher of the tests' own: started with a private configuration, socket and logs
// in a folder of its own, whose only output module (sd_generic) writes each text it is given
// to a file instead of a sound device. What a player would hear is read back from that file.
// No desktop session, no audio device, nothing of the user's settings. Stopped, and its
// folder removed, when it goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace zarnovik::driver {

// One text the module was given: begun, and ended unless it was cut short; the rate and the
// pitch it was to be said at, as the module was handed them.
struct HeardText {
  std::string text;
  bool ended = false;
  std::string rateAndPitch;
};

class SpeechService {
 public:
  // speakingTime: how long each text takes to "say", so that the next one can cut it short.
  // playerSettings: lines of speechd.conf, as a player sets their own defaults.
  explicit SpeechService(std::chrono::milliseconds speakingTime = std::chrono::milliseconds(0),
                         const std::string& playerSettings = {});
  ~SpeechService();
  SpeechService(const SpeechService&) = delete;
  SpeechService& operator=(const SpeechService&) = delete;
  SpeechService(SpeechService&&) = delete;
  SpeechService& operator=(SpeechService&&) = delete;

  // What SPEECHD_ADDRESS must say for libspeechd to reach this service.
  [[nodiscard]] std::string address() const { return "unix_socket:" + folder_ + "/socket"; }
  // The variables a program is started with to speak here and nowhere else (and, for a game
  // built with the sanitizers, a leak check that passes over libspeechd's own leak).
  [[nodiscard]] std::vector<std::pair<std::string, std::string>> clientEnvironment() const;
  // The service and its modules stopped (SIGSTOP) as a hung service is: its connections
  // stay open, but nothing is read, answered or said until resume. Returns once it has stopped.
  void stop() const;
  void resume() const;
  // Every text given to the module so far, in order.
  [[nodiscard]] std::vector<HeardText> heard() const;
  // The module's file as it stands.
  [[nodiscard]] std::string log() const;

 private:
  void writeConfiguration(std::chrono::milliseconds speakingTime, const std::string& playerSettings) const;
  void start();
  [[nodiscard]] bool accepts() const;

  std::string folder_;
  pid_t serverId_ = -1;
};

// A setting in which speech-dispatcher can be neither reached nor started: a socket where none
// listens, and a configuration that forbids starting one. Its folder goes with it.
class UnreachableSpeech {
 public:
  UnreachableSpeech();
  ~UnreachableSpeech();
  UnreachableSpeech(const UnreachableSpeech&) = delete;
  UnreachableSpeech& operator=(const UnreachableSpeech&) = delete;
  UnreachableSpeech(UnreachableSpeech&&) = delete;
  UnreachableSpeech& operator=(UnreachableSpeech&&) = delete;

  [[nodiscard]] std::vector<std::pair<std::string, std::string>> clientEnvironment() const;

 private:
  std::string folder_;
};

// A speech-dispatcher that has hung: a socket that takes connections and then neither reads
// nor answers. Autostarting another is forbidden, as for UnreachableSpeech.
class SilentSpeech {
 public:
  SilentSpeech();
  ~SilentSpeech();
  SilentSpeech(const SilentSpeech&) = delete;
  SilentSpeech& operator=(const SilentSpeech&) = delete;
  SilentSpeech(SilentSpeech&&) = delete;
  SilentSpeech& operator=(SilentSpeech&&) = delete;

  [[nodiscard]] std::vector<std::pair<std::string, std::string>> clientEnvironment() const;

 private:
  std::string folder_;
  int listener_ = -1;
};

}  // namespace zarnovik::driver
