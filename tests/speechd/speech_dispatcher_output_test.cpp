// The game's speech-dispatcher output against a real speech-dispatcher of the test's own,
// whose module takes a while to "say" each text: which sentences a later one cuts short and
// which it never does, the player's own rate and pitch, the line when the service cannot be
// reached or never answers, and a service that stops or goes away under a game that goes on.
#include "speechd/speech_dispatcher_output.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "driver/speech_service.hpp"

namespace zarnovik {
namespace {

using namespace std::chrono_literals;
using driver::HeardText;
using driver::SpeechService;

// Long enough that the sentences after one are all handed over while it is still being said.
constexpr auto kSpeakingTime = 300ms;

void speakTo(const std::vector<std::pair<std::string, std::string>>& environment) {
  for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
}

std::string describe(const std::vector<HeardText>& heard) {
  std::string text;
  for (const HeardText& entry : heard) text += "[" + entry.text + (entry.ended ? "" : " (cut)") + "] ";
  return text;
}

// Waits until the text has begun, or been said to its end.
bool waitUntilHeard(const SpeechService& service, const std::string& text, bool toItsEnd) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    for (const HeardText& entry : service.heard()) {
      if (entry.text == text && (entry.ended || !toItsEnd)) return true;
    }
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

struct Sentence {
  const char* text;
  SpeechKind kind;
  // Handed over once the sentence before it is being said, not at once: a sentence handed
  // over before the one before it has reached the module may find nothing to cut yet.
  bool whileBeingSaid = false;
};

TEST(SpeechDispatcherOutputTest, ANewSentenceCutsATurnShortButNeverACallout) {
  struct Case {
    const char* name;
    std::vector<Sentence> sentences;
    // Said to their end, in this order; the others are cut short or never begun.
    std::vector<std::string> ended;
  };
  const Case cases[] = {
      {"a turn cuts the turn before it",
       {{"first turn", SpeechKind::Turn}, {"second turn", SpeechKind::Turn, true}},
       {"second turn"}},
      {"turns wait behind a callout, and only the last of them is said",
       {{"Level 1", SpeechKind::Callout},
        {"old turn", SpeechKind::Turn, true},
        {"new turn", SpeechKind::Turn}},
       {"Level 1", "new turn"}},
      {"a callout cuts the turn before it",
       {{"a turn", SpeechKind::Turn}, {"Caught", SpeechKind::Callout, true}},
       {"Caught"}},
      {"a callout waits for the callout before it",
       {{"Cleared", SpeechKind::Callout}, {"Level 2", SpeechKind::Callout, true}},
       {"Cleared", "Level 2"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const SpeechService service(kSpeakingTime);
    speakTo(service.clientEnvironment());
    const std::unique_ptr<SpeechDispatcherOutput> output = SpeechDispatcherOutput::open();
    const char* before = nullptr;
    for (const Sentence& sentence : test.sentences) {
      if (sentence.whileBeingSaid) {
        ASSERT_TRUE(waitUntilHeard(service, before, false)) << before;
      }
      output->say(sentence.text, sentence.kind);
      before = sentence.text;
    }
    ASSERT_TRUE(waitUntilHeard(service, test.ended.back(), true)) << describe(service.heard());
    // Anything cut would have begun by now, behind the last one.
    std::this_thread::sleep_for(kSpeakingTime);
    std::vector<std::string> ended;
    for (const HeardText& entry : service.heard()) {
      if (entry.ended) ended.push_back(entry.text);
    }
    EXPECT_EQ(ended, test.ended) << describe(service.heard());
  }
}

TEST(SpeechDispatcherOutputTest, AServiceThatCannotBeReachedIsOneLineNamingThePackage) {
  const driver::UnreachableSpeech nowhere;
  speakTo(nowhere.clientEnvironment());
  try {
    SpeechDispatcherOutput::open();
    FAIL() << "speech opened where no service listens";
  } catch (const SpeechUnavailable& unavailable) {
    const std::string line = unavailable.what();
    EXPECT_TRUE(line.starts_with("speech-dispatcher cannot be reached (")) << line;
    EXPECT_TRUE(line.ends_with("; install the Debian package speech-dispatcher")) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(line.find(":)"), std::string::npos) << "a dangling colon: " << line;
  }
}

// Nothing is set on the connection: the rate and pitch the player gave speech-dispatcher hold
// for every kind of sentence.
TEST(SpeechDispatcherOutputTest, ThePlayersOwnRateAndPitchHold) {
  const SpeechService service(0ms, "DefaultRate 40\nDefaultPitch -20\n");
  speakTo(service.clientEnvironment());
  const std::unique_ptr<SpeechDispatcherOutput> output = SpeechDispatcherOutput::open();
  output->say("Level 1", SpeechKind::Callout);
  output->say("M left", SpeechKind::Turn);
  ASSERT_TRUE(waitUntilHeard(service, "M left", true)) << describe(service.heard());
  for (const HeardText& heard : service.heard()) EXPECT_EQ(heard.rateAndPitch, "40.00 -20.00") << heard.text;
}

// A service that stops answering mid-game (stopped, hung, its socket full) holds no sentence
// and no way out: every sentence is left at once, and the output closes within a moment
// whether or not the service comes back. What waited meanwhile is said once it does, a turn
// not yet handed over given up for anything newer, as the service itself would cut it.
TEST(SpeechDispatcherOutputTest, AStoppedServiceHoldsNeitherTheGameNorItsWayOut) {
  struct Case {
    const char* name;
    bool comesBack;
  };
  const Case cases[] = {{"comes back", true}, {"stays stopped to the end", false}};
  // Enough to fill any socket's buffer, were each handed over as it came.
  const std::string longTurn(4000, 't');
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const SpeechService service;
    speakTo(service.clientEnvironment());
    std::unique_ptr<SpeechDispatcherOutput> output = SpeechDispatcherOutput::open();
    service.stop();
    output->say("Level 1", SpeechKind::Callout);
    for (int turn = 0; turn < 2000; ++turn) output->say(longTurn, SpeechKind::Turn);
    output->say("Caught", SpeechKind::Callout);
    output->say("last turn", SpeechKind::Turn);
    if (test.comesBack) {
      service.resume();
      ASSERT_TRUE(waitUntilHeard(service, "last turn", true)) << describe(service.heard());
      std::vector<std::string> heard;
      for (const HeardText& entry : service.heard()) heard.push_back(entry.text);
      EXPECT_EQ(heard, (std::vector<std::string>{"Level 1", "Caught", "last turn"}));
    }
    const auto closing = std::chrono::steady_clock::now();
    output.reset();
    const auto closed = std::chrono::steady_clock::now() - closing;
    EXPECT_LT(closed, 2s) << std::chrono::duration_cast<std::chrono::milliseconds>(closed).count() << " ms";
    service.resume();
  }
}

// The test's process has SIGPIPE's default action: a broken pipe let through would end it.
TEST(SpeechDispatcherOutputTest, AServiceThatGoesAwayLeavesTheGameSilentButRunning) {
  std::unique_ptr<SpeechDispatcherOutput> output;
  {
    const SpeechService service;
    speakTo(service.clientEnvironment());
    output = SpeechDispatcherOutput::open();
    output->say("before", SpeechKind::Turn);
    ASSERT_TRUE(waitUntilHeard(service, "before", true));
  }
  for (int sentence = 0; sentence < 3; ++sentence) output->say("after", SpeechKind::Callout);
  SUCCEED();
}

// A service that has hung at the start: the game does not wait for it, and says why. Last:
// the connection's thread is left inside spd_open2, which writes state of the library's own,
// and no other test's open may run beside it (the game opens once).
TEST(SpeechDispatcherOutputTest, AServiceThatNeverAnswersIsOneLineOnceItsPatienceRunsOut) {
  const driver::SilentSpeech silent;
  speakTo(silent.clientEnvironment());
  try {
    SpeechDispatcherOutput::open(200ms);
    FAIL() << "speech opened where the service never answers";
  } catch (const SpeechUnavailable& unavailable) {
    EXPECT_EQ(std::string(unavailable.what()),
              "speech-dispatcher does not answer (waited 200 ms); restart it, or play without --speech");
  }
}

}  // namespace
}  // namespace zarnovik
