/*
 * Turns waypoint paths and shakes into plain points that can be sampled by a ratio. Building a
 * PathCurve measures the path once into a table of running lengths; At then searches that table to
 * turn a share of the length into a segment and a position in it, and SegmentAt computes the
 * point. ShakeOffsets builds a list of offsets from the caller's random generator, and PolylineAt
 * walks a list of points by index, ignoring how far apart they are.
 */
#include "tween/Curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tween {
namespace {

Vec3 Add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Mul(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return Add(a, Mul(Sub(b, a), t)); }
float Distance(Vec3 a, Vec3 b) {
  Vec3 d = Sub(b, a);
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Yields p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve between them.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  float t2 = t * t;
  float t3 = t2 * t;
  auto axis = [&](float a, float b, float c, float d) {
    return 0.5f * ((2.f * b) + (-a + c) * t + (2.f * a - 5.f * b + 4.f * c - d) * t2 +
                   (-a + 3.f * b - 3.f * c + d) * t3);
  };
  return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y),
          axis(p0.z, p1.z, p2.z, p3.z)};
}

// Uniform in [0, 1), the same on every standard library (distributions are not).
float Unit(std::mt19937& rng) { return static_cast<float>(rng() >> 8) * (1.f / 16777216.f); }
float Range(std::mt19937& rng, float lo, float hi) { return lo + (hi - lo) * Unit(rng); }

}  // namespace

PathCurve::PathCurve(std::vector<Vec3> points, PathType type, int resolution)
    : points_(std::move(points)), type_(type), resolution_(std::max(1, resolution)) {
  // One piece measures a straight segment exactly, so more samples would only lengthen the table.
  if (type_ == PathType::Linear) resolution_ = 1;
  // The leading zero lets At read the length before piece n at index n - 1, even for the first
  // piece.
  lengths_.push_back(0.f);
  for (size_t s = 0; s + 1 < points_.size(); ++s) {
    Vec3 prev = points_[s];
    for (int i = 1; i <= resolution_; ++i) {
      Vec3 next = SegmentAt(s, static_cast<float>(i) / static_cast<float>(resolution_));
      length_ += Distance(prev, next);
      lengths_.push_back(length_);
      prev = next;
    }
  }
}

Vec3 PathCurve::SegmentAt(size_t s, float u) const {
  if (type_ == PathType::Linear) return Lerp(points_[s], points_[s + 1], u);
  const Vec3& p1 = points_[s];
  const Vec3& p2 = points_[s + 1];
  // An end point stands in for its missing neighbour: with three points, the second segment uses
  // points 0, 1, 2 and 2.
  const Vec3& p0 = s == 0 ? p1 : points_[s - 1];
  const Vec3& p3 = s + 2 < points_.size() ? points_[s + 2] : p2;
  return CatmullRom(p0, p1, p2, p3, u);
}

Vec3 PathCurve::At(float ratio) const {
  if (points_.empty()) return {};
  if (points_.size() == 1 || ratio <= 0.f) return points_.front();
  // When all points coincide there is no length to divide, so ratios below 1 give the first point.
  if (ratio >= 1.f || !(length_ > 0.f)) return ratio >= 1.f ? points_.back() : points_.front();
  float want = ratio * length_;
  // First sample whose cumulative length reaches the wanted distance.
  auto it = std::lower_bound(lengths_.begin() + 1, lengths_.end(), want);
  if (it == lengths_.end()) return points_.back();
  size_t sample = static_cast<size_t>(it - lengths_.begin());  // 1-based piece number
  float before = lengths_[sample - 1];
  float piece = *it - before;
  float within = piece > 0.f ? (want - before) / piece : 0.f;
  // Undoes the constructor's flat numbering: with a resolution of 10, sample 14 is segment 1, step
  // 3, and halfway through that piece u is 0.35.
  size_t segment = (sample - 1) / static_cast<size_t>(resolution_);
  int step = static_cast<int>((sample - 1) % static_cast<size_t>(resolution_));
  float u = (static_cast<float>(step) + within) / static_cast<float>(resolution_);
  return SegmentAt(segment, u);
}

std::vector<Vec3> ShakeOffsets(float duration, const ShakeOptions& options, std::mt19937& rng) {
  // At least two moves leave room for one offset between the zeros. A vibrato of 10 over 0.5 gives
  // 5 moves, so 6 offsets.
  int moves = std::max(2, static_cast<int>(static_cast<float>(options.vibrato) * duration));
  float randomness = std::clamp(options.randomness, 0.f, 180.f);
  constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
  std::vector<Vec3> offsets;
  offsets.reserve(static_cast<size_t>(moves) + 1);
  offsets.push_back({});
  float angle = Range(rng, 0.f, 360.f);
  float elevation = 0.f;
  for (int i = 1; i < moves; ++i) {
    float strength = options.strength;
    if (options.fadeOut) {
      // With 5 moves the inner offsets get 0.8, 0.6, 0.4 and 0.2 of the strength.
      strength *= 1.f - static_cast<float>(i) / static_cast<float>(moves);
    }
    // Each move heads roughly back the way the last one came, spread by the randomness.
    if (i > 1) angle = angle - 180.f + Range(rng, -randomness, randomness);
    // Halving keeps the tilt within 90 degrees. Skipping this draw also changes which random
    // numbers later moves receive.
    if (!options.ignoreZ) elevation = Range(rng, -randomness, randomness) * 0.5f;
    float cosElevation = std::cos(elevation * kDegToRad);
    offsets.push_back({std::cos(angle * kDegToRad) * cosElevation * strength,
                       std::sin(angle * kDegToRad) * cosElevation * strength,
                       options.ignoreZ ? 0.f : std::sin(elevation * kDegToRad) * strength});
  }
  offsets.push_back({});
  return offsets;
}

Vec3 PolylineAt(const std::vector<Vec3>& points, float ratio) {
  if (points.empty()) return {};
  if (points.size() == 1 || ratio <= 0.f) return points.front();
  if (ratio >= 1.f) return points.back();
  float scaled = ratio * static_cast<float>(points.size() - 1);
  // Keeps i + 1 inside the list. With 4 points a ratio of 0.5 scales to 1.5, halfway between
  // points 1 and 2.
  size_t i = std::min(static_cast<size_t>(scaled), points.size() - 2);
  return Lerp(points[i], points[i + 1], scaled - static_cast<float>(i));
}

}  // namespace tween
