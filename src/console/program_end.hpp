// Thrown by the console to end the program. It unwinds to main, so every destructor runs
// (the terminal is restored) and a test can run the whole program flow and see its exit.
#pragma once

namespace zarnovik {

class ProgramEnd {
 public:
  explicit ProgramEnd(int exitStatus) : exitStatus_(exitStatus) {}
  [[nodiscard]] int exitStatus() const { return exitStatus_; }

 private:
  int exitStatus_;
};

}  // namespace zarnovik
