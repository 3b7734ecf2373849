#include "engine/Random.h"

#include <algorithm>

namespace engine {

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);  // 1 .. 2^32-1
  // Multiply-and-shift with rejection of the few low products that would favour some values.
  const uint64_t threshold = (uint64_t{1} << 32) % span;
  uint64_t product = 0;
  do {
    product = static_cast<uint64_t>(engine_()) * span;
  } while ((product & 0xFFFFFFFFu) < threshold);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

float Random::Value() { return static_cast<float>(static_cast<double>(engine_()) / 4294967295.0); }

float Random::Range(float min, float maxInclusive) {
  const double t = static_cast<double>(engine_()) / 4294967295.0;
  const double lo = std::min(min, maxInclusive), hi = std::max(min, maxInclusive);
  const double v = static_cast<double>(min) + (static_cast<double>(maxInclusive) - min) * t;
  // Rounding to float must not step outside the range.
  return std::clamp(static_cast<float>(v), static_cast<float>(lo), static_cast<float>(hi));
}

}  // namespace engine
