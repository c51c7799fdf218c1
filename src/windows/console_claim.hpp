// One game per console: a game claims its console before it changes anything in it, and a
// second game started in the same console finds the claim and refuses to play (one line, status
// 1), so that it never saves the first game's changed console as the player's and restores that
// last. The claim is a named mutex per game process; a game looks for one among the processes
// attached to its console. The Windows console owns one, made first and released last.
#pragma once

#include <windows.h>

namespace zarnovik {

class ConsoleClaim {
 public:
  // Throws std::runtime_error when another game plays in this console.
  ConsoleClaim();
  ~ConsoleClaim();
  ConsoleClaim(const ConsoleClaim&) = delete;
  ConsoleClaim& operator=(const ConsoleClaim&) = delete;
  ConsoleClaim(ConsoleClaim&&) = delete;
  ConsoleClaim& operator=(ConsoleClaim&&) = delete;

 private:
  HANDLE mutex_ = nullptr;
};

}  // namespace zarnovik
