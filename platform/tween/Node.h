#pragma once

// Internal to the tween library: the objects behind the handles. Other code uses Tween.h
// and Manager.h.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "tween/Curves.h"
#include "tween/Ease.h"
#include "tween/Manager.h"
#include "tween/Tween.h"
#include "tween/Types.h"

namespace tween::detail {

inline constexpr double kForever = std::numeric_limits<double>::infinity();

class Node {
 public:
  virtual ~Node() = default;

  virtual bool IsSequence() const { return false; }
  // Reads the start values; runs once, when the first step after the delay begins.
  virtual void Startup(Manager&) {}
  // Shows the state for a move from `from` to `to` within the current loop, both in the
  // loop's forward time. `includeFrom` is set on the first move of a loop that begins at 0.
  virtual void Apply(Manager& m, double from, double to, bool includeFrom, bool silent) = 0;
  // Shows the start of the first loop again (after Startup has run).
  virtual void RewindValues(Manager& m) = 0;
  // A restarting loop begins.
  virtual void BeginLoop(Manager&, bool /*silent*/) {}

  int PlayedLoops() const { return loops < 0 ? -1 : (loops == 0 ? 1 : loops); }
  // Delay plus every loop; infinite when the loops never end.
  double Length() const {
    return loops < 0 ? kForever : static_cast<double>(delay) + duration * PlayedLoops();
  }
  double Played() const {
    return complete ? duration * completedLoops : duration * completedLoops + position;
  }
  double LocalTime() const { return delayElapsed + Played(); }
  bool Backward() const { return loopType == LoopType::Yoyo && completedLoops % 2 == 1; }
  // Eased ratio at `to` in the current loop, running backwards on the odd legs of a yoyo.
  float EasedAt(double to) const {
    if (!(duration > 0.0)) return 1.f;
    double t = Backward() ? duration - to : to;
    t = t < 0.0 ? 0.0 : (t > duration ? duration : t);
    return curve(static_cast<float>(t), static_cast<float>(duration), overshoot, period);
  }
  void ResolveEase(Ease fallback) {
    if (ease == Ease::Unset) ease = fallback;
    if (!customEaseParams) overshoot = DefaultOvershootOrAmplitude(ease);
    curve = detail::CurveOf(ease);
  }

  // Rarely set, so kept apart: stepping hundreds of tweens touches only the hot fields.
  struct Extras {
    std::function<bool()> alive;
    Tag id;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;
  };
  Extras& Edit() {
    if (!extras) extras = std::make_unique<Extras>();
    return *extras;
  }
  bool TargetGone() const { return extras && extras->alive && !extras->alive(); }

  // [SECTION] What every step reads, first and together
  double duration = 0.0;
  double position = 0.0;  // within the current loop
  Curve curve = CurveOf(Ease::Linear);  // the ease's curve, resolved when the tween starts
  std::unique_ptr<Extras> extras;
  Node* parent = nullptr;
  float overshoot = kDefaultOvershoot;
  float period = 0.f;
  int completedLoops = 0;
  LoopType loopType = LoopType::Restart;
  Axis axis = Axis::None;
  UpdateType updateType = UpdateType::Normal;
  bool ignoreTimeScale = false;
  bool started = false;
  bool complete = false;
  bool killed = false;
  bool paused = false;
  bool pendingLoop = false;  // a loop ended; the next one begins with the next step
  bool includeFrom = true;
  bool busy = false;         // being stepped: its own callbacks are running

  // [SECTION] Settings and state read less often
  float delay = 0.f;
  int loops = 1;
  Ease ease = Ease::Unset;
  bool customEaseParams = false;
  bool relative = false;
  bool autoKill = true;
  bool delayDone = false;
  uint32_t index = 0;
  uint64_t targetKey = 0;
  double delayElapsed = 0.0;
};

// [SECTION] Value tweens

inline float Interp(float s, float c, double f) { return s + c * static_cast<float>(f); }
inline int64_t Interp(int64_t s, int64_t c, double f) {
  return static_cast<int64_t>(std::llround(static_cast<double>(s) + static_cast<double>(c) * f));
}
inline Vec2 Interp(Vec2 s, Vec2 c, double f) { return {Interp(s.x, c.x, f), Interp(s.y, c.y, f)}; }
inline Vec3 Interp(Vec3 s, Vec3 c, double f) {
  return {Interp(s.x, c.x, f), Interp(s.y, c.y, f), Interp(s.z, c.z, f)};
}
inline Color Interp(Color s, Color c, double f) {
  return {Interp(s.r, c.r, f), Interp(s.g, c.g, f), Interp(s.b, c.b, f), Interp(s.a, c.a, f)};
}

inline float Plus(float a, float b) { return a + b; }
inline int64_t Plus(int64_t a, int64_t b) { return a + b; }
inline Vec2 Plus(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec3 Plus(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Color Plus(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline float Minus(float a, float b) { return a - b; }
inline int64_t Minus(int64_t a, int64_t b) { return a - b; }
inline Vec2 Minus(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec3 Minus(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Color Minus(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }

// Keeps only the constrained coordinate of `value`, the rest from `current`.
template <class T>
T Constrain(T value, const T&, Axis) { return value; }
inline Vec2 Constrain(Vec2 value, Vec2 current, Axis axis) {
  if (axis == Axis::X) return {value.x, current.y};
  if (axis == Axis::Y) return {current.x, value.y};
  return value;
}
inline Vec3 Constrain(Vec3 value, Vec3 current, Axis axis) {
  if (axis == Axis::X) return {value.x, current.y, current.z};
  if (axis == Axis::Y) return {current.x, value.y, current.z};
  if (axis == Axis::Z) return {current.x, current.y, value.z};
  return value;
}

template <class T>
class ValueNode : public Node {
 public:
  ValueNode(Getter<T> get, Setter<T> set, T end)
      : set_(std::move(set)), get_(std::move(get)), end_(end) {}

  void Startup(Manager&) override {
    start_ = get_();
    T end = relative ? Plus(start_, end_) : end_;
    change_ = Minus(end, start_);
  }
  void Apply(Manager&, double, double to, bool, bool) override {
    double loopsDone = loopType == LoopType::Incremental ? completedLoops : 0;
    Write(Interp(start_, change_, loopsDone + EasedAt(to)));
  }
  void RewindValues(Manager&) override { Write(start_); }

 private:
  void Write(T value) {
    if (axis != Axis::None) value = Constrain(value, get_(), axis);
    set_(value);
  }

  // In the order a step reads them.
  T start_{};
  T change_{};
  Setter<T> set_;
  Getter<T> get_;
  T end_;
};

class EmptyNode : public Node {
 public:
  void Apply(Manager&, double, double, bool, bool) override {}
  void RewindValues(Manager&) override {}
};

// [SECTION] Paths and shakes (incremental loops play as restarts)

class CurveNode : public Node {
 public:
  CurveNode(Getter<Vec3> get, Setter<Vec3> set) : get_(std::move(get)), set_(std::move(set)) {}
  void Apply(Manager&, double, double to, bool, bool) override { Write(PointAt(EasedAt(to))); }
  void RewindValues(Manager&) override { Write(PointAt(0.f)); }

 protected:
  virtual Vec3 PointAt(float ratio) const = 0;
  void Write(Vec3 value) {
    if (axis != Axis::None) value = Constrain(value, get_(), axis);
    set_(value);
  }
  Getter<Vec3> get_;
  Setter<Vec3> set_;
  Vec3 start_{};
};

class PathNode : public CurveNode {
 public:
  PathNode(Getter<Vec3> get, Setter<Vec3> set, std::vector<Vec3> waypoints, PathType type,
           int resolution)
      : CurveNode(std::move(get), std::move(set)),
        waypoints_(std::move(waypoints)), type_(type), resolution_(resolution) {}
  void Startup(Manager&) override {
    start_ = get_();
    std::vector<Vec3> points{start_};
    for (const Vec3& w : waypoints_) points.push_back(relative ? Plus(start_, w) : w);
    curve_ = PathCurve(std::move(points), type_, resolution_);
  }

 private:
  Vec3 PointAt(float ratio) const override { return curve_.At(ratio); }
  std::vector<Vec3> waypoints_;
  PathType type_;
  int resolution_;
  PathCurve curve_;
};

class ShakeNode : public CurveNode {
 public:
  ShakeNode(Getter<Vec3> get, Setter<Vec3> set, ShakeOptions options)
      : CurveNode(std::move(get), std::move(set)), options_(options) {}
  void Startup(Manager& m) override;

 private:
  Vec3 PointAt(float ratio) const override { return Plus(start_, PolylineAt(offsets_, ratio)); }
  ShakeOptions options_;
  std::vector<Vec3> offsets_;
};

// [SECTION] Sequences

class SequenceNode : public Node {
 public:
  struct Entry {
    double at = 0.0;
    double length = 0.0;
    Node* child = nullptr;  // null for a callback
    Callback fn;
  };

  bool IsSequence() const override { return true; }
  void Apply(Manager& m, double from, double to, bool includeFrom, bool silent) override;
  void RewindValues(Manager& m) override;
  void BeginLoop(Manager& m, bool silent) override;

  void Walk(Manager& m, double from, double to, bool includeFrom, bool silent);
  void Insert(Entry entry);

  std::vector<Entry> entries;  // by start time; equal times keep the order added
  double joinAt = 0.0;
};

// The manager's internals the nodes call.
struct Access {
  static void Advance(Manager& m, Node& n, double& dt, bool silent) { m.Advance(n, dt, silent); }
  static void Rewind(Manager& m, Node& n) { m.Rewind(n); }
  static void Fire(Manager& m, const Callback& fn, bool silent) { m.Fire(fn, silent); }
  static std::mt19937& Rng(Manager& m) { return m.rng_; }
  static Node* Resolve(const Manager& m, uint32_t index, uint32_t generation) {
    return m.Resolve(index, generation);
  }
};

}  // namespace tween::detail
