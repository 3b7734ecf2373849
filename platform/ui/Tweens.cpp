/*
 * Builds tweens on toolkit objects and looks up eases by name. Each factory checks its object,
 * wraps it in a Ref, gives the manager a getter and a setter over that Ref, and has Target tag the
 * tween with the Ref's key. KillTarget and IsTweening later find the tweens by that key. The
 * shortcuts on Object and ProgressBar forward to the factories of a stage's Tweens.
 */
#include "ui/Tweens.h"

#include "ui/Object.h"
#include "ui/Stage.h"
#include "ui/Widgets.h"

namespace ui {

// A linear search by exact, case-sensitive name. It starts at 1, so the ease with value 0 is not
// matched; without a match, out keeps its old value.
bool EaseByName(std::string_view name, tween::Ease& out) {
  for (int i = 1; i < tween::kEaseCount; ++i) {
    const auto e = static_cast<tween::Ease>(i);
    if (name == tween::EaseName(e)) {
      out = e;
      return true;
    }
  }
  return false;
}

bool IsKnownEase(std::string_view name) {
  tween::Ease e;
  return EaseByName(name, e);
}

float EvaluateEase(std::string_view name, float t) {
  tween::Ease e = tween::Ease::Linear;
  // The result can be ignored because a failed lookup leaves e at Linear. Transition calls this
  // for each running item on every step, so the search cost recurs.
  EaseByName(name, e);
  return tween::Evaluate(e, t, 1.f);
}

namespace {
template <class T>
tween::Tween Target(tween::Tween t, const Ref<T>& ref) {
  // The lambda holds its own copy of the Ref, so the liveness check still works after the factory
  // has returned.
  return t.SetTarget(ref.key(), [ref] { return ref.alive(); });
}

// Throws std::logic_error before any tween is made; null is tested first because the second test
// reads the object.
void CheckTarget(const Object* obj, const char* what) {
  if (obj == nullptr) throw std::logic_error(std::string("ui::Tweens::") + what + ": the object is null");
  if (obj->isDisposed()) {
    throw std::logic_error(std::string("ui::Tweens::") + what + ": '" + obj->name() + "' is disposed");
  }
}
}  // namespace

// The getter and setter capture the Ref, not obj, since the tween can outlive the object. Once it
// is gone the getter yields 0 and the setter does nothing.
tween::Tween Tweens::Fade(Object* obj, float alpha, float duration) {
  CheckTarget(obj, "Fade");
  Ref<Object> r(obj);
  return Target(manager_.To<float>([r] { return r.alive() ? r.get()->alpha() : 0.f; },
                                   [r](float v) {
                                     if (Object* o = r.get()) o->SetAlpha(v);
                                   },
                                   alpha, duration),
                r);
}

// Both axes run as one vector, so a single handle and ease drive them together.
tween::Tween Tweens::Scale(Object* obj, float scaleX, float scaleY, float duration) {
  CheckTarget(obj, "Scale");
  Ref<Object> r(obj);
  return Target(manager_.To<tween::Vec2>(
                    [r] { return r.alive() ? tween::Vec2{r.get()->scaleX(), r.get()->scaleY()} : tween::Vec2{}; },
                    [r](tween::Vec2 v) {
                      if (Object* o = r.get()) o->SetScale(v.x, v.y);
                    },
                    tween::Vec2{scaleX, scaleY}, duration),
                r);
}

tween::Tween Tweens::Move(Object* obj, float x, float y, float duration) {
  CheckTarget(obj, "Move");
  Ref<Object> r(obj);
  return Target(manager_.To<tween::Vec2>([r] { return r.alive() ? tween::Vec2{r.get()->x(), r.get()->y()} : tween::Vec2{}; },
                                         [r](tween::Vec2 v) {
                                           if (Object* o = r.get()) o->SetPosition(v.x, v.y);
                                         },
                                         tween::Vec2{x, y}, duration),
                r);
}

tween::Tween Tweens::Resize(Object* obj, float width, float height, float duration) {
  CheckTarget(obj, "Resize");
  Ref<Object> r(obj);
  return Target(manager_.To<tween::Vec2>(
                    [r] { return r.alive() ? tween::Vec2{r.get()->width(), r.get()->height()} : tween::Vec2{}; },
                    [r](tween::Vec2 v) {
                      if (Object* o = r.get()) o->SetSize(v.x, v.y);
                    },
                    tween::Vec2{width, height}, duration),
                r);
}

tween::Tween Tweens::Value(ProgressBar* bar, double value, float duration) {
  CheckTarget(bar, "Value");
  Ref<ProgressBar> r(bar);
  // Progress values are doubles; the tween runs on a float, exact at both ends because
  // the last step writes the end value itself.
  return Target(manager_.To<float>([r] { return r.alive() ? static_cast<float>(r.get()->value()) : 0.f; },
                                   [r, value](float v) {
                                     // Swaps the exact double back in at the end: for a value of
                                     // 0.1 the float widens to about 0.1000000015, which would
                                     // otherwise stay in the bar.
                                     if (ProgressBar* b = r.get()) b->SetValue(v == static_cast<float>(value) ? value : v);
                                   },
                                   static_cast<float>(value), duration),
                r);
}

int Tweens::KillTarget(uint64_t key, bool complete) { return manager_.KillTarget(key, complete); }

bool Tweens::IsTweening(const Object* obj) const {
  // Null and slot 0 are answered before a Ref is built from the object.
  if (obj == nullptr || obj->refSlot() == 0) return false;
  // The cast is there because the Ref is built from a non-const pointer; only its key is used.
  return manager_.HasTarget(Ref<Object>(const_cast<Object*>(obj)).key());
}

// Uses the current stage, while the Object shortcuts below go through the object's own stage().
tween::Tween ProgressBar::TweenValue(double value, float duration) {
  return Stage::Current().tweens().Value(this, value, duration);
}

tween::Tween Object::TweenFade(float alpha, float duration) { return stage().tweens().Fade(this, alpha, duration); }
tween::Tween Object::TweenScale(float sx, float sy, float duration) {
  return stage().tweens().Scale(this, sx, sy, duration);
}
tween::Tween Object::TweenMove(float x, float y, float duration) { return stage().tweens().Move(this, x, y, duration); }
tween::Tween Object::TweenResize(float w, float h, float duration) {
  return stage().tweens().Resize(this, w, h, duration);
}

}  // namespace ui
