// libFuzzer target: the key decoder fed what the terminal library could hand it, with its
// promises checked after every step. The bytes are read as a list of inputs:
//   F8 c   the key the library recognised with code c
//   F9     a pause: nothing more is waiting, so the decoder is told to finish
//   FA b   the byte b itself (so that F8, F9 and FA reach the decoder too)
//   and any other byte that byte, as the terminal sent it: UTF-8 or not.
// The input always ends with a pause, as reading does when the bytes run out.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "terminal/key_decoder.hpp"

namespace zarnovik {

namespace {

constexpr std::uint8_t kKeyByte = 0xF8;
constexpr std::uint8_t kPauseByte = 0xF9;
constexpr std::uint8_t kLiteralByte = 0xFA;
constexpr std::uint8_t kEsc = 0x1B;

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
  bool isPause = false;
  TerminalInput input;
};

class StepReader {
 public:
  StepReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  [[nodiscard]] bool done() const { return at_ == size_; }

  Step next() {
    const std::uint8_t lead = data_[at_++];
    if (lead == kPauseByte) return {true, {}};
    if (lead == kKeyByte) return {false, TerminalInput::key(done() ? 0 : data_[at_++])};
    if (lead == kLiteralByte) return {false, TerminalInput::byte(done() ? lead : data_[at_++])};
    return {false, TerminalInput::byte(lead)};
  }

 private:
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
  void feed(TerminalInput input) {
    ++inputs_;
    sincePause_.push_back(input);
    decoder_.feed(input, keys_);
    checkKeys(false);
  }

  void pause() {
    decoder_.finish(keys_);
    if (sincePause_.size() == 1 && isEsc(sincePause_[0])) {
      if (keys_.size() != 1 || keys_[0] != "\x1b") fail("a lone Esc and a pause did not give the Esc key");
    }
    checkKeys(true);
    sincePause_.clear();
    checkGround();
  }

 private:
  static bool isEsc(TerminalInput input) {
    return input.kind == TerminalInput::Kind::Byte && input.value == kEsc;
  }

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
      if (key == "\x1b" && !(duringPause && !sincePause_.empty() && isEsc(sincePause_.back()))) {
        fail("an Esc key that no lone Esc before a pause gave");
      }
    }
    keys_.clear();
  }

  // Seen by what it does, on a copy: in its ground state a plain character is that key at once,
  // and a pause adds nothing.
  void checkGround() const {
    KeyDecoder probe = decoder_;
    std::vector<std::string> keys;
    probe.feed(TerminalInput::byte('a'), keys);
    probe.finish(keys);
    if (keys.size() != 1 || keys[0] != "a") fail("after a pause, 'a' did not decode to \"a\"");
  }

  KeyDecoder decoder_;
  std::vector<std::string> keys_;
  std::vector<TerminalInput> sincePause_;
  std::size_t inputs_ = 0;
  std::size_t keysTotal_ = 0;
};

}  // namespace

}  // namespace zarnovik

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zarnovik::StepReader reader(data, size);
  zarnovik::DecoderCheck check;
  while (!reader.done()) {
    const zarnovik::Step step = reader.next();
    if (step.isPause) {
      check.pause();
    } else {
      check.feed(step.input);
    }
  }
  check.pause();
  return 0;
}
