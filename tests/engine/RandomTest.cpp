/*
 * Checks a seeded random generator: equal seeds repeat the sequence, some exact values are pinned,
 * and ranges keep their bounds. Integer ranges leave out the maximum, while float ranges may
 * include both ends.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

using engine::Random;

std::vector<int> Draw(Random& r, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(r.Range(0, 1000));
  return out;
}

TEST(Random, SameSeedSameSequenceAndPinnedValues) {
  Random a(1234), b(1234);
  EXPECT_EQ(Draw(a, 50), Draw(b, 50));
  a.Seed(1234);
  Random c(1234);
  EXPECT_EQ(Draw(a, 20), Draw(c, 20));  // reseeding restarts the sequence

  // Recorded playthroughs depend on these exact numbers: a change of generator or mapping
  // shows here first.
  Random d;  // default seed
  EXPECT_EQ(Draw(d, 5), (std::vector<int>{814, 135, 905, 835, 126}));
  Random e(42);
  // The three draws share one stream, so another call between them would change the later values.
  EXPECT_EQ(e.Range(-5, 5), -2);
  EXPECT_FLOAT_EQ(e.Value(), 0.796543f);
  EXPECT_FLOAT_EQ(e.Range(10.f, 20.f), 19.507143f);
}

TEST(Random, IntRangeStaysInBoundsAndReachesBothEnds) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  // -3 to 3 are seven values. The seed is fixed, so the outcome is the same on each run.
  EXPECT_EQ(seen.size(), 7u);
  for (int i = 0; i < 200; ++i) {
    // This width does not fit in an int, so computing it as one would overflow.
    int v = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(Random, EmptyOrReversedIntRangeGivesMin) {
  Random r;
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, FloatRangeIsInclusiveInEitherOrder) {
  Random r(99);
  for (int i = 0; i < 2000; ++i) {
    float v = r.Range(1.5f, -2.5f);
    ASSERT_GE(v, -2.5f);
    ASSERT_LE(v, 1.5f);
    float u = r.Value();
    ASSERT_GE(u, 0.f);
    ASSERT_LE(u, 1.f);
  }
  EXPECT_EQ(r.Range(3.f, 3.f), 3.f);
}

}  // namespace
