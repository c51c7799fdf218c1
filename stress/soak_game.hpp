// One game of the soak: the real program flow on the headless console, played by random keys
// chosen frame by frame, with every invariant checked at the start of every frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zarnovik {

struct SoakGame {
  std::uint64_t seed = 1;  // of the game's random source and of the keys chosen
  int firstLevel = 1;      // a game started part-way begins with the state its previous levels leave
};

struct SoakResult {
  long turns = 0;
  long frames = 0;
  int levelsBegun = 0;
  int lastLevel = 0;
  std::optional<std::string> failure;  // the first broken invariant, with its frame; the game stops there
};

SoakResult playSoakGame(const SoakGame& game);

}  // namespace zarnovik
