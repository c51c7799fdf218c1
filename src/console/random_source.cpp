#include "console/random_source.hpp"

namespace zarnovik {

void RandomSource::seed(std::uint64_t value) {
  std::seed_seq sequence{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32U)};
  engine_.seed(sequence);
}

double RandomSource::next() {
  // mt19937 yields 32 random bits; the top 24 make the value exactly representable.
  return static_cast<double>(engine_() >> 8U) * kStep;
}

}  // namespace zarnovik
