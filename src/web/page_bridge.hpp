// The few calls between the game's WebAssembly and the page that runs it, in both directions
// through the page's module object. The page's script (web/page.js) holds the other side:
// it draws the cells, queues the keys and learns the program's end. Only the web console and
// the web main call these.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zarnovik::page {

// Hands the page one frame: 80 x 25 characters and foreground indices, row by row, or null
// pointers when no cell changed since the last frame it was handed. Called once per frame.
void showFrame(const char* characters, const std::uint8_t* foregrounds);
// Copies the oldest key text the page holds into buffer and returns its length (at most
// capacity), or 0 when no key waits. Never waits.
std::size_t takeKey(char* buffer, std::size_t capacity);
// 32 bits from the browser's cryptographic random source.
std::uint32_t randomWord();
// Tells the page that the program has ended and how.
void reportProgramEnd(int exitStatus);

}  // namespace zarnovik::page
