/*
 * Checks path curves and shake offsets, first on their own and then as tweens run by a Manager.
 * Curves are sampled by the fraction of their length travelled, and shake offsets come from a
 * seeded generator, so each run sees the same numbers. The tween tests add what the manager
 * brings: the start value read from the getter, relative waypoints and the return to rest.
 */
#include "tween/Curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tween/Manager.h"

namespace {

using tween::PathCurve;
using tween::PathType;
using tween::Vec3;

float Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Path, LinearPathMovesAtConstantSpeed) {
  // Legs of 10 and 30: a quarter of the time reaches the corner.
  PathCurve path({{0, 0, 0}, {10, 0, 0}, {10, 30, 0}}, PathType::Linear, 10);
  EXPECT_FLOAT_EQ(path.Length(), 40.f);
  ExpectNear(path.At(0.25f), {10, 0, 0});
  // 0.625 of 40 is 25: the first leg takes 10, which leaves 15 of the second leg's 30.
  ExpectNear(path.At(0.625f), {10, 15, 0});
  ExpectNear(path.At(1.f), {10, 30, 0});
  ExpectNear(path.At(1.2f), {10, 30, 0});  // an overshooting ease stays at the end
  ExpectNear(path.At(-0.1f), {0, 0, 0});
}

TEST(Path, CatmullRomPassesThroughEveryWaypoint) {
  std::vector<Vec3> points{{0, 0, 0}, {5, 5, 0}, {10, 0, 2}, {15, 5, 0}};
  PathCurve path(points, PathType::CatmullRom, 20);
  // A point on the curve lies within one sample piece of every waypoint.
  for (const Vec3& p : points) {
    // The fraction at which an inner waypoint falls depends on the curved lengths before it, so
    // the test searches finely for the closest sample instead of computing it.
    float best = 1e9f;
    for (int i = 0; i <= 2000; ++i) {
      Vec3 q = path.At(static_cast<float>(i) / 2000.f);
      best = std::min(best, Length({q.x - p.x, q.y - p.y, q.z - p.z}));
    }
    EXPECT_LT(best, 0.05f);
  }
  ExpectNear(path.At(0.f), points.front());
  ExpectNear(path.At(1.f), points.back());
  // A curve through the points is no shorter than the straight legs between them.
  float polyline = 0.f;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Vec3 d{points[i + 1].x - points[i].x, points[i + 1].y - points[i].y,
           points[i + 1].z - points[i].z};
    polyline += Length(d);
  }
  EXPECT_GT(path.Length(), polyline);
}

TEST(Path, DegeneratePathsStayPut) {
  // One point, two equal points and no points have no length to travel, so any fraction must give
  // the point itself, or the origin when there is none, and not a NaN from dividing by zero.
  ExpectNear(PathCurve({{1, 2, 3}}, PathType::CatmullRom, 10).At(0.5f), {1, 2, 3});
  ExpectNear(PathCurve({{1, 2, 3}, {1, 2, 3}}, PathType::Linear, 10).At(0.5f), {1, 2, 3});
  ExpectNear(PathCurve().At(0.5f), {0, 0, 0});
}

TEST(Path, PathTweenStartsFromTheCurrentValueAndCanBeRelative) {
  tween::Manager m;
  Vec3 pos{1, 1, 0};
  m.Path([&] { return pos; }, [&](Vec3 v) { pos = v; }, {{5, 0, 0}, {5, 4, 0}}, 1.f,
         PathType::Linear)
      .SetEase(tween::Ease::Linear)
      .SetRelative();
  // Relative: (1,1) -> (6,1) -> (6,5), legs of 5 and 4.
  m.Update(5.f / 9.f);
  // Five ninths of the second covers 5 of the 9 units, which is exactly the first leg.
  ExpectNear(pos, {6, 1, 0});
  m.Update(1.f);
  ExpectNear(pos, {6, 5, 0});
}

TEST(Shake, StartsAndEndsAtRestAndStaysWithinItsStrength) {
  std::mt19937 rng(7);
  tween::ShakeOptions options;
  options.strength = 3.f;
  options.vibrato = 10;
  auto offsets = tween::ShakeOffsets(1.f, options, rng);
  // One second at a vibrato of 10 makes ten steps, so eleven offsets with both resting ends.
  ASSERT_EQ(offsets.size(), 11u);
  ExpectNear(offsets.front(), {});
  ExpectNear(offsets.back(), {});
  for (size_t i = 1; i + 1 < offsets.size(); ++i) {
    EXPECT_LE(Length(offsets[i]), 3.f + 1e-4f);
    // Fading out: each offset is no larger than the strength left at its time.
    EXPECT_LE(Length(offsets[i]), 3.f * (1.f - static_cast<float>(i) / 10.f) + 1e-4f);
    EXPECT_GT(Length(offsets[i]), 0.f);
  }
}

TEST(Shake, WithoutFadeAndInThePlane) {
  std::mt19937 rng(11);
  tween::ShakeOptions options;
  options.strength = 2.f;
  options.fadeOut = false;
  options.ignoreZ = true;
  auto offsets = tween::ShakeOffsets(0.5f, options, rng);
  ASSERT_EQ(offsets.size(), 6u);
  for (size_t i = 1; i + 1 < offsets.size(); ++i) {
    // Without the fade each inner offset keeps the full strength as its length; the loop leaves
    // out the two ends.
    EXPECT_NEAR(Length(offsets[i]), 2.f, 1e-4f);
    EXPECT_EQ(offsets[i].z, 0.f);
  }
}

TEST(Shake, ShakeTweenIsRepeatableWithASeedAndReturnsHome) {
  // Each run gets its own manager and position, so the seed is the only thing that can differ
  // between runs.
  auto run = [](uint32_t seed) {
    tween::Manager m;
    m.SetRandomSeed(seed);
    Vec3 pos{4, 5, 6};
    std::vector<Vec3> seen;
    m.Shake([&] { return pos; }, [&](Vec3 v) { pos = v; seen.push_back(v); }, 0.5f)
        .SetEase(tween::Ease::Linear);
    // Six steps of 0.1 go past the 0.5 duration, so rounding cannot leave the shake unfinished.
    for (int i = 0; i < 6; ++i) m.Update(0.1f);
    ExpectNear(pos, {4, 5, 6});
    return seen;
  };
  auto a = run(3);
  auto b = run(3);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
  EXPECT_NE(a[1], run(4)[1]);
}

}  // namespace
