/*
 * Pins the easing curves to known numbers. Evaluate turns a curve, an elapsed time and a duration,
 * with optional shape parameters, into a progress value, and the tests compare it with tables
 * worked out for default and for explicit parameters. The rest covers what callers lean on at the
 * edges: exact ends, clamped time, a zero duration, finite results and the numbering of the
 * curves.
 */
#include "tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tween::Ease;
using tween::Evaluate;

struct Row {
  Ease ease;
  float t;
  float expected;
};

// Values worked out by hand from the curve definitions, at a duration of 1.
const Row kKnownPoints[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InSine, 0.5f, 0.29289322f},      {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InQuad, 0.5f, 0.25f},            {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},       {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},          {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},         {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},        {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.75f, 0.984375f},
    {Ease::InExpo, 0.5f, 0.03125f},         {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.1339746f},       {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    // Amplitude 1, period 0.3 (0.45 for InOut): the sines land on 30 and 150 degrees.
    {Ease::InElastic, 0.5f, -0.015625f},    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, 0.01196944f},
    // Overshoot 1.70158: Back dips below 0 / above 1 on the way.
    {Ease::InBack, 0.5f, -0.0876975f},      {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},  {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InBounce, 0.5f, 0.234375f},      {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.2f, 0.3025f},       {Ease::InOutBounce, 0.5f, 0.5f},
};

TEST(Ease, KnownPointsWithDefaultParameters) {
  // InOutQuad at 0.25, for example, is 2 * 0.25 * 0.25 = 0.125, and OutBounce at 0.2 is still on
  // its first arc, 7.5625 * 0.2 * 0.2 = 0.3025.
  for (const Row& row : kKnownPoints) {
    EXPECT_NEAR(Evaluate(row.ease, row.t, 1.f), row.expected, 1e-5f)
        << tween::EaseName(row.ease) << " at " << row.t;
  }
}

TEST(Ease, EveryCurveButFlashStartsAtZeroAndEndsAtOne) {
  // The loop counts on the enum's order, with the flash curves last. They are left out because an
  // even number of flashes ends back at 0, as the explicit cases below show.
  for (int i = 0; i < static_cast<int>(Ease::Flash); ++i) {
    Ease ease = static_cast<Ease>(i);
    EXPECT_FLOAT_EQ(Evaluate(ease, 0.f, 2.f), 0.f) << tween::EaseName(ease);
    EXPECT_FLOAT_EQ(Evaluate(ease, 2.f, 2.f), 1.f) << tween::EaseName(ease);
  }
}

TEST(Ease, TimeIsMeasuredInTheDurationAndClamped) {
  // Time 1 of 2 is half way, and 1 - 0.5 * 0.5 = 0.75. The next two lines go beyond either end and
  // must get the end's value, not an extrapolated one.
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 1.f, 2.f), 0.75f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 5.f, 2.f), 1.f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, -1.f, 2.f), 0.f);
  // No duration: already there, never a division by zero.
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutElastic, 0.f, 0.f), 1.f);
}

TEST(Ease, ExplicitParameters) {
  struct Case {
    Ease ease;
    float t, a, p, expected;
  };
  // The elastic row is 1 + 2 * 2^-5 * sin(330 degrees) = 1 - 0.03125 = 0.96875. At 0.25 the first
  // of two flashes is half way up, so the in and out variants give 0.5 squared = 0.25 and its
  // mirror 0.75.
  const Case cases[] = {
      {Ease::InBack, 0.5f, 0.f, 0.f, 0.125f},  // no overshoot: a plain cubic
      {Ease::OutElastic, 0.5f, 2.f, 0.5f, 0.96875f},
      // Two flashes: up by the middle, back down at the end.
      {Ease::Flash, 0.25f, 2.f, 0.f, 0.5f},
      {Ease::Flash, 0.5f, 2.f, 0.f, 1.f},
      {Ease::Flash, 1.f, 2.f, 0.f, 0.f},
      {Ease::Flash, 1.f, 3.f, 0.f, 1.f},
      {Ease::InFlash, 0.25f, 2.f, 0.f, 0.25f},
      {Ease::OutFlash, 0.25f, 2.f, 0.f, 0.75f},
      {Ease::InOutFlash, 0.25f, 2.f, 0.f, 0.5f},
      // A positive period fades the flashes: the first of four peaks reaches half way.
      {Ease::Flash, 0.25f, 4.f, 1.f, 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Evaluate(c.ease, c.t, 1.f, c.a, c.p), c.expected, 1e-5f)
        << tween::EaseName(c.ease) << " at " << c.t << " (" << c.a << ", " << c.p << ")";
  }
}

TEST(Ease, DegenerateFlashCountStaysFinite) {
  // Zero flashes leave no flash length to divide by; the test asks only for a finite result, not
  // for a particular one.
  for (float t : {0.f, 0.3f, 1.f}) {
    EXPECT_TRUE(std::isfinite(Evaluate(Ease::InOutFlash, t, 1.f, 0.f, 0.f)));
  }
}

TEST(Ease, NamesFollowTheNumbering) {
  EXPECT_STREQ(tween::EaseName(Ease::Unset), "Unset");
  // Casting from plain numbers makes the test fail when a curve is inserted or moved, which would
  // shift the names after it.
  EXPECT_STREQ(tween::EaseName(static_cast<Ease>(6)), "OutQuad");
  EXPECT_STREQ(tween::EaseName(static_cast<Ease>(35)), "InOutFlash");
  EXPECT_EQ(tween::kEaseCount, 36);
}

}  // namespace
