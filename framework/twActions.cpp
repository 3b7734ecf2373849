// The actions of tw: what each one makes of each kind of target, and the factories.

#include <cmath>
#include <stdexcept>
#include <typeinfo>

#include "economy/Currency.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "framework/Util.h"
#include "framework/tw.h"
#include "ui/Object.h"
#include "ui/Ref.h"
#include "ui/Text.h"

namespace Orvane {

namespace {

// Turns action descriptions into tweens on two kinds of target, UI objects and engine transforms.
// A factory at the end fills in an action through make_shared; later ApplyTween asks the default
// tween manager for a tween whose getter and setter reach the target through a handle, so a step
// after the target has gone finds null and does nothing. A sequence calls ApplyTween on its
// members in list order and passes each result to that member's ApplySequence, which decides what
// goes in: the tween, a gap, a callback or nothing. The actions hold the settings and the tweens
// work from copies of them.
tween::Manager& Tweens() { return tween::Manager::Default(); }

using UiRef = ui::Ref<ui::Object>;
using TfRef = engine::Ref<engine::Transform>;

// Ties the tween to its target by the handle's key and a liveness check. The lambda holds its own
// copy of the handle, so the check still works after this function returns. The reference returned
// is the argument itself, for chaining.
tween::Tween& Own(tween::Tween& t, ui::Object* target) {
  UiRef ref(target);
  t.SetTarget(ref.key(), [ref] { return ref.alive(); });
  return t;
}
tween::Tween& Own(tween::Tween& t, engine::Transform* target) {
  TfRef ref(target);
  t.SetTarget(ref.key(), [ref] { return ref.alive(); });
  return t;
}

// Target, delay, ease and loops from the action.
template <class T>
tween::Tween All(tween::Tween t, const tw::TWAction& a, T* target) {
  // The shared last step for actions that take delay, ease and loops alike. SetRelative and
  // SetAxis are called by the callers beforehand, since they differ between actions.
  Own(t, target);
  t.SetDelay(a._delay).SetEase(a._ease).SetLoops(a._loop);
  return t;
}

tween::Vec3 V3(const engine::Vector3& v) { return {v.x, v.y, v.z}; }
engine::Vector3 E3(const tween::Vec3& v) { return {v.x, v.y, v.z}; }

// A UI object's position with its z, read and written through its handle (nothing once gone).
auto UiPositionGetter(const UiRef& ref) {
  // Captures the handle by value, because the getter outlives the call that made it. A target that
  // has gone reads as the zero vector.
  return [ref]() -> tween::Vec3 {
    ui::Object* o = ref.get();
    return o ? tween::Vec3{o->x(), o->y(), o->z()} : tween::Vec3{};
  };
}
auto UiPositionSetter(const UiRef& ref) {
  return [ref](tween::Vec3 v) {
    if (ui::Object* o = ref.get()) {
      // SetPosition takes x and y alone, so z needs its own call.
      o->SetPosition(v.x, v.y);
      o->SetZ(v.z);
    }
  };
}

// A tween of one number property of a UI object.
tween::Tween ObjectFloat(ui::Object* target, float (ui::Object::*get)() const, void (ui::Object::*set)(float),
                         float end, float duration) {
  // The property is chosen by a pair of member function pointers, so rotation and alpha share this
  // code. A target that has gone reads as 0.
  UiRef ref(target);
  return Tweens().To<float>(
      [ref, get] {
        ui::Object* o = ref.get();
        return o ? (o->*get)() : 0.f;
      },
      [ref, set](float v) {
        if (ui::Object* o = ref.get()) (o->*set)(v);
      },
      end, duration);
}

// A tween of one vector property of a transform; z stays as it is unless `withZ`.
tween::Tween TransformVec3(engine::Transform* target, engine::Vector3 (engine::Transform::*get)() const,
                           void (engine::Transform::*set)(engine::Vector3), bool withZ, tween::Vec3 end,
                           float duration) {
  TfRef ref(target);
  return Tweens().To<tween::Vec3>(
      [ref, get]() -> tween::Vec3 {
        engine::Transform* tf = ref.get();
        return tf ? V3((tf->*get)()) : tween::Vec3{};
      },
      [ref, get, set, withZ](tween::Vec3 v) {
        engine::Transform* tf = ref.get();
        if (tf == nullptr) return;
        // The interpolated z is replaced by the transform's z of this moment, not the one from the
        // start. With an end of {5, 6, 0} and a current z of 3, z is written back as 3, and a z
        // that other code changes during the tween is kept.
        if (!withZ) v.z = (tf->*get)().z;
        (tf->*set)(E3(v));
      },
      end, duration);
}

}  // namespace

// [SECTION] Base

std::shared_ptr<tw::TWAction> tw::TWAction::SetLoop(int loop) {
  // The setters return shared_from_this so that calls can be chained. The action must therefore
  // already be owned by a shared_ptr; on a plain object the call throws std::bad_weak_ptr. The
  // result has the base type, so members of the derived action are out of reach further down the
  // chain.
  _loop = loop;
  return shared_from_this();
}
std::shared_ptr<tw::TWAction> tw::TWAction::SetDelay(float delay) {
  _delay = delay;
  return shared_from_this();
}
std::shared_ptr<tw::TWAction> tw::TWAction::SetEase(Ease ease) {
  _ease = ease;
  return shared_from_this();
}

// The default way into a sequence: append the tween the action made. An action with no form for
// the target returns an empty tween, which is inactive and is skipped, so the following members
// move up and no time is held for it.
void tw::TWAction::ApplySequence(tween::Sequence& seq, const tween::Tween& tween) {
  if (tween.IsActive()) {
    seq.Append(tween);
  } else if (Util::IsTestMode) {
    // typeid on a reference to a polymorphic object gives the derived type, so the warning names
    // the concrete action and not the base.
    const TWAction& self = *this;
    engine::Log::Warning("tw::Sequence: " + engine::detail::Demangle(typeid(self).name()) +
                         " has no form for this kind of target; left out of the sequence");
  }
}

// [SECTION] Composing actions

template <class T>
tween::Tween tw::TWSequence::Build(T* target) {
  // One body serves both kinds of target, because overload resolution picks the right ApplyTween
  // for T. Nested sequences work the same way: the inner one returns its whole timeline as a
  // single tween, which the outer one appends.
  tween::Sequence seq = Tweens().NewSequence();
  for (const Action& member : _actionList) {
    // Null members are allowed and skipped, so a caller may leave an empty entry in the list.
    if (!member) continue;
    // ApplySequence is virtual, so a delay or a sequence callback can put something other than its
    // tween on the timeline.
    member->ApplySequence(seq, member->ApplyTween(target));
  }
  // These are the sequence's own delay and loops, applied to the timeline as a whole; a member's
  // delay and loops are already part of the tween it returned.
  seq.SetDelay(_delay).SetLoops(_loop);
  tween::Tween t = seq.AsTween();
  Own(t, target);
  return t;
}
tween::Tween tw::TWSequence::ApplyTween(ui::Object* target) { return Build(target); }
tween::Tween tw::TWSequence::ApplyTween(engine::Transform* target) { return Build(target); }

tween::Tween tw::TWDelay::ApplyTween(ui::Object*) { return Tweens().Empty(_duration); }
tween::Tween tw::TWDelay::ApplyTween(engine::Transform*) { return Tweens().Empty(_duration); }
// Adds a gap of _duration instead of appending the tween, so the following members start that much
// later.
void tw::TWDelay::ApplySequence(tween::Sequence& seq, const tween::Tween& tween) {
  // The timer made for running on its own is not needed inside a sequence.
  tween::Tween unused = tween;
  // Build has already called ApplyTween by now, so a timer exists. The parameter is const, which
  // is why Kill goes through a copy of the handle.
  unused.Kill();
  seq.AppendInterval(_duration);
}

namespace {
// An empty tween serves as the timer and the callback runs when it completes: with a delay of 1
// and a duration of 0.5 it fires after 1.5. An empty callback is not attached, but the time still
// passes.
template <class T>
tween::Tween CallbackTween(const tw::TWCallback& a, T* target) {
  tween::Tween t = Tweens().Empty(a._duration);
  Own(t, target).SetDelay(a._delay);
  if (a._callback) t.OnComplete(a._callback);
  return t;
}
}  // namespace
tween::Tween tw::TWCallback::ApplyTween(ui::Object* target) { return CallbackTween(*this, target); }
tween::Tween tw::TWCallback::ApplyTween(engine::Transform* target) { return CallbackTween(*this, target); }

// Ignores the tween it is given and writes straight to the timeline. The gap must come first, so
// that the callback fires after _duration; with a duration of 0 it fires as soon as the previous
// member ends.
void tw::TWSeqCallback::ApplySequence(tween::Sequence& seq, const tween::Tween&) {
  if (_duration > 0.f) seq.AppendInterval(_duration);
  if (_callback) seq.AppendCallback(_callback);
}

tween::Tween tw::TWRemoveSelf::ApplyTween(ui::Object* target) {
  tween::Tween t = Tweens().Empty(_duration);
  Own(t, target).SetDelay(_delay);
  // The completion handler goes through a handle, because the target may be gone by the time the
  // timer ends; then there is nothing left to dispose of.
  UiRef ref(target);
  t.OnComplete([ref] {
    if (ui::Object* o = ref.get()) o->Dispose();
  });
  return t;
}
tween::Tween tw::TWRemoveSelf::ApplyTween(engine::Transform* target) {
  tween::Tween t = Tweens().Empty(_duration);
  Own(t, target).SetDelay(_delay);
  TfRef ref(target);
  t.OnComplete([ref] {
    // Destroys the game object that owns the transform, not just the transform.
    if (engine::Transform* tf = ref.get()) engine::Destroy(tf->gameObject());
  });
  return t;
}

// [SECTION] Move

tween::Tween tw::TWMoveTo::ApplyTween(ui::Object* target) {
  UiRef ref(target);
  tween::Tween t = Tweens().To<tween::Vec3>(
      UiPositionGetter(ref), UiPositionSetter(ref),
      V3(_position), _duration);
  // relative() decides how _position is read: as an offset from the start when true, as the
  // destination when false. This lets one body serve both meanings.
  t.SetRelative(relative());
  return All(t, *this, target);
}

tween::Tween tw::TWMoveTo::ApplyTween(engine::Transform* target) {
  // Works in local space, relative to the parent. With _isMoveZ false the z in _position has no
  // effect, which is why the two-number factories can pass 0 for it.
  tween::Tween t = TransformVec3(target, &engine::Transform::localPosition, &engine::Transform::SetLocalPosition,
                                 _isMoveZ, V3(_position), _duration);
  t.SetRelative(relative());
  return All(t, *this, target);
}

// Fills in the component of the chosen axis and leaves the other two at their defaults. The result
// is meant to be used together with SetAxis, as both ApplyTween forms do; without it the defaults
// would count as goals too.
tween::Vec3 tw::TWMoveAxisTo::End() const {
  tween::Vec3 end;
  if (_axis == Axis::X) end.x = _value;
  if (_axis == Axis::Y) end.y = _value;
  if (_axis == Axis::Z) end.z = _value;
  return end;
}

namespace {
// Maps the action's axis to the tween library's. The switch has no default, so a compiler can warn
// when an axis is added but not mapped; a value outside the enum ends up as None.
tween::Axis LibraryAxis(tw::Axis a) {
  switch (a) {
    case tw::Axis::X: return tween::Axis::X;
    case tw::Axis::Y: return tween::Axis::Y;
    case tw::Axis::Z: return tween::Axis::Z;
  }
  return tween::Axis::None;
}
}  // namespace

tween::Tween tw::TWMoveAxisTo::ApplyTween(ui::Object* target) {
  UiRef ref(target);
  tween::Tween t = Tweens().To<tween::Vec3>(
      UiPositionGetter(ref), UiPositionSetter(ref),
      End(), _duration);
  // Limits the tween to the one axis that End() filled in.
  t.SetRelative(relative()).SetAxis(LibraryAxis(_axis));
  return All(t, *this, target);
}

tween::Tween tw::TWMoveAxisTo::ApplyTween(engine::Transform* target) {
  TfRef ref(target);
  tween::Tween t = Tweens().To<tween::Vec3>(
      [ref]() -> tween::Vec3 {
        engine::Transform* tf = ref.get();
        return tf ? V3(tf->localPosition()) : tween::Vec3{};
      },
      [ref](tween::Vec3 v) {
        if (engine::Transform* tf = ref.get()) tf->SetLocalPosition(E3(v));
      },
      End(), _duration);
  t.SetRelative(relative()).SetAxis(LibraryAxis(_axis));
  return All(t, *this, target);
}

// [SECTION] Scale

tween::Tween tw::TWScaleTo::ApplyTween(ui::Object* target) {
  // A UI object scales in x and y here, so the z of _scale and isScaleZ matter to transforms
  // alone.
  UiRef ref(target);
  tween::Tween t = Tweens().To<tween::Vec2>(
      [ref]() -> tween::Vec2 {
        ui::Object* o = ref.get();
        return o ? tween::Vec2{o->scaleX(), o->scaleY()} : tween::Vec2{};
      },
      [ref](tween::Vec2 v) {
        if (ui::Object* o = ref.get()) o->SetScale(v.x, v.y);
      },
      tween::Vec2{_scale.x, _scale.y}, _duration);
  t.SetRelative(relative());
  return All(t, *this, target);
}

tween::Tween tw::TWScaleTo::ApplyTween(engine::Transform* target) {
  tween::Tween t = TransformVec3(target, &engine::Transform::localScale, &engine::Transform::SetLocalScale,
                                 isScaleZ, V3(_scale), _duration);
  t.SetRelative(relative());
  return All(t, *this, target);
}

// [SECTION] Rotate

tween::Tween tw::TWRotateTo::ApplyTween(ui::Object* target) {
  tween::Tween t = ObjectFloat(target, &ui::Object::rotation, &ui::Object::SetRotation, _rotation, _duration);
  t.SetRelative(relative());
  return All(t, *this, target);
}

tween::Tween tw::TWRotateTo::ApplyTween(engine::Transform* target) {
  const int axis = eulerAxis();
  // A negative axis means this rotation has no form for a transform. The empty tween returned
  // makes ApplySequence leave the action out, with a warning in test mode.
  if (axis < 0) return {};
  TfRef ref(target);
  auto angle = [axis](const engine::Vector3& e) { return axis == 0 ? e.x : (axis == 1 ? e.y : e.z); };
  // The engine reads angles back in [0, 360): a turn to an absolute angle starts from the
  // nearest equivalent of the current one, so -8 back to 0 is 8 degrees, not 352.
  const bool shortWay = !relative();
  const float goal = _rotation;
  tween::Tween t = Tweens().To<float>(
      [ref, angle, shortWay, goal] {
        engine::Transform* tf = ref.get();
        float a = tf ? angle(tf->localEulerAngles()) : 0.f;
        // std::remainder gives the signed difference to the nearest multiple of 360, so the start
        // lies within 180 degrees of the goal. With a goal of 90 and a reading of 350 the
        // difference 260 becomes -100, and the turn runs from -10 up to 90. A relative turn skips
        // this, since _rotation is then an offset and not an angle to come near to.
        if (shortWay) a = goal + std::remainder(a - goal, 360.f);
        return a;
      },
      [ref, axis](float v) {
        engine::Transform* tf = ref.get();
        if (tf == nullptr) return;
        // Reads all three angles afresh and replaces one, so the other two keep the values they
        // have at this step.
        engine::Vector3 e = tf->localEulerAngles();
        (axis == 0 ? e.x : (axis == 1 ? e.y : e.z)) = v;
        tf->SetLocalEulerAngles(e);
      },
      _rotation, _duration);
  t.SetRelative(relative());
  return All(t, *this, target);
}

// [SECTION] Alpha and shake

tween::Tween tw::TWAlphaTo::ApplyTween(ui::Object* target) {
  tween::Tween t = ObjectFloat(target, &ui::Object::alpha, &ui::Object::SetAlpha, _alpha, _duration);
  return All(t, *this, target);
}

tween::Tween tw::TWAlphaTo::ApplyTween(engine::Transform* target) {
  // A transform has no alpha to change here, so the tween does nothing but run for its duration.
  // Being active, it is still appended to a sequence and holds its time there, unlike an empty
  // tween.
  tween::Tween t = Tweens().To<float>([] { return 0.f; }, [](float) {}, _alpha, _duration);
  return All(t, *this, target);
}

namespace {
// Strength, vibrato and randomness come from the action; fading out is fixed. The caller sets
// ignoreZ: true for UI objects, whose shake writes x and y alone, and false for transforms, which
// shake on z as well.
tween::ShakeOptions ShakeOf(const tw::TWShake& a, bool ignoreZ) {
  tween::ShakeOptions o;
  o.strength = a._strength;
  o.vibrato = a._vibrato;
  o.randomness = a._randomness;
  o.fadeOut = true;
  o.ignoreZ = ignoreZ;
  return o;
}
}  // namespace

tween::Tween tw::TWShake::ApplyTween(ui::Object* target) {
  UiRef ref(target);
  tween::Tween t = Tweens().Shake(
      UiPositionGetter(ref),
      [ref](tween::Vec3 v) {
        if (ui::Object* o = ref.get()) o->SetPosition(v.x, v.y);
      },
      _duration, ShakeOf(*this, true));
  return All(t, *this, target);
}

tween::Tween tw::TWShake::ApplyTween(engine::Transform* target) {
  TfRef ref(target);
  // Shakes the local position, so a parent that moves meanwhile still carries the transform along.
  tween::Tween t = Tweens().Shake(
      [ref]() -> tween::Vec3 {
        engine::Transform* tf = ref.get();
        return tf ? V3(tf->localPosition()) : tween::Vec3{};
      },
      [ref](tween::Vec3 v) {
        if (engine::Transform* tf = ref.get()) tf->SetLocalPosition(E3(v));
      },
      _duration, ShakeOf(*this, false));
  return All(t, *this, target);
}

// [SECTION] Bezier flights

double tw::BezierRat(double a, double b, double c, double d, double t) {
  // The cubic Bezier formula for one coordinate: t = 0 gives a and t = 1 gives d exactly, while b
  // and c only pull the curve. With 0, 0, 10, 10 and t = 0.5 the result is (3 * 10 + 10) / 8 = 5.
  const double u = 1.0 - t;
  return u * u * u * a + 3.0 * t * u * u * b + 3.0 * t * t * u * c + t * t * t * d;
}

tween::Tween tw::TWBezierFromTo::ApplyTween(ui::Object* target) {
  UiRef ref(target);
  // The lambda keeps a copy of the whole action, so changing or releasing the action later does
  // not bend a flight under way.
  const TWBezierFromTo c = *this;
  // Tweens the curve parameter from 0 to 1, not the position. The target's current position is not
  // read: the first step puts it at the stored start point. The ease acts on the parameter, so it
  // changes the speed along the curve and not its shape.
  tween::Tween t = Tweens().To<float>(
      [] { return 0.f; },
      [ref, c](float r) {
        ui::Object* o = ref.get();
        if (o == nullptr) return;
        o->SetPosition(static_cast<float>(BezierRat(c._startX, c._control1X, c._control2X, c._endX, r)),
                       static_cast<float>(BezierRat(c._startY, c._control1Y, c._control2Y, c._endY, r)));
      },
      1.f, _duration);
  Own(t, target).SetDelay(_delay).SetEase(_ease);
  return t;
}

tween::Tween tw::TWBezierFromToXZY::ApplyTween(engine::Transform* target) {
  TfRef ref(target);
  const TWBezierFromToXZY c = *this;
  // The same flight with a third coordinate, written as a local position.
  tween::Tween t = Tweens().To<float>(
      [] { return 0.f; },
      [ref, c](float r) {
        engine::Transform* tf = ref.get();
        if (tf == nullptr) return;
        tf->SetLocalPosition({static_cast<float>(BezierRat(c._startX, c._control1X, c._control2X, c._endX, r)),
                              static_cast<float>(BezierRat(c._startY, c._control1Y, c._control2Y, c._endY, r)),
                              static_cast<float>(BezierRat(c._startZ, c._control1Z, c._control2Z, c._endZ, r))});
      },
      1.f, _duration);
  Own(t, target).SetDelay(_delay).SetEase(_ease);
  return t;
}

// [SECTION] Path

namespace {
std::vector<tween::Vec3> Waypoints(const std::vector<engine::Vector3>& path) {
  std::vector<tween::Vec3> out;
  out.reserve(path.size());
  for (const engine::Vector3& p : path) out.push_back(V3(p));
  return out;
}
}  // namespace

tween::Tween tw::TWPath::ApplyTween(ui::Object* target) {
  UiRef ref(target);
  tween::Tween t = Tweens().Path(
      UiPositionGetter(ref), UiPositionSetter(ref),
      Waypoints(_path), _duration, _pathType, _resolution);
  return All(t, *this, target);
}

tween::Tween tw::TWPath::ApplyTween(engine::Transform* target) {
  TfRef ref(target);
  tween::Tween t = Tweens().Path(
      [ref]() -> tween::Vec3 {
        engine::Transform* tf = ref.get();
        // Paths read and write the world position, whereas the moves, shakes and Bezier flights
        // above use the local one. Waypoints for a transform under a moved parent must therefore
        // be given in world coordinates.
        return tf ? V3(tf->position()) : tween::Vec3{};
      },
      [ref](tween::Vec3 v) {
        if (engine::Transform* tf = ref.get()) tf->SetPosition(E3(v));
      },
      Waypoints(_path), _duration, _pathType, _resolution);
  return All(t, *this, target);
}

// [SECTION] Numbers and texts

namespace {
template <class T>
tween::Tween NumberTween(const tw::TWNumberFromTo& a, T* target) {
  // The range starts at a fixed number, not at anything read from the target; the target only ties
  // the tween to a lifetime. The values are copied, so the tween does not depend on the action
  // staying alive.
  const float from = a._fromV;
  tw::FloatSetter step = a._stepCallback;
  tween::Tween t = Tweens().To<float>(
      [from] { return from; },
      [step](float v) {
        // The callback is optional; without one the tween just takes up its time.
        if (step) step(v);
      },
      a._toV, a._duration);
  return All(t, a, target);
}
}  // namespace
tween::Tween tw::TWNumberFromTo::ApplyTween(ui::Object* target) { return NumberTween(*this, target); }
tween::Tween tw::TWNumberFromTo::ApplyTween(engine::Transform* target) { return NumberTween(*this, target); }

std::string tw::FormatNumber(int64_t value, NumberMode mode) {
  switch (mode) {
    case NumberMode::Normal: return std::to_string(value);
    case NumberMode::KMBT: return Util::ToKMBTUnitString(value);
    case NumberMode::Currency:
      // The amount is held in ten-thousandths of a unit, so 12500 is formatted as 1.25.
      return currency::Currency::ToRateMoneyString(static_cast<double>(value) * 0.0001, false);
    case NumberMode::Thousand: return Util::ToThousandsString(value);
    case NumberMode::ThousandAtom: return Util::ToThousandAtomString(value, 3);
  }
  // Reached only by a value outside the enum. The empty text tells the caller that there is
  // nothing to show.
  return {};
}

tween::Tween tw::TWTextIntFromTo::ApplyTween(ui::Object* target) {
  UiRef ref(target);
  const int64_t from = _fromV;
  const NumberMode mode = _numberMode;
  const std::string prefix = _prefix;
  const std::string suffix = _suffix;
  // Counts in int64_t rather than float, which could not hold large whole numbers exactly.
  tween::Tween t = Tweens().To<int64_t>(
      [from] { return from; },
      [ref, mode, prefix, suffix](int64_t v) {
        std::string text = FormatNumber(v, mode);
        // Prefix and suffix go around a real number only, so an empty result does not leave a lone
        // prefix on screen.
        if (!text.empty()) text = prefix + text + suffix;
        if (ui::Object* o = ref.get()) o->SetText(text);
      },
      _toV, _duration);
  return All(t, *this, target);
}

tween::Tween tw::TWTextTemplateValueFromTo::ApplyTween(ui::Object* target) {
  // Fails early instead of running without effect. The null check must come first, as Is is called
  // on the target. Nothing here catches the exception, so inside a sequence it passes up through
  // Build to whoever applied the sequence.
  if (target == nullptr || !target->Is<ui::TextField>()) {
    throw std::logic_error("tw::TextTemplateValueFromTo: the target '" + (target ? target->name() : std::string("null")) +
                           "' is not a text field (template variables live on text fields)");
  }
  ui::Ref<ui::TextField> ref(target->As<ui::TextField>());
  const int64_t from = _fromV;
  const std::string key = _key;
  tween::Tween t = Tweens().To<int64_t>(
      [from] { return from; },
      [ref, key](int64_t v) {
        if (ui::TextField* field = ref.get()) {
          // SetVar comes before FlushVars, so that each step flushes the number just set.
          field->SetVar(key, std::to_string(v));
          field->FlushVars();
        }
      },
      _toV, _duration);
  return All(t, *this, target);
}

// [SECTION] Factories

namespace {
template <class A>
std::shared_ptr<A> Make(float duration, tw::Ease ease = tw::Ease::Linear) {
  // The actions built by these factories come from make_shared here, which is what makes the
  // chained setters legal. Fields not set by a factory keep the defaults of their type.
  auto a = std::make_shared<A>();
  a->_duration = duration;
  a->_ease = ease;
  return a;
}
// Serves the To and By types alike, since both have these fields. The data is the same; the type
// passed as A tells them apart.
template <class A>
tw::Action Move(float duration, engine::Vector3 pos, bool moveZ, tw::Ease ease) {
  auto a = Make<A>(duration, ease);
  a->_position = pos;
  a->_isMoveZ = moveZ;
  return a;
}
template <class A>
tw::Action MoveAxis(float duration, float value, tw::Axis axis, tw::Ease ease) {
  auto a = Make<A>(duration, ease);
  a->_value = value;
  a->_axis = axis;
  return a;
}
template <class A>
tw::Action Scale(float duration, engine::Vector3 scale, bool scaleZ, tw::Ease ease) {
  auto a = Make<A>(duration, ease);
  a->_scale = scale;
  a->isScaleZ = scaleZ;
  return a;
}
template <class A>
tw::Action Rotate(float duration, float rotation, tw::Ease ease) {
  auto a = Make<A>(duration, ease);
  a->_rotation = rotation;
  return a;
}
}  // namespace

tw::Action tw::Sequence(std::vector<Action> args) {
  // The duration is 0 because ApplyTween does not read it: a sequence lasts as long as its
  // members.
  auto a = Make<TWSequence>(0.f);
  a->_actionList = std::move(args);
  return a;
}
tw::Action tw::Delay(float duration) { return Make<TWDelay>(duration); }
tw::Action tw::Callback(VoidFn callback) { return Callback(0.f, std::move(callback)); }
tw::Action tw::Callback(float duration, VoidFn callback) {
  auto a = Make<TWCallback>(duration);
  a->_callback = std::move(callback);
  return a;
}
tw::Action tw::SeqCallback(VoidFn callback) { return SeqCallback(0.f, std::move(callback)); }
tw::Action tw::SeqCallback(float duration, VoidFn callback) {
  auto a = Make<TWSeqCallback>(duration);
  a->_callback = std::move(callback);
  return a;
}
tw::Action tw::RemoveSelf(float duration) { return Make<TWRemoveSelf>(duration); }

// The forms without z pass 0 with moveZ false, so a transform keeps its own z; the forms with z
// pass true.
tw::Action tw::MoveTo(float d, float x, float y, Ease e) { return Move<TWMoveTo>(d, {x, y, 0.f}, false, e); }
tw::Action tw::MoveTo(float d, tween::Vec2 p, Ease e) { return Move<TWMoveTo>(d, {p.x, p.y, 0.f}, false, e); }
tw::Action tw::MoveTo(float d, float x, float y, float z, Ease e) { return Move<TWMoveTo>(d, {x, y, z}, true, e); }
tw::Action tw::MoveBy(float d, float x, float y, Ease e) { return Move<TWMoveBy>(d, {x, y, 0.f}, false, e); }
tw::Action tw::MoveBy(float d, tween::Vec2 p, Ease e) { return Move<TWMoveBy>(d, {p.x, p.y, 0.f}, false, e); }
tw::Action tw::MoveBy(float d, float x, float y, float z, Ease e) { return Move<TWMoveBy>(d, {x, y, z}, true, e); }
tw::Action tw::MoveToX(float d, float v, Ease e) { return MoveAxis<TWMoveAxisTo>(d, v, Axis::X, e); }
tw::Action tw::MoveToY(float d, float v, Ease e) { return MoveAxis<TWMoveAxisTo>(d, v, Axis::Y, e); }
tw::Action tw::MoveToZ(float d, float v, Ease e) { return MoveAxis<TWMoveAxisTo>(d, v, Axis::Z, e); }
tw::Action tw::MoveByX(float d, float v, Ease e) { return MoveAxis<TWMoveAxisBy>(d, v, Axis::X, e); }
tw::Action tw::MoveByY(float d, float v, Ease e) { return MoveAxis<TWMoveAxisBy>(d, v, Axis::Y, e); }
tw::Action tw::MoveByZ(float d, float v, Ease e) { return MoveAxis<TWMoveAxisBy>(d, v, Axis::Z, e); }

tw::Action tw::ScaleTo(float d, float s, Ease e) { return Scale<TWScaleTo>(d, {s, s, s}, true, e); }
// The absolute forms with two numbers set z to 1 and do apply it, so a transform with a z scale of
// 2 ends at 1.
tw::Action tw::ScaleTo(float d, float sx, float sy, Ease e) { return Scale<TWScaleTo>(d, {sx, sy, 1.f}, true, e); }
tw::Action tw::ScaleTo(float d, tween::Vec2 s, Ease e) { return Scale<TWScaleTo>(d, {s.x, s.y, 1.f}, true, e); }
tw::Action tw::ScaleTo(float d, float sx, float sy, float sz, Ease e) {
  return Scale<TWScaleTo>(d, {sx, sy, sz}, true, e);
}
tw::Action tw::ScaleBy(float d, float s, Ease e) { return Scale<TWScaleBy>(d, {s, s, s}, true, e); }
// Here z is 0 with scaleZ false, so unlike the absolute form this leaves a transform's z scale
// alone.
tw::Action tw::ScaleBy(float d, float sx, float sy, Ease e) { return Scale<TWScaleBy>(d, {sx, sy, 0.f}, false, e); }
tw::Action tw::ScaleBy(float d, tween::Vec2 s, Ease e) { return Scale<TWScaleBy>(d, {s.x, s.y, 0.f}, false, e); }
tw::Action tw::ScaleBy(float d, float sx, float sy, float sz, Ease e) {
  return Scale<TWScaleBy>(d, {sx, sy, sz}, true, e);
}

// These factories differ only in the type they build; the turning axis and the choice between
// angle and offset come from that type.
tw::Action tw::RotateTo(float d, float r, Ease e) { return Rotate<TWRotateTo>(d, r, e); }
tw::Action tw::RotateBy(float d, float r, Ease e) { return Rotate<TWRotateBy>(d, r, e); }
tw::Action tw::RotateXTo(float d, float r, Ease e) { return Rotate<TWRotateXTo>(d, r, e); }
tw::Action tw::RotateXBy(float d, float r, Ease e) { return Rotate<TWRotateXBy>(d, r, e); }
tw::Action tw::RotateYTo(float d, float r, Ease e) { return Rotate<TWRotateYTo>(d, r, e); }
tw::Action tw::RotateYBy(float d, float r, Ease e) { return Rotate<TWRotateYBy>(d, r, e); }
tw::Action tw::RotateZTo(float d, float r, Ease e) { return Rotate<TWRotateZTo>(d, r, e); }
tw::Action tw::RotateZBy(float d, float r, Ease e) { return Rotate<TWRotateZBy>(d, r, e); }

tw::Action tw::AlphaTo(float d, float alpha, Ease e) {
  auto a = Make<TWAlphaTo>(d, e);
  a->_alpha = alpha;
  return a;
}
tw::Action tw::Shake(float d, float strength, Ease e) {
  auto a = Make<TWShake>(d, e);
  a->_strength = strength;
  return a;
}

tw::Action tw::BezierFromTo(float duration, float fromX, float fromY, float tox, float toy, float length1,
                            float height1, float length2, float height2, int dir) {
  auto a = Make<TWBezierFromTo>(duration);
  // Lengths and heights are fractions of the distance flown, because dx, dy and the normal are not
  // scaled to unit length. From (0, 0) to (100, 0) with length1 0.25, height1 0.5 and dir 1 the
  // normal is (0, 100) and the first control point is (25, 50); dir -1 gives (25, -50). If start
  // and end coincide, the control points fall on them too.
  const float dx = tox - fromX;
  const float dy = toy - fromY;
  const float nx = dir >= 0 ? -dy : dy;
  const float ny = dir >= 0 ? dx : -dx;
  a->_startX = fromX;
  a->_startY = fromY;
  a->_endX = tox;
  a->_endY = toy;
  a->_control1X = fromX + dx * length1 + nx * height1;
  a->_control1Y = fromY + dy * length1 + ny * height1;
  a->_control2X = fromX + dx * length2 + nx * height2;
  a->_control2Y = fromY + dy * length2 + ny * height2;
  return a;
}

namespace {
// A unit vector perpendicular to the unit vector n.
engine::Vector3 Perpendicular(engine::Vector3 n) {
  // Picks the pair of components that cannot both be near zero, so the square root stays at about
  // 0.7 or more and the division is sound. For (0, 0, 1) the first branch gives (0, -1, 0); the
  // second would divide by zero. For (1, 0, 0) the second gives (0, 1, 0).
  if (std::fabs(n.z) > 0.70710678f) {
    const float k = 1.f / std::sqrt(n.y * n.y + n.z * n.z);
    return {0.f, -n.z * k, n.y * k};
  }
  const float k = 1.f / std::sqrt(n.x * n.x + n.y * n.y);
  return {-n.y * k, n.x * k, 0.f};
}
}  // namespace

tw::Action tw::BezierFromTo(float duration, engine::Vector3 fromPos, engine::Vector3 toPos, float length1,
                            float height1, float length2, float height2, int dir) {
  auto a = Make<TWBezierFromToXZY>(duration);
  const engine::Vector3 v = toPos - fromPos;
  const float m = v.magnitude();
  // With equal ends the division by m is avoided and any unit vector will do, since the offsets
  // below are multiplied by m = 0.
  const engine::Vector3 u = m > 0.f ? v / m : engine::Vector3::right();
  // A positive dir flips the normal. From the origin to (10, 0, 0) with length1 0.5 and height1
  // 0.2, dir 1 puts the first control point at (5, -2, 0) and dir 0 or -1 at (5, 2, 0). This sign
  // is the opposite of the flat form above.
  const engine::Vector3 n = Perpendicular(u) * (dir <= 0 ? 1.f : -1.f);
  const engine::Vector3 c1 = fromPos + u * m * length1 + n * m * height1;
  const engine::Vector3 c2 = fromPos + u * m * length2 + n * m * height2;
  a->_startX = fromPos.x, a->_startY = fromPos.y, a->_startZ = fromPos.z;
  a->_endX = toPos.x, a->_endY = toPos.y, a->_endZ = toPos.z;
  a->_control1X = c1.x, a->_control1Y = c1.y, a->_control1Z = c1.z;
  a->_control2X = c2.x, a->_control2Y = c2.y, a->_control2Z = c2.z;
  return a;
}

tw::Action tw::Path(float duration, std::vector<engine::Vector3> path, Ease ease, tween::PathType pathType,
                    PathMode pathMode, int resolution, std::optional<tween::Color> gizmoColor) {
  auto a = Make<TWPath>(duration, ease);
  a->_path = std::move(path);
  a->_pathType = pathType;
  a->_pathMode = pathMode;
  // Keeps the resolution at 1 or more: -3, 0 and 1 all become 1, while 2 and above pass unchanged.
  a->_resolution = resolution < 2 ? 1 : resolution;
  a->_gizmoColor = gizmoColor;
  return a;
}

tw::Action tw::NumberFromTo(float duration, float fromValue, float toValue, FloatSetter stepCallback, Ease ease) {
  auto a = Make<TWNumberFromTo>(duration, ease);
  a->_fromV = fromValue;
  a->_toV = toValue;
  a->_stepCallback = std::move(stepCallback);
  return a;
}

tw::Action tw::TextIntFromTo(float duration, int64_t fromValue, int64_t toValue, NumberMode numberMode,
                             std::string prefix, std::string suffix, Ease ease) {
  auto a = Make<TWTextIntFromTo>(duration, ease);
  a->_fromV = fromValue;
  a->_toV = toValue;
  a->_numberMode = numberMode;
  a->_prefix = std::move(prefix);
  a->_suffix = std::move(suffix);
  return a;
}

tw::Action tw::TextTemplateValueFromTo(float duration, int64_t fromValue, int64_t toValue, std::string key,
                                       Ease ease) {
  // The kind of target is not known yet, so a target that is not a text field shows up when the
  // action is applied and not here.
  auto a = Make<TWTextTemplateValueFromTo>(duration, ease);
  a->_fromV = fromValue;
  a->_toV = toValue;
  a->_key = std::move(key);
  return a;
}

}  // namespace Orvane
