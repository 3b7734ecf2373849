#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Component;
class Object;

enum class TransitionProperty { XY, Size, Scale, Pivot, Skew, Alpha, Rotation, Visible };

// One timed change of a property of the component or of a child.
struct TransitionItem {
  float time = 0.f;        // start, seconds from the start of the transition
  std::string target;      // a child's name; "" for the component itself
  TransitionProperty property = TransitionProperty::Alpha;
  bool hasFrom = false;    // without a start value the current value is taken at `time`
  float from[2] = {0.f, 0.f};
  float to[2] = {0.f, 0.f};
  float duration = 0.f;    // 0 sets `to` at `time`
  std::string ease = "OutQuad";  // a tween library ease name
};

// A named timeline of property changes on a component and its children, advanced by
// the stage every frame.
class Transition {
 public:
  Transition(Component* owner, std::string name);
  Transition(const Transition&) = delete;
  Transition& operator=(const Transition&) = delete;

  const std::string& name() const { return name_; }
  Component* owner() const { return owner_; }
  void AddItem(TransitionItem item);
  const std::vector<TransitionItem>& items() const { return items_; }
  float totalDuration() const;

  // Plays `times` times (-1 for ever) after `delay` seconds; `onComplete` runs once at
  // the end. Playing again restarts.
  void Play(std::function<void()> onComplete = {}, int times = 1, float delay = 0.f);
  // With `setToComplete` every item jumps to its end value; with `processCallback` the
  // completion callback runs.
  void Stop(bool setToComplete = true, bool processCallback = false);
  bool playing() const { return playing_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s; }

  // Moves the timeline by dt seconds (the stage calls this).
  void Advance(float dt);

 private:
  struct Runtime {
    bool started = false;
    bool done = false;
    float start[2] = {0.f, 0.f};
  };
  Object* ResolveTarget(const TransitionItem& item) const;
  void ApplyAt(float t);
  void Apply(const TransitionItem& item, Runtime& rt, float progress);
  void Complete();

  Component* owner_;
  std::string name_;
  std::vector<TransitionItem> items_;
  std::vector<Runtime> runtime_;
  std::function<void()> onComplete_;
  bool playing_ = false;
  int timesLeft_ = 0;
  float delay_ = 0.f;
  float elapsed_ = 0.f;
  float timeScale_ = 1.f;
};

}  // namespace ui
