#pragma once

#include <cstdint>

namespace engine {

// Frame time, advanced by Engine::Step. Scaled time follows the time scale; unscaled time
// is the real frame time given to Step.
class Time {
 public:
  // Scaled seconds of this frame; inside FixedUpdate, the fixed time step.
  float deltaTime() const;
  float unscaledDeltaTime() const { return unscaledDelta_; }
  // Scaled and unscaled seconds since the engine started, including this frame.
  float time() const { return static_cast<float>(time_); }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double timeAsDouble() const { return time_; }
  double unscaledTimeAsDouble() const { return unscaledTime_; }

  float timeScale() const { return timeScale_; }
  // The current frame's deltaTime stays; later frames use the new scale. Throws std::logic_error when negative or not finite.
  void SetTimeScale(float scale);

  // Frames begun so far: 0 before the first Step, 1 during it.
  int64_t frameCount() const { return frameCount_; }

  float fixedDeltaTime() const { return fixedDelta_; }
  // Throws std::logic_error when not positive.
  void SetFixedDeltaTime(float seconds);
  bool inFixedStep() const { return inFixedStep_; }

 private:
  friend class Engine;
  void BeginFrame(float dt);

  float delta_ = 0.f;
  float unscaledDelta_ = 0.f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  float timeScale_ = 1.f;
  int64_t frameCount_ = 0;
  float fixedDelta_ = 0.02f;
  bool inFixedStep_ = false;
};

}  // namespace engine
