#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's random numbers. Mersenne Twister with a fixed default seed, and mappings to
// ranges written out here rather than std's distributions, whose results differ between
// standard libraries: a seed gives the same sequence on every machine and every run.
class Random {
 public:
  static constexpr uint32_t kDefaultSeed = 5489u;

  Random() = default;
  explicit Random(uint32_t seed) { Seed(seed); }

  void Seed(uint32_t seed) { engine_.seed(seed); }

  // Uniform in [min, maxExclusive); min when maxExclusive <= min.
  int Range(int min, int maxExclusive);
  // Uniform in [min, maxInclusive]; the arguments may come in either order.
  float Range(float min, float maxInclusive);
  // Uniform in [0, 1], both ends included.
  float Value();

 private:
  std::mt19937 engine_{kDefaultSeed};
};

}  // namespace engine
