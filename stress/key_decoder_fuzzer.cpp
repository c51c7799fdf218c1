// libFuzzer target: the key decoder fed what a terminal could send, at the times a console
// could read it, with its promises checked after every step. The bytes are read as a list:
//   F8 t   t ms pass with no pause (the rest of a burst arriving late within one read)
//   F9 t   a pause: nothing more waits, so the decoder is told to finish (after the console's
//          short wait if a sequence is begun); then 2t ms pass, within the escape window or
//          past it
//   FA b   the byte b itself (so that F8, F9, FA and FB reach the decoder too)
//   FB t   a pause while the terminal owes an answer: after the short wait a sequence begun
//          is kept open for the answer's rest (keepCut) rather than finished; then t ms pass
//   and any other byte that byte, as the terminal sent it: UTF-8 or not.
// A missing t is 0. The input always ends with a pause, as reading does when the bytes run out.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.hpp"

namespace zarnovik {

namespace {

constexpr std::uint8_t kGapByte = 0xF8;
constexpr std::uint8_t kPauseByte = 0xF9;
constexpr std::uint8_t kLiteralByte = 0xFA;
constexpr std::uint8_t kKeepByte = 0xFB;
constexpr std::uint8_t kEsc = 0x1B;
constexpr std::chrono::milliseconds kShortWait{25};
constexpr Clock::duration kWindow = KeyDecoder::kDefaultEscapeWindow;

// A UTF-8 sequence read loosely: the lead byte's count of continuation bytes, nothing else
// checked, so overlong forms, surrogates and values past U+10FFFF come through; the strict
// check below rules those out. Its length is 0 when the bytes begin no such sequence.
struct LooseCharacter {
  std::size_t length = 0;
  char32_t value = 0;
};

LooseCharacter readLooseCharacter(const std::uint8_t* bytes, std::size_t available) {
  const unsigned lead = bytes[0];
  LooseCharacter read;
  if (lead < 0x80) return {1, lead};
  if (lead >= 0xC0 && lead <= 0xDF) read = {2, lead & 0x1Fu};
  if (lead >= 0xE0 && lead <= 0xEF) read = {3, lead & 0x0Fu};
  if (lead >= 0xF0 && lead <= 0xF7) read = {4, lead & 0x07u};
  if (read.length == 0 || available < read.length) return {};
  for (std::size_t i = 1; i < read.length; ++i) {
    if ((bytes[i] & 0xC0u) != 0x80u) return {};
    read.value = (read.value << 6) | (bytes[i] & 0x3Fu);
  }
  return read;
}

// Strictly: exactly one character in its shortest form, no surrogate, nothing past U+10FFFF.
bool isOneUtf8Character(const std::string& text) {
  if (text.empty()) return false;
  const auto read = readLooseCharacter(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  static constexpr std::array<char32_t, 5> kSmallestOfLength{0, 0, 0x80, 0x800, 0x10000};
  return read.length == text.size() && read.value >= kSmallestOfLength[read.length] &&
         read.value <= 0x10FFFF && (read.value < 0xD800 || read.value > 0xDFFF);
}

struct Step {
  enum class Kind : std::uint8_t { Byte, Gap, Pause, Keep };
  Kind kind = Kind::Byte;
  std::uint8_t value = 0;  // the byte, or the time t
};

class StepReader {
 public:
  StepReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  [[nodiscard]] bool done() const { return at_ == size_; }

  Step next() {
    const std::uint8_t lead = data_[at_++];
    if (lead == kGapByte) return {Step::Kind::Gap, nextOr(0)};
    if (lead == kPauseByte) return {Step::Kind::Pause, nextOr(0)};
    if (lead == kLiteralByte) return {Step::Kind::Byte, nextOr(lead)};
    if (lead == kKeepByte) return {Step::Kind::Keep, nextOr(0)};
    return {Step::Kind::Byte, lead};
  }

 private:
  std::uint8_t nextOr(std::uint8_t missing) { return done() ? missing : data_[at_++]; }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::string hexText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned>(static_cast<unsigned char>(c)));
    out += byte;
  }
  return out.empty() ? "(empty)" : out;
}

class DecoderCheck {
 public:
  void feed(std::uint8_t byte) {
    ++inputs_;
    sincePause_.push_back(byte);
    lastFed_ = now_;
    decoder_.feed(byte, now_, keys_);
    checkKeys(false);
    isEscKept_ = false;
  }

  void keep(std::chrono::milliseconds after) {
    if (decoder_.isMidSequence()) now_ += kShortWait;
    decoder_.keepCut();
    // A lone Esc kept may be given out by the next byte, when that byte shows it was typed.
    isEscKept_ = decoder_.isKept() && !sincePause_.empty() && sincePause_.back() == kEsc;
    checkKeys(false);
    now_ += after;
  }

  void wait(std::chrono::milliseconds gap) { now_ += gap; }

  void pause(std::chrono::milliseconds after) {
    // Only an Esc that came with no tail left to swallow must be the Esc key.
    const bool isFresh = lastFed_ - lastFinish_ >= kWindow;
    if (decoder_.isMidSequence()) now_ += kShortWait;
    decoder_.finish(now_, keys_);
    lastFinish_ = now_;
    isEscKept_ = false;
    if (decoder_.isMidSequence()) fail("still in a sequence after finish()");
    if (isFresh && sincePause_.size() == 1 && sincePause_[0] == kEsc) {
      if (keys_.size() != 1 || keys_[0] != "\x1b") fail("a lone Esc and a pause did not give the Esc key");
    }
    checkKeys(true);
    sincePause_.clear();
    checkSettles();
    now_ += after;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    std::fprintf(stderr, "key decoder invariant broken after %zu inputs: %s\n", inputs_, what.c_str());
    std::abort();
  }

  void checkKeys(bool duringPause) {
    keysTotal_ += keys_.size();
    if (keysTotal_ > inputs_)
      fail(std::to_string(keysTotal_) + " keys from " + std::to_string(inputs_) + " inputs");
    for (const std::string& key : keys_) {
      if (key.empty()) fail("an empty key text");
      if (key[0] == '\0') {
        if (key.size() != 2)
          fail("an extended key of " + std::to_string(key.size()) + " bytes: " + hexText(key));
      } else if (!isOneUtf8Character(key)) {
        fail("a key text that is not one UTF-8 character: " + hexText(key));
      }
      const bool endsInEsc = !sincePause_.empty() && sincePause_.back() == kEsc;
      if (key == "\x1b" && !(duringPause && endsInEsc) && !isEscKept_) {
        fail("an Esc key that no lone Esc before a pause gave");
      }
    }
    keys_.clear();
  }

  // Seen by what it does, on a copy: once the window after a pause is over, whatever the
  // decoder was in is over too, a mouse report gives no key, and a plain character is that key
  // at once.
  void checkSettles() const {
    KeyDecoder probe = decoder_;
    std::vector<std::string> keys;
    const Clock::time_point later = now_ + kWindow;
    for (const char c : std::string_view("\x1b[<0;10;10Ma"))
      probe.feed(static_cast<std::uint8_t>(c), later, keys);
    probe.finish(later, keys);
    if (keys.size() != 1 || keys[0] != "a")
      fail("after a pause and the window, a mouse report and 'a' did not decode to \"a\"");
  }

  KeyDecoder decoder_;
  Clock::time_point now_{std::chrono::hours(1)};
  Clock::time_point lastFinish_{};
  Clock::time_point lastFed_{};
  std::vector<std::string> keys_;
  std::vector<std::uint8_t> sincePause_;
  std::size_t inputs_ = 0;
  std::size_t keysTotal_ = 0;
  bool isEscKept_ = false;
};

}  // namespace

}  // namespace zarnovik

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using zarnovik::Step;
  zarnovik::StepReader reader(data, size);
  zarnovik::DecoderCheck check;
  while (!reader.done()) {
    const Step step = reader.next();
    switch (step.kind) {
      case Step::Kind::Byte:
        check.feed(step.value);
        break;
      case Step::Kind::Gap:
        check.wait(std::chrono::milliseconds(step.value));
        break;
      case Step::Kind::Pause:
        check.pause(std::chrono::milliseconds(2 * step.value));
        break;
      case Step::Kind::Keep:
        check.keep(std::chrono::milliseconds(2 * step.value));
        break;
    }
  }
  check.pause(std::chrono::milliseconds(0));
  return 0;
}
