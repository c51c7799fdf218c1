// The game's random source: uniform values in [0, 1) in steps of 2^-24.
#pragma once

#include <cstdint>
#include <random>

namespace zarnovik {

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
