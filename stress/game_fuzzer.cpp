// libFuzzer target: the whole program, title to end, on the headless console, played by a
// fuzzed key script with fuzzed random draws, every invariant checked at the start of every
// frame. The bytes are read as:
//   byte 0         n, the number of random draws that follow (the rest come from the seed)
//   bytes 1..n     the draws, each byte b giving b / 256
//   then the keys, one frame apart, from frame 1 on:
//     00 c           the key text "\0" c, a key that is not a character
//     80-8F          no key for b - 7F frames (1 to 16)
//     FF             no key for 60 frames, a level's whole hold
//     a UTF-8 character   that key text
//     any other byte from 90 on   no key for one frame
//     any other byte      the key text of that one character (Esc included)
// A run ends normally when the program ends (Esc and a key), or once the script is spent and
// nothing more can happen without a key, or at the latest a margin of frames after the script.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/program_end.hpp"
#include "flow/program_flow.hpp"
#include "headless/headless_console.hpp"
#include "stress/state_invariants.hpp"

namespace zarnovik {

namespace {

// Frames after the last key at most: enough for a wait to end its level and for the hold.
constexpr long kFramesAfterScript = 200;

// Thrown from the frame observer once the script is spent and no frame without a key could
// change anything any more: the run is over.
struct RunOver {};

// A wait goes on by itself, and so does the hold after a level's end; everything else stands
// still until a key comes.
bool canChangeWithoutKeys(const GameState& state) {
  const bool holding = (state.playState == PlayState::Caught || state.playState == PlayState::Cleared) &&
                       state.holdFrames < kHoldFrames;
  return state.playState == PlayState::Waiting || holding;
}

// The length of the UTF-8 character that starts at data[at], or 0 if none does.
std::size_t utf8Length(const std::uint8_t* data, std::size_t size, std::size_t at) {
  const unsigned lead = data[at];
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length == 0 || size - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((data[at + i] & 0xC0u) != 0x80u) return 0;
  }
  const unsigned second = data[at + 1];
  if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
  if (lead == 0xED && second >= 0xA0) return 0;  // surrogate
  if (lead == 0xF0 && second < 0x90) return 0;   // overlong
  if (lead == 0xF4 && second >= 0x90) return 0;  // past U+10FFFF
  return length;
}

long framesWithoutKey(std::uint8_t byte) {
  if (byte <= 0x8F) return byte - 0x7F;
  if (byte == 0xFF) return kHoldFrames;
  return 1;
}

// Presses the script's keys on the console; returns the frame after the last one.
long pressScript(HeadlessConsole& console, const std::uint8_t* data, std::size_t size, std::size_t at) {
  long frame = 1;
  while (at < size) {
    const std::uint8_t byte = data[at];
    if (byte == 0) {
      const char code = at + 1 < size ? static_cast<char>(data[at + 1]) : '\0';
      console.pressKeyAtFrame(frame++, std::string{'\0', code});
      at += 2;
    } else if (const std::size_t length = utf8Length(data, size, at); length > 0) {
      console.pressKeyAtFrame(frame++, std::string(reinterpret_cast<const char*>(data + at), length));
      at += length;
    } else if (byte >= 0x80) {
      frame += framesWithoutKey(byte);
      ++at;
    } else {
      console.pressKeyAtFrame(frame++, std::string(1, static_cast<char>(byte)));
      ++at;
    }
  }
  return frame;
}

[[noreturn]] void reportBrokenInvariant(const std::string& what, long frame) {
  std::fprintf(stderr, "game invariant broken at frame %ld, %s\n", frame, what.c_str());
  std::abort();
}

void playFuzzedGame(const std::uint8_t* data, std::size_t size) {
  HeadlessConsole console;
  std::size_t at = 0;
  if (size > 0) {
    const std::size_t draws = std::min<std::size_t>(data[0], size - 1);
    std::vector<double> values;
    for (std::size_t i = 1; i <= draws; ++i) values.push_back(data[i] / 256.0);
    console.scriptRandom(std::move(values));
    at = 1 + draws;
  }
  const long lastKeyFrame = pressScript(console, data, size, at) - 1;
  console.setFrameLimit(lastKeyFrame + kFramesAfterScript);

  GameState state;
  InvariantWatch watch;
  console.onFrame([&](long frame) {
    if (auto broken = watch.check(state)) reportBrokenInvariant(*broken, frame);
    if (frame > lastKeyFrame && !canChangeWithoutKeys(state)) throw RunOver{};
  });
  try {
    runGame(state, console);
  } catch (const ProgramEnd&) {
  } catch (const ScriptExhausted&) {
  } catch (const RunOver&) {
  }
  if (auto broken = watch.check(state)) reportBrokenInvariant(*broken, console.frames());
}

}  // namespace

}  // namespace zarnovik

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zarnovik::playFuzzedGame(data, size);
  return 0;
}
