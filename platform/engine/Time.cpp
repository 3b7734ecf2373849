/*
 * Keeps the scaled and unscaled clocks, which BeginFrame moves forward once per frame, and
 * validates changes to the time scale and the fixed step.
 */
#include "engine/Time.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

float Time::deltaTime() const { return inFixedStep_ ? fixedDelta_ : delta_; }

void Time::SetTimeScale(float scale) {
  // The finite test also catches NaN, for which scale < 0 is false. Zero is allowed and stops
  // scaled time.
  if (!std::isfinite(scale) || scale < 0.f) {
    throw std::logic_error("Time::SetTimeScale(" + std::to_string(scale) +
                           "): the time scale must be a finite value >= 0");
  }
  timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.f) {
    throw std::logic_error("Time::SetFixedDeltaTime(" + std::to_string(seconds) +
                           "): the fixed time step must be > 0");
  }
  fixedDelta_ = seconds;
}

void Time::BeginFrame(float dt) {
  ++frameCount_;
  unscaledDelta_ = dt;
  // A dt of 0.02 at scale 0.5 adds 0.01 to scaled time and 0.02 to unscaled time.
  delta_ = dt * timeScale_;
  unscaledTime_ += dt;
  time_ += static_cast<double>(delta_);
}

}  // namespace engine
