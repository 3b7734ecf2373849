#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "tween/Types.h"

namespace tween {

// A path through waypoints, walked at constant speed: a ratio of 0.5 is half the length.
// Catmull-Rom passes through every point with the ends' neighbours doubled, so the curve
// starts and ends on the first and last point. Each segment is measured with `resolution`
// straight pieces (at least 1).
class PathCurve {
 public:
  PathCurve() = default;
  PathCurve(std::vector<Vec3> points, PathType type, int resolution);

  // Ratios outside [0, 1] (an overshooting ease) stay at the ends.
  Vec3 At(float ratio) const;
  float Length() const { return length_; }
  const std::vector<Vec3>& Points() const { return points_; }

 private:
  Vec3 SegmentAt(size_t segment, float u) const;

  std::vector<Vec3> points_;
  PathType type_ = PathType::Linear;
  int resolution_ = 1;
  // Cumulative length at every sample: resolution_ samples per segment plus the start.
  std::vector<float> lengths_;
  float length_ = 0.f;
};

struct ShakeOptions {
  float strength = 1.f;     // largest offset from the start value
  int vibrato = 10;         // direction changes per second
  float randomness = 90.f;  // degrees of spread around the reversed direction, 0 to 180
  bool fadeOut = true;      // offsets shrink to nothing towards the end
  bool ignoreZ = false;     // shake in the x-y plane only
};

// The offsets a shake of `duration` passes through at equal time steps: zero first and
// last, so the shaken value starts and ends where it was.
std::vector<Vec3> ShakeOffsets(float duration, const ShakeOptions& options, std::mt19937& rng);

// The point at `ratio` of a polyline whose segments take equal time.
Vec3 PolylineAt(const std::vector<Vec3>& points, float ratio);

}  // namespace tween
