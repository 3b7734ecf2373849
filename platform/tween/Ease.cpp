/*
 * Computes eased ratios from a time, a duration and two optional parameters, using stateless
 * functions that share one signature. A table indexed by the number of the Ease holds each curve
 * with its name. Evaluate cleans up the time and duration before calling the curve, while CurveOf
 * hands out the bare function, so its callers must keep to the same limits themselves. The flash
 * curves share a pipeline: find the step the time falls in, shape the position inside it, then
 * weight the height.
 */
#include "tween/Ease.h"

#include <cmath>
#include <numbers>

namespace tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.f;

using detail::Curve;

// [SECTION] Polynomial, sine, expo and circular curves

float Linear(float t, float d, float, float) { return t / d; }
float InSine(float t, float d, float, float) { return -std::cos(t / d * kHalfPi) + 1.f; }
float OutSine(float t, float d, float, float) { return std::sin(t / d * kHalfPi); }
float InOutSine(float t, float d, float, float) { return -0.5f * (std::cos(kPi * t / d) - 1.f); }

float InQuad(float t, float d, float, float) { t /= d; return t * t; }
float OutQuad(float t, float d, float, float) { t /= d; return -t * (t - 2.f); }
// The InOut polynomials rescale time to run from 0 to 2, so each half is a full curve at half
// height, and both meet at 0.5. Here three quarters of the duration gives 1.5, then 0.5 after the
// shift, and a result of 0.875.
float InOutQuad(float t, float d, float, float) {
  t /= d * 0.5f;
  if (t < 1.f) return 0.5f * t * t;
  t -= 1.f;
  return -0.5f * (t * (t - 2.f) - 1.f);
}

float InCubic(float t, float d, float, float) { t /= d; return t * t * t; }
float OutCubic(float t, float d, float, float) { t = t / d - 1.f; return t * t * t + 1.f; }
float InOutCubic(float t, float d, float, float) {
  t /= d * 0.5f;
  if (t < 1.f) return 0.5f * t * t * t;
  t -= 2.f;
  return 0.5f * (t * t * t + 2.f);
}

float InQuart(float t, float d, float, float) { t /= d; return t * t * t * t; }
float OutQuart(float t, float d, float, float) { t = t / d - 1.f; return -(t * t * t * t - 1.f); }
// An even power loses the sign of the shifted time, so the second half is negated here, whereas
// the cubic and quintic versions add it.
float InOutQuart(float t, float d, float, float) {
  t /= d * 0.5f;
  if (t < 1.f) return 0.5f * t * t * t * t;
  t -= 2.f;
  return -0.5f * (t * t * t * t - 2.f);
}

float InQuint(float t, float d, float, float) { t /= d; return t * t * t * t * t; }
float OutQuint(float t, float d, float, float) { t = t / d - 1.f; return t * t * t * t * t + 1.f; }
float InOutQuint(float t, float d, float, float) {
  t /= d * 0.5f;
  if (t < 1.f) return 0.5f * t * t * t * t * t;
  t -= 2.f;
  return 0.5f * (t * t * t * t * t + 2.f);
}

// The exponential curves jump to their endpoint exactly at 0 and at the duration; in
// between they never quite reach it (2^-10 away).
float InExpo(float t, float d, float, float) {
  // Only the start needs a special case: at the full duration the exponent is 0 and the power is
  // exactly 1.
  return t == 0.f ? 0.f : std::pow(2.f, 10.f * (t / d - 1.f));
}
float OutExpo(float t, float d, float, float) {
  return t == d ? 1.f : -std::pow(2.f, -10.f * t / d) + 1.f;
}
float InOutExpo(float t, float d, float, float) {
  // Both ends need an exact case, since each half stops about 0.0005 short of its end. The
  // comparisons match because Evaluate clamps time to exactly 0 or the duration.
  if (t == 0.f) return 0.f;
  if (t == d) return 1.f;
  t /= d * 0.5f;
  if (t < 1.f) return 0.5f * std::pow(2.f, 10.f * (t - 1.f));
  t -= 1.f;
  return 0.5f * (-std::pow(2.f, -10.f * t) + 2.f);
}

// The circular curves need time within the duration: beyond it the square root's argument turns
// negative and the result is not a number.
float InCirc(float t, float d, float, float) { t /= d; return -(std::sqrt(1.f - t * t) - 1.f); }
float OutCirc(float t, float d, float, float) { t = t / d - 1.f; return std::sqrt(1.f - t * t); }
float InOutCirc(float t, float d, float, float) {
  t /= d * 0.5f;
  if (t < 1.f) return -0.5f * (std::sqrt(1.f - t * t) - 1.f);
  t -= 2.f;
  return 0.5f * (std::sqrt(1.f - t * t) + 1.f);
}

// [SECTION] Elastic, back and bounce

// The phase shift s makes the sine start (or end) at zero for the given amplitude.
float ElasticShift(float& amplitude, float period) {
  // The arcsine has no value for amplitudes below 1, so they are raised to 1, where the shift is a
  // quarter period. The amplitude is changed through the reference because the caller must
  // multiply by the same value the shift was made for.
  if (amplitude < 1.f) {
    amplitude = 1.f;
    return period / 4.f;
  }
  return period / kTwoPi * std::asin(1.f / amplitude);
}

float InElastic(float t, float d, float a, float p) {
  if (t == 0.f) return 0.f;
  t /= d;
  if (t == 1.f) return 1.f;
  if (p == 0.f) p = d * 0.3f;
  float s = ElasticShift(a, p);
  t -= 1.f;
  // Time is multiplied by the duration again because the period is in the duration's units. At the
  // end the sine equals 1 / a, so the product arrives at 1 whatever the amplitude.
  return -(a * std::pow(2.f, 10.f * t) * std::sin((t * d - s) * kTwoPi / p));
}

float OutElastic(float t, float d, float a, float p) {
  if (t == 0.f) return 0.f;
  t /= d;
  if (t == 1.f) return 1.f;
  if (p == 0.f) p = d * 0.3f;
  float s = ElasticShift(a, p);
  return a * std::pow(2.f, -10.f * t) * std::sin((t * d - s) * kTwoPi / p) + 1.f;
}

float InOutElastic(float t, float d, float a, float p) {
  if (t == 0.f) return 0.f;
  t /= d * 0.5f;
  if (t == 2.f) return 1.f;
  if (p == 0.f) p = d * (0.3f * 1.5f);
  float s = ElasticShift(a, p);
  // Centres time on 0, running from -1 to 1: the swing grows before the middle and decays after
  // it, and both formulas give 0.5 there.
  t -= 1.f;
  if (t < 0.f) return -0.5f * (a * std::pow(2.f, 10.f * t) * std::sin((t * d - s) * kTwoPi / p));
  return a * std::pow(2.f, -10.f * t) * std::sin((t * d - s) * kTwoPi / p) * 0.5f + 1.f;
}

// Below zero until t reaches s / (s + 1). With the default overshoot that is about 63% of the
// duration, and the deepest dip is about -0.1.
float InBack(float t, float d, float s, float) { t /= d; return t * t * ((s + 1.f) * t - s); }
float OutBack(float t, float d, float s, float) {
  t = t / d - 1.f;
  return t * t * ((s + 1.f) * t + s) + 1.f;
}
float InOutBack(float t, float d, float s, float) {
  // Each half is drawn at half height, which would halve the dip too; the larger overshoot brings
  // it back to about 0.1 for the default.
  s *= 1.525f;
  t /= d * 0.5f;
  if (t < 1.f) return 0.5f * (t * t * ((s + 1.f) * t - s));
  t -= 2.f;
  return 0.5f * (t * t * ((s + 1.f) * t + s) + 2.f);
}

// Four parabolas with the same steepness, 7.5625 being 2.75 squared. Each added constant is the
// low point of a bounce, chosen so neighbouring arcs meet at 1: the second one is 0.75 at its
// lowest and 0.25 higher at both edges.
float OutBounce(float t, float d, float, float) {
  t /= d;
  if (t < 1.f / 2.75f) return 7.5625f * t * t;
  if (t < 2.f / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
  if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
// The Out curve turned around in both time and value.
float InBounce(float t, float d, float a, float p) { return 1.f - OutBounce(d - t, d, a, p); }
float InOutBounce(float t, float d, float a, float p) {
  if (t < d * 0.5f) return InBounce(t * 2.f, d, a, p) * 0.5f;
  return OutBounce(t * 2.f - d, d, a, p) * 0.5f + 0.5f;
}

// [SECTION] Flash
//
// The duration is cut into `flashes` equal steps that alternate direction: odd steps rise
// from 0 to 1, even steps fall back, so 2 flashes go up and down once. A fractional count
// ends part-way through a step. `period` then bends the height of the steps over time.

struct FlashStep {
  int index = 0;  // 1-based step the time falls in
  float duration = 0.f;
  float dir = 1.f;
  float time = 0.f;  // position within the step, signed by the direction
};

// A falling step is measured back from its end, so its time runs from the step's duration down to
// 0. With 4 flashes over a duration of 1, time 0.3 lies in step 2 and its position is 0.2, a
// height of 0.8. Time 0 gives index 0, which counts as falling, yet its position still comes out
// as 0.
FlashStep MakeFlashStep(float t, float d, float flashes) {
  FlashStep step;
  step.index = static_cast<int>(std::ceil(t / d * flashes));
  step.duration = d / flashes;
  t -= step.duration * static_cast<float>(step.index - 1);
  step.dir = (step.index % 2 != 0) ? 1.f : -1.f;
  if (step.dir < 0.f) t -= step.duration;
  step.time = t * step.dir;
  return step;
}

// Blends the height towards a weighted one by the size of the period; a period of 0 leaves it
// unchanged. The index is first raised so that steps share weights in pairs: 4 flashes count as 2,
// 2, 4, 4 and 5 flashes as 1, 3, 3, 5, 5.
float WeightedFlash(float flashes, float period, int index, float dir, float res) {
  float weighted = 0.f;
  float finalDecimals = 0.f;
  if (dir > 0.f && static_cast<int>(flashes) % 2 == 0) {
    ++index;
  } else if (dir < 0.f && static_cast<int>(flashes) % 2 != 0) {
    ++index;
  }
  if (period > 0.f) {
    float truncated = std::trunc(flashes);
    finalDecimals = flashes - truncated;
    // Fading alone would pull the last rise of an odd count down to 0. This share, growing with
    // the index, lifts it back so that the end value is still 1.
    if (std::fmod(truncated, 2.f) > 0.f) finalDecimals = 1.f - finalDecimals;
    finalDecimals = finalDecimals * static_cast<float>(index) / flashes;
    // With 4 flashes and a period of 1, the first peak is halved and the second is flattened to 0.
    weighted = res * (flashes - static_cast<float>(index)) / flashes;
  } else if (period < 0.f) {
    period = -period;
    // With 4 flashes and a period of -1, the first peak is halved and the second is full height.
    weighted = res * static_cast<float>(index) / flashes;
  }
  res += (weighted - res) * period + finalDecimals;
  // The added share can push the sum past 1: 5 flashes with a period of 0.5 would end at 1.5.
  return res > 1.f ? 1.f : res;
}

// Fewer than one flash would divide by zero; one flash is the least that means anything.
float FlashCount(float flashes) { return flashes < 1.f ? 1.f : flashes; }

// A fractional count stops inside a step: 1.70158 flashes with no weighting end at about 0.298, on
// the way down.
float Flash(float t, float d, float a, float p) {
  a = FlashCount(a);
  FlashStep s = MakeFlashStep(t, d, a);
  float res = s.time / s.duration;
  return WeightedFlash(a, p, s.index, s.dir, res);
}
float InFlash(float t, float d, float a, float p) {
  a = FlashCount(a);
  FlashStep s = MakeFlashStep(t, d, a);
  float x = s.time / s.duration;
  return WeightedFlash(a, p, s.index, s.dir, x * x);
}
float OutFlash(float t, float d, float a, float p) {
  a = FlashCount(a);
  FlashStep s = MakeFlashStep(t, d, a);
  float x = s.time / s.duration;
  return WeightedFlash(a, p, s.index, s.dir, -x * (x - 2.f));
}
float InOutFlash(float t, float d, float a, float p) {
  a = FlashCount(a);
  FlashStep s = MakeFlashStep(t, d, a);
  // Runs from 0 to 2 across one step, so each flash gets the two halves of the InOutQuad shape.
  float x = s.time / (s.duration * 0.5f);
  float res;
  if (x < 1.f) {
    res = 0.5f * x * x;
  } else {
    x -= 1.f;
    res = -0.5f * (x * (x - 2.f) - 1.f);
  }
  return WeightedFlash(a, p, s.index, s.dir, res);
}

// [SECTION] The table

struct Row {
  const char* name;
  Curve curve;
};

// Rows must stay in the order of the Ease enum, because the number is the index. A missing row
// would still compile and leave a null curve at the end of the table.
constexpr Row kCurves[kEaseCount] = {
    {"Unset", Linear},
    {"Linear", Linear},
    {"InSine", InSine},       {"OutSine", OutSine},       {"InOutSine", InOutSine},
    {"InQuad", InQuad},       {"OutQuad", OutQuad},       {"InOutQuad", InOutQuad},
    {"InCubic", InCubic},     {"OutCubic", OutCubic},     {"InOutCubic", InOutCubic},
    {"InQuart", InQuart},     {"OutQuart", OutQuart},     {"InOutQuart", InOutQuart},
    {"InQuint", InQuint},     {"OutQuint", OutQuint},     {"InOutQuint", InOutQuint},
    {"InExpo", InExpo},       {"OutExpo", OutExpo},       {"InOutExpo", InOutExpo},
    {"InCirc", InCirc},       {"OutCirc", OutCirc},       {"InOutCirc", InOutCirc},
    {"InElastic", InElastic}, {"OutElastic", OutElastic}, {"InOutElastic", InOutElastic},
    {"InBack", InBack},       {"OutBack", OutBack},       {"InOutBack", InOutBack},
    {"InBounce", InBounce},   {"OutBounce", OutBounce},   {"InOutBounce", InOutBounce},
    {"Flash", Flash},         {"InFlash", InFlash},       {"OutFlash", OutFlash},
    {"InOutFlash", InOutFlash},
};

// An Ease can hold any int, so a stored number is checked before it indexes the table.
bool InRange(Ease ease) {
  int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount;
}

}  // namespace

float Evaluate(Ease ease, float time, float duration, float overshootOrAmplitude, float period) {
  // Written as a negation so that a duration that is not a number also yields 1.
  if (!(duration > 0.f)) return 1.f;
  if (time <= 0.f) time = 0.f;
  if (time >= duration) time = duration;
  Curve curve = InRange(ease) ? kCurves[static_cast<int>(ease)].curve : Linear;
  return curve(time, duration, overshootOrAmplitude, period);
}

float DefaultOvershootOrAmplitude(Ease ease) {
  switch (ease) {
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic:
      return kDefaultAmplitude;
    default:
      // Also reached by the flash curves, which read it as their number of flashes.
      return kDefaultOvershoot;
  }
}

float Evaluate(Ease ease, float time, float duration) {
  // A period of 0 makes the elastic curves choose their own and leaves the flashes unweighted.
  return Evaluate(ease, time, duration, DefaultOvershootOrAmplitude(ease), 0.f);
}

// Out-of-range values fall back to Linear as in Evaluate, so the returned pointer can be called
// without a null check.
detail::Curve detail::CurveOf(Ease ease) {
  return InRange(ease) ? kCurves[static_cast<int>(ease)].curve : Linear;
}

const char* EaseName(Ease ease) { return InRange(ease) ? kCurves[static_cast<int>(ease)].name : "?"; }

}  // namespace tween
