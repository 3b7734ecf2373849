/*
 * Runs a timeline of property changes: Play resets it, Advance moves its clock, and ApplyAt writes
 * the value each item has at that moment. Each item shares its index with a Runtime, which holds
 * its start value and whether it has started or is done, so these must be reset before every new
 * pass. A run ends in Complete once its passes are used up, or earlier in Stop; both clear the
 * playing state before the callback runs.
 */
#include "ui/Transition.h"

#include <algorithm>

#include "ui/Component.h"
#include "ui/Stage.h"
#include "ui/Tweens.h"

namespace ui {

Transition::Transition(Component* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

void Transition::AddItem(TransitionItem item) {
  items_.push_back(std::move(item));
  runtime_.emplace_back();
}

float Transition::totalDuration() const {
  float total = 0.f;
  for (const auto& i : items_) total = std::max(total, i.time + std::max(0.f, i.duration));
  return total;
}

void Transition::Play(std::function<void()> onComplete, int times, float delay) {
  // Zero counts as one pass; a negative count loops until Stop.
  if (times == 0) times = 1;
  playing_ = true;
  timesLeft_ = times;
  delay_ = std::max(0.f, delay);
  elapsed_ = 0.f;
  onComplete_ = std::move(onComplete);
  for (auto& rt : runtime_) rt = Runtime{};
  if (Stage::HasCurrent()) Stage::Current().TrackTransitions(owner_);
  if (delay_ == 0.f) ApplyAt(0.f);
}

void Transition::Stop(bool setToComplete, bool processCallback) {
  if (!playing_) return;
  playing_ = false;
  if (setToComplete) ApplyAt(totalDuration());
  // Moved out before the call, so a callback that calls Play can store a new one in onComplete_
  // without replacing the function being run.
  auto cb = std::move(onComplete_);
  onComplete_ = nullptr;
  if (processCallback && cb) cb();
}

void Transition::Advance(float dt) {
  if (!playing_) return;
  float rest = dt * timeScale_;
  // The delay is used up in scaled time, and what is left of the step goes into the timeline.
  if (delay_ > 0.f) {
    const float used = std::min(delay_, rest);
    delay_ -= used;
    rest -= used;
    if (delay_ > 0.f) return;
    ApplyAt(0.f);
  }
  const float total = totalDuration();
  // One step may cross the end: at 0.75 s of a looping 1 s timeline, a step of 0.5 s finishes the
  // pass and starts the next at 0.25 s.
  while (playing_) {
    const float left = total - elapsed_;
    // Steps that add up to the end in decimal (0.3 + 0.1 of a 0.4 s timeline) may fall a
    // rounding error short of it in binary; they still reach the end.
    constexpr float kSlack = 1e-5f;
    if (rest < left - kSlack) {
      elapsed_ += rest;
      ApplyAt(elapsed_);
      return;
    }
    rest -= left;
    elapsed_ = total;
    ApplyAt(total);
    if (timesLeft_ > 0) --timesLeft_;
    if (timesLeft_ == 0) {
      Complete();
      return;
    }
    elapsed_ = 0.f;
    // Without this reset the done flags would keep finished items from running again.
    for (auto& rt : runtime_) rt = Runtime{};
    ApplyAt(0.f);
    if (total <= 0.f) return;  // an empty timeline looping for ever advances once a frame
  }
}

void Transition::Complete() {
  playing_ = false;
  auto cb = std::move(onComplete_);
  onComplete_ = nullptr;
  if (cb) cb();
}

Object* Transition::ResolveTarget(const TransitionItem& item) const {
  if (item.target.empty()) return owner_;
  return owner_->GetChild(item.target);
}

namespace {
void Read(Object* o, TransitionProperty p, float out[2]) {
  switch (p) {
    case TransitionProperty::XY: out[0] = o->x(), out[1] = o->y(); break;
    case TransitionProperty::Size: out[0] = o->width(), out[1] = o->height(); break;
    case TransitionProperty::Scale: out[0] = o->scaleX(), out[1] = o->scaleY(); break;
    case TransitionProperty::Pivot: out[0] = o->pivotX(), out[1] = o->pivotY(); break;
    case TransitionProperty::Skew: out[0] = o->skewX(), out[1] = o->skewY(); break;
    case TransitionProperty::Alpha: out[0] = o->alpha(); break;
    case TransitionProperty::Rotation: out[0] = o->rotation(); break;
    case TransitionProperty::Visible: out[0] = o->visible() ? 1.f : 0.f; break;
  }
}

void Write(Object* o, TransitionProperty p, const float v[2]) {
  switch (p) {
    case TransitionProperty::XY: o->SetXY(v[0], v[1]); break;
    case TransitionProperty::Size: o->SetSize(v[0], v[1]); break;
    case TransitionProperty::Scale: o->SetScale(v[0], v[1]); break;
    case TransitionProperty::Pivot: o->SetPivot(v[0], v[1], o->pivotAsAnchor()); break;
    case TransitionProperty::Skew: o->SetSkew(v[0], v[1]); break;
    case TransitionProperty::Alpha: o->SetAlpha(v[0]); break;
    case TransitionProperty::Rotation: o->SetRotation(v[0]); break;
    case TransitionProperty::Visible: o->SetVisible(v[0] != 0.f); break;
  }
}
}  // namespace

void Transition::ApplyAt(float t) {
  for (size_t i = 0; i < items_.size(); ++i) {
    const TransitionItem& item = items_[i];
    Runtime& rt = runtime_[i];
    // Done items are not written again, so other code may change the property afterwards.
    if (rt.done || t < item.time) continue;
    Object* target = ResolveTarget(item);
    if (target == nullptr || target->isDisposed()) continue;
    if (!rt.started) {
      rt.started = true;
      if (item.hasFrom) {
        rt.start[0] = item.from[0], rt.start[1] = item.from[1];
      } else {
        Read(target, item.property, rt.start);
      }
    }
    // Visible has no values in between, so it switches at the item's time whatever the duration.
    if (item.duration <= 0.f || item.property == TransitionProperty::Visible) {
      Write(target, item.property, item.to);
      rt.done = true;
      continue;
    }
    // An item at 0.2 s lasting 0.4 s has p = 0.25 at 0.3 s; with a linear ease from 0 to 10 it
    // writes 2.5.
    const float p = std::clamp((t - item.time) / item.duration, 0.f, 1.f);
    const float e = p >= 1.f ? 1.f : EvaluateEase(item.ease, p);
    const float v[2] = {rt.start[0] + (item.to[0] - rt.start[0]) * e, rt.start[1] + (item.to[1] - rt.start[1]) * e};
    Write(target, item.property, v);
    if (p >= 1.f) rt.done = true;
  }
}

}  // namespace ui
