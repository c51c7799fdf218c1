// The game's random source: uniform values in [0, 1) in steps of 2^-24.
#pragma once

#include <cstdint>
#include <random>

namespace zarnovik {

// The seed a backend draws from its clock at start-up: the time of day in the clock's finest
// unit, with the process id in the high bits, so that two runs started in the same tick differ
// too.
[[nodiscard]] constexpr std::uint64_t clockSeedOf(std::uint64_t timeOfDay, std::uint64_t processId) {
  return timeOfDay ^ (processId << 40U);
}

class RandomSource {
 public:
  static constexpr double kStep = 1.0 / 16'777'216.0;  // 2^-24

  void seed(std::uint64_t value);
  // At most 1 - 2^-24, never 1.
  double next();

 private:
  std::mt19937 engine_{1};
};

}  // namespace zarnovik
