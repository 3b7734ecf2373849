#pragma once

namespace tween {

// The easing curves, numbered from 0 in this order (callers store the numbers).
enum class Ease {
  Unset,  // the manager's default ease
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  Flash, InFlash, OutFlash, InOutFlash,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

// Overshoot of the Back eases when none is given.
inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultAmplitude = 1.f;

// Per-curve meaning of the two parameters:
//  - Back: `overshootOrAmplitude` is the overshoot; `period` is unused.
//  - Elastic: amplitude (values below 1 count as 1) and period in the units of `duration`;
//    a period of 0 means 0.3 of the duration (0.45 for InOutElastic, the classic choice that
//    keeps the same number of wiggles in each half).
//  - Flash: `overshootOrAmplitude` is the number of flashes (an even number ends at the
//    start value, an odd one at the end value); `period` in [-1, 1] weights the flashes:
//    0 keeps them equal, above 0 they fade towards the end, below 0 they grow.
// Other curves ignore both. Returns the eased ratio, 0 at time 0 and 1 at `duration` for
// every curve but Flash; a duration of 0 or less yields 1. Unset evaluates as Linear:
// tweens resolve it to the manager's default before they get here.
float Evaluate(Ease ease, float time, float duration, float overshootOrAmplitude, float period);

// The same with each curve's defaults: overshoot 1.70158 for Back (and as the flash count of
// Flash), amplitude 1 and period 0 (see above) for Elastic.
float Evaluate(Ease ease, float time, float duration);

// The first parameter a curve uses when the caller gives none.
float DefaultOvershootOrAmplitude(Ease ease);

// "InOutQuad" and so on; "?" outside the range.
const char* EaseName(Ease ease);

namespace detail {
// The curve behind an ease, for tweens that evaluate it every frame: Evaluate without the
// checks, so `time` must lie in [0, duration] and `duration` be above 0.
using Curve = float (*)(float time, float duration, float overshootOrAmplitude, float period);
Curve CurveOf(Ease ease);
}  // namespace detail

}  // namespace tween
