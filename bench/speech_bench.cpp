// The time from a key to its turn's sentence reaching speech-dispatcher: the real game in a
// pseudo-terminal with --speech, a speech-dispatcher of the bench's own whose module writes
// each text to a file the moment it gets it (driver/speech_service.hpp), and the driver's bot
// pressing one key a turn, each once the last sentence has come, so that every key is the
// last before the keys pause. The time runs from the key's write to the pseudo-terminal to
// the text in the module's file: the game's wait for the pause, its frame, the hand-over to
// libspeechd, and speech-dispatcher's own queueing and module, which the game does not
// control, so that the figure bounds the hand-over from above.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bench_table.hpp"
#include "driver/game_bot.hpp"
#include "driver/screen_reader.hpp"
#include "driver/speech_service.hpp"
#include "driver/terminal_session.hpp"

namespace zarnovik::bench {
namespace {

using namespace std::chrono_literals;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr std::size_t kTurnsWanted = 100;
constexpr double kTargetMs = 200.0;

bool isPlayable(const driver::TerminalSession& session) {
  return driver::showsBoard(session) && driver::findPlayer(session).has_value() &&
         driver::shownLevelEnd(session) == driver::LevelEnd::None;
}

int run() {
  const driver::SpeechService service;
  driver::TerminalSetup setup;
  setup.arguments = {"--speech"};
  setup.environment = service.clientEnvironment();
  driver::TerminalSession session(setup);
  std::vector<double> keyToTextMs;
  // Levels, each from its first board: after a catch the title wants a key, after a cleared
  // level the next one comes by itself.
  for (int levels = 0; keyToTextMs.size() < kTurnsWanted && levels < 20; ++levels) {
    if (!session.waitUntil([&] { return driver::showsTitle(session) || isPlayable(session); }, 10s)) break;
    if (driver::showsTitle(session)) {
      session.waitForQuiet(100ms, 2s);
      session.sendBytes("x");
      if (!session.waitUntil([&] { return isPlayable(session); }, 10s)) break;
    }
    // The level's start is said at once; what comes after it is the turns'.
    session.waitForQuiet(300ms, 2s);
    while (keyToTextMs.size() < kTurnsWanted && isPlayable(session)) {
      const std::string key = driver::chooseKey(driver::readBoard(session));
      // Waiting runs turns by itself, said at a calm rate: no key's sentence to time.
      if (key == "0") break;
      const std::size_t heardBefore = service.heard().size();
      const auto sentAt = driver::Clock::now();
      session.sendBytes(key);
      if (!session.waitUntil([&] { return service.heard().size() > heardBefore; }, 5s)) break;
      keyToTextMs.push_back(Milliseconds(driver::Clock::now() - sentAt).count());
      session.waitForQuiet(30ms, 500ms);
    }
    if (keyToTextMs.size() >= kTurnsWanted) break;
    // The level played out by waiting (Esc would end the program), to its callout and past it.
    if (isPlayable(session)) session.sendBytes("0");
    session.waitUntil([&] { return !isPlayable(session); }, 30s);
    session.waitUntil([&] { return driver::shownLevelEnd(session) == driver::LevelEnd::None; }, 10s);
  }
  printSection("Speech: key to its sentence in speech-dispatcher's module (real game, pty, " +
               std::to_string(keyToTextMs.size()) + " turns)");
  const double middle = median(keyToTextMs);
  printRow("key -> sentence at speech-dispatcher, median", formatNumber(middle, " ms"), "", "",
           "<= " + formatNumber(kTargetMs, " ms", 0), verdict(middle <= kTargetMs && !keyToTextMs.empty()));
  printRow("key -> sentence at speech-dispatcher, p90", formatNumber(percentile(keyToTextMs, 90), " ms"), "",
           "", "-", "-");
  printRow("key -> sentence at speech-dispatcher, most", formatNumber(percentile(keyToTextMs, 100), " ms"),
           "", "", "-", "-");
  return keyToTextMs.empty() ? 1 : 0;
}

}  // namespace
}  // namespace zarnovik::bench

int main() {
  return zarnovik::bench::runMeasured("speech_bench", [] { return zarnovik::bench::run(); });
}
