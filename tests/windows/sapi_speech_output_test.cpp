// The sentences fed to SAPI's voices, through ISpVoice itself: two stand-in voices record
// every Speak (its text and flags) and their references, and the output must purge only
// turns, never a callout, and speak everything asynchronously as plain text.
#include "windows/sapi_speech_output.hpp"

#include <windows.h>
// sapi.h needs windows.h before it.
#include <sapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarnovik {
namespace {

struct SpeakCall {
  std::string voice;
  std::wstring text;  // L"(none)" for a purge with nothing to say
  // Compared as a whole, so a flag too many fails a case just as a missing one does.
  DWORD flags;
  friend bool operator==(const SpeakCall&, const SpeakCall&) = default;
};

// GoogleTest prints a failed comparison through this. Characters from 128 up become '?', so U+2014
// shows as '?' and two texts that differ only there print alike though they compare unequal. The
// stream goes back to decimal because the caller keeps using it after the flags.
std::ostream& operator<<(std::ostream& out, const SpeakCall& call) {
  std::string text;
  for (const wchar_t character : call.text) text += character < 128 ? static_cast<char>(character) : '?';
  return out << call.voice << " \"" << text << "\" flags 0x" << std::hex << call.flags << std::dec;
}

// Every method but Speak, AddRef and Release answers E_NOTIMPL, so that any other use shows.
// A COM interface has no virtual destructor by design: its objects end through Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class StandInVoice final : public ISpVoice {
 public:
  // The vector is held by reference and must outlive the voice; the name is the voice's own.
  StandInVoice(std::string name, std::vector<SpeakCall>& calls) : name_(std::move(name)), calls_(calls) {}

  [[nodiscard]] ULONG references() const { return references_; }

  // Copies the text during the call, so the caller's buffer need not last beyond it. A null text
  // is recorded as "(none)", which keeps a bare purge apart from an empty sentence. The stream
  // number is the count of calls on both voices so far, starting at 1.
  HRESULT STDMETHODCALLTYPE Speak(LPCWSTR text, DWORD flags, ULONG* stream) override {
    calls_.push_back({name_, text != nullptr ? std::wstring(text) : L"(none)", flags});
    if (stream != nullptr) *stream = static_cast<ULONG>(calls_.size());
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // Only counts and deletes nothing, even at zero: the test keeps its voices on the stack and
  // reads the count after the output has gone.
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }

  // COM wants the out pointer null when an interface is refused.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE SetNotifySink(ISpNotifySink*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetNotifyWindowMessage(HWND, UINT, WPARAM, LPARAM) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetNotifyCallbackFunction(SPNOTIFYCALLBACK*, WPARAM, LPARAM) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetNotifyCallbackInterface(ISpNotifyCallback*, WPARAM, LPARAM) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetNotifyWin32Event() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WaitForNotifyEvent(DWORD) override { return E_NOTIMPL; }
  // A handle has no room for E_NOTIMPL, so null stands for "no event" here and in
  // SpeakCompleteEvent.
  HANDLE STDMETHODCALLTYPE GetNotifyEventHandle() override { return nullptr; }
  HRESULT STDMETHODCALLTYPE SetInterest(ULONGLONG, ULONGLONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetEvents(ULONG, SPEVENT*, ULONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetInfo(SPEVENTSOURCEINFO*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetOutput(IUnknown*, WINBOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetOutputObjectToken(ISpObjectToken**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetOutputStream(ISpStreamFormat**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Pause() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Resume() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetVoice(ISpObjectToken*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetVoice(ISpObjectToken**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SpeakStream(IStream*, DWORD, ULONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetStatus(SPVOICESTATUS*, LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Skip(LPCWSTR, LONG, ULONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPriority(SPVPRIORITY) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPriority(SPVPRIORITY*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetAlertBoundary(SPEVENTENUM) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetAlertBoundary(SPEVENTENUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetRate(LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRate(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetVolume(USHORT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetVolume(USHORT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WaitUntilDone(ULONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSyncSpeakTimeout(ULONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSyncSpeakTimeout(ULONG*) override { return E_NOTIMPL; }
  HANDLE STDMETHODCALLTYPE SpeakCompleteEvent() override { return nullptr; }
  HRESULT STDMETHODCALLTYPE IsUISupported(LPCWSTR, void*, ULONG, WINBOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DisplayUI(HWND, LPCWSTR, LPCWSTR, void*, ULONG) override { return E_NOTIMPL; }

 private:
  std::string name_;
  std::vector<SpeakCall>& calls_;
  // The creator's own reference, as a COM object starts with. The test therefore expects 2 while
  // the output holds the voice and 1 afterwards.
  ULONG references_ = 1;
};
#pragma GCC diagnostic pop

// SPF_IS_NOT_XML keeps SAPI from reading "<1>" in a sentence as markup.
constexpr DWORD kSaid = SPF_ASYNC | SPF_IS_NOT_XML;
// A purge drops what is pending on the voice it is given to and on no other, which is why turns
// and callouts need a voice each.
constexpr DWORD kSaidAlone = SPF_ASYNC | SPF_IS_NOT_XML | SPF_PURGEBEFORESPEAK;

TEST(SapiSpeechOutputTest, TurnsPurgeOnlyTurnsAndCalloutsAreQueuedWhole) {
  struct Sentence {
    const char* text;
    SpeechKind kind;
  };
  // The expected calls run in order across both voices and leave out those made when the output is
  // destroyed, which are the same for each case and are checked separately.
  struct Case {
    const char* name;
    std::vector<Sentence> sentences;
    std::vector<SpeakCall> calls;
  };
  // A turn costs one call and a callout two, a bare purge on "turns" and then the sentence on
  // "callouts": one turn and two callouts make 1 + 2 + 2 = 5 calls. An empty sentence costs none,
  // so the last case's two sentences leave one call, with the bytes E2 80 94 arriving as the
  // single character U+2014.
  const Case cases[] = {
      {"a turn purges the turns before it",
       {{"M left", SpeechKind::Turn}, {"K up", SpeechKind::Turn}},
       {{"turns", L"M left", kSaidAlone}, {"turns", L"K up", kSaidAlone}}},
      {"a callout purges the turn being said and queues behind callouts",
       {{"M left", SpeechKind::Turn},
        {"Yahoo! Level cleared.", SpeechKind::Callout},
        {"Level 2", SpeechKind::Callout}},
       {{"turns", L"M left", kSaidAlone},
        {"turns", L"(none)", SPF_PURGEBEFORESPEAK},
        {"callouts", L"Yahoo! Level cleared.", kSaid},
        {"turns", L"(none)", SPF_PURGEBEFORESPEAK},
        {"callouts", L"Level 2", kSaid}}},
      {"a turn after a callout leaves the callout's voice alone",
       {{"Level 1", SpeechKind::Callout}, {"S down", SpeechKind::Turn}},
       {{"turns", L"(none)", SPF_PURGEBEFORESPEAK},
        {"callouts", L"Level 1", kSaid},
        {"turns", L"S down", kSaidAlone}}},
      {"UTF-8 reaches the voice as UTF-16, and nothing is never spoken",
       {{"", SpeechKind::Turn}, {"Game over \xE2\x80\x94 again <1>", SpeechKind::Turn}},
       {{"turns", L"Game over \x2014 again <1>", kSaidAlone}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Declared before the voices and the output, so it is destroyed last: the output's destructor
    // still speaks through voices that write here.
    std::vector<SpeakCall> calls;
    StandInVoice turns("turns", calls);
    StandInVoice callouts("callouts", calls);
    {
      // The inner block ends the output's life before the final checks, while the voices and their
      // record still exist.
      SapiSpeechOutput output(turns, callouts);
      // The output takes one reference to each voice on construction, beside the test's own.
      EXPECT_EQ(turns.references(), 2U);
      EXPECT_EQ(callouts.references(), 2U);
      for (const Sentence& sentence : test.sentences) output.say(sentence.text, sentence.kind);
      EXPECT_EQ(calls, test.calls);
      // Emptied so that what follows holds only the calls made by the output's destructor.
      calls.clear();
    }
    // The game's end stops both voices and gives them back.
    const std::vector<SpeakCall> atTheEnd = {{"turns", L"(none)", SPF_PURGEBEFORESPEAK},
                                             {"callouts", L"(none)", SPF_PURGEBEFORESPEAK}};
    // The order counts here too: turns are purged first, then callouts.
    EXPECT_EQ(calls, atTheEnd);
    EXPECT_EQ(turns.references(), 1U);
    EXPECT_EQ(callouts.references(), 1U);
  }
}

}  // namespace
}  // namespace zarnovik
