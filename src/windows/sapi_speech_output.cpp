// COM is started here only for the voices, in the multithreaded apartment, where SAPI's
// asynchronous voices need no message loop of ours.
#include "windows/sapi_speech_output.hpp"

#include <windows.h>
// The GUIDs of sapi.h are defined in this file, so that no library of SAPI's is linked: the
// exe imports ole32, one of the KnownDLLs, and reaches SAPI through COM alone. sapi.h needs
// windows.h before it, and initguid.h.
#include <initguid.h>
// (kept apart, so that the order stays)
#include <sapi.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace zarnovik {

namespace {

constexpr DWORD kSpeakFlags = SPF_ASYNC | SPF_IS_NOT_XML;

std::string describeResult(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  std::string text = code;
  if (result == E_NOTIMPL) text += ", not implemented";
  return text;
}

std::wstring widen(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring result(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(), wide);
  return result;
}

ISpVoice* makeVoice() {
  ISpVoice* voice = nullptr;
  const HRESULT made = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                        reinterpret_cast<void**>(&voice));  // NOLINT: COM's out parameter
  if (FAILED(made) || voice == nullptr) {
    throw std::runtime_error("speech is not available here: SAPI's voice cannot be made (CoCreateInstance: " +
                             describeResult(made) + ")");
  }
  return voice;
}

}  // namespace

std::unique_ptr<SapiSpeechOutput> SapiSpeechOutput::open() {
  const HRESULT started = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (FAILED(started)) {
    throw std::runtime_error("speech is not available here: COM cannot be started (CoInitializeEx: " +
                             describeResult(started) + ")");
  }
  ISpVoice* turns = nullptr;
  ISpVoice* callouts = nullptr;
  try {
    turns = makeVoice();
    callouts = makeVoice();
    // Nothing to hear; only whether the voice speaks at all.
    const HRESULT spoken = callouts->Speak(L"", kSpeakFlags, nullptr);
    if (FAILED(spoken)) {
      throw std::runtime_error(
          "speech is not available here: SAPI's voice does not speak (ISpVoice::Speak: " +
          describeResult(spoken) + (spoken == E_NOTIMPL ? ", as under wine" : "") + ")");
    }
  } catch (...) {
    if (turns != nullptr) turns->Release();
    if (callouts != nullptr) callouts->Release();
    CoUninitialize();
    throw;
  }
  auto output = std::make_unique<SapiSpeechOutput>(*turns, *callouts);
  // The output holds its own references now.
  turns->Release();
  callouts->Release();
  output->ownsCom_ = true;
  return output;
}

SapiSpeechOutput::SapiSpeechOutput(ISpVoice& turns, ISpVoice& callouts) : turns_(turns), callouts_(callouts) {
  turns_.AddRef();
  callouts_.AddRef();
}

SapiSpeechOutput::~SapiSpeechOutput() {
  // What is still being said stops with the game.
  turns_.Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
  callouts_.Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
  turns_.Release();
  callouts_.Release();
  if (ownsCom_) CoUninitialize();
}

void SapiSpeechOutput::say(std::string_view sentence, SpeechKind kind) {
  if (sentence.empty()) return;
  text_ = widen(sentence);
  if (kind == SpeechKind::Turn) {
    turns_.Speak(text_.c_str(), kSpeakFlags | SPF_PURGEBEFORESPEAK, nullptr);
    return;
  }
  turns_.Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
  callouts_.Speak(text_.c_str(), kSpeakFlags, nullptr);
}

}  // namespace zarnovik
