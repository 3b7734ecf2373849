#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <type_traits>
#include <vector>

#include "tween/Curves.h"
#include "tween/Ease.h"
#include "tween/Tween.h"
#include "tween/Types.h"

namespace tween {

template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(T)>;

// Owns every tween and sequence and advances the normal ones once per frame. Tweens are
// created here and reached through handles; the manager never refuses a tween, however
// many run (capacity settings only reserve room).
//
// Kills asked for while tweens are being stepped (a callback killing its own tween, its
// target or its sequence) take effect at once for the handles, and the memory is released
// once the outermost step returns. A callback that throws during Update is logged and its
// tween killed, so the other tweens still run; elsewhere (Kill, Goto, ManualAdvance) the
// exception reaches the caller. One thread only.
//
//   auto& tweens = tween::Manager::Default();
//   tweens.To<float>([&] { return obj.alpha; }, [&](float a) { obj.alpha = a; }, 0.f, 0.3f)
//       .SetEase(tween::Ease::OutQuad)
//       .SetTarget(obj.key(), [ref] { return ref.alive(); })
//       .OnComplete([] { ... });
//   ...
//   tweens.Update(dt, unscaledDt);   // once per frame
//   tweens.KillTarget(obj.key());    // when the object is disposed
class Manager {
 public:
  Manager();
  ~Manager();
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  // The manager the game's tweens live in: one per engine, made on first use and
  // destroyed with the engine (after its objects), so the next engine starts with no
  // tweens. Throws std::logic_error when no engine is alive.
  static Manager& Default();
  // The live engine's default manager if it was made, else nullptr.
  static Manager* DefaultIfMade();

  // [SECTION] Creating tweens
  //
  // A tween of a value from what `get` returns when the tween starts to `end` over
  // `duration` seconds, written through `set` at every step. T is float, int64_t (rounded
  // to the nearest integer), Vec2, Vec3 or Color.
  template <class T>
  Tween To(Getter<std::type_identity_t<T>> get, Setter<std::type_identity_t<T>> set, T end,
           float duration);
  // A timer that changes nothing.
  Tween Empty(float duration);
  // Moves a vector from its start value through the waypoints; relative waypoints are
  // offsets from the start value.
  Tween Path(Getter<Vec3> get, Setter<Vec3> set, std::vector<Vec3> waypoints, float duration,
             PathType type = PathType::CatmullRom, int resolution = 10);
  // Shakes a vector around its start value and brings it back there at the end.
  Tween Shake(Getter<Vec3> get, Setter<Vec3> set, float duration, ShakeOptions options = {});
  Sequence NewSequence();

  // [SECTION] Stepping
  //
  // Advances every normal tween: by `dt`, or by `unscaledDt` for those that ignore the time
  // scale. Tweens created during the step wait for the next one.
  void Update(float dt, float unscaledDt);
  void Update(float dt) { Update(dt, dt); }
  // Advances every manual tween by dt, in the order they were created.
  void UpdateManual(float dt);

  // [SECTION] Killing and queries
  //
  // Each returns how many tweens it killed, in creation order. They also reach tweens inside
  // sequences of other targets: those are stopped without completing and their sequence
  // skips them. Killing a sequence kills what it holds, pending callbacks included.
  int KillTarget(uint64_t key, bool complete = false);
  int KillById(const Tag& id, bool complete = false);
  int KillAll(bool complete = false);
  bool HasTarget(uint64_t key) const;
  // Live top-level tweens and sequences.
  size_t ActiveCount() const;

  // [SECTION] Settings
  //
  // The ease of tweens left at Ease::Unset; OutQuad until set.
  void SetDefaultEase(Ease ease);
  Ease DefaultEase() const { return defaultEase_; }
  // Reserves room for this many tweens and sequences; more may still run.
  void SetCapacity(int tweens, int sequences);
  // Seeds the generator behind shakes.
  void SetRandomSeed(uint32_t seed) { rng_.seed(seed); }

 private:
  template <class Self>
  friend class BasicHandle;
  friend class Sequence;
  friend struct detail::Access;
  struct Slot {
    std::unique_ptr<detail::Node> node;
    uint32_t generation = 1;
  };
  class Stepping;

  detail::Node* Resolve(uint32_t index, uint32_t generation) const;
  template <class H>
  H Register(std::unique_ptr<detail::Node> node);
  void Kill(detail::Node& node, bool complete);
  void Goto(detail::Node& node, double position, bool andPlay);
  void Advance(detail::Node& node, double& dt, bool silent);
  void AdvanceFully(detail::Node& node, double& dt, bool silent);
  void Rewind(detail::Node& node);
  void Fire(const Callback& fn, bool silent);
  void Fire(detail::Node& node, detail::Event event, bool silent);
  bool CheckTarget(detail::Node& node);
  void FinishStep(detail::Node& node);
  void Release();
  void Compact();
  int KillWhere(const std::function<bool(const detail::Node&)>& match, bool complete);
  void StepRoots(UpdateType type, float dt, float unscaledDt);
  void AddToSequence(detail::Node& seq, detail::Node* child, double at, bool setsJoinPoint,
                     Callback fn);
  void ManualAdvance(detail::Node& node, double dt);

  std::vector<Slot> slots_;           // slot 0 stays empty so a zero index is null
  std::vector<uint32_t> free_;        // released slot indices
  std::vector<detail::Node*> roots_;  // top-level tweens in creation order
  std::vector<uint32_t> dead_;        // killed roots whose memory waits for the step to end
  bool rootsDirty_ = false;
  int depth_ = 0;  // > 0 while tweens are being stepped or callbacks run
  bool updating_ = false;
  Ease defaultEase_ = Ease::OutQuad;
  std::mt19937 rng_{5489u};
};

extern template Tween Manager::To<float>(Getter<float>, Setter<float>, float, float);
extern template Tween Manager::To<int64_t>(Getter<int64_t>, Setter<int64_t>, int64_t, float);
extern template Tween Manager::To<Vec2>(Getter<Vec2>, Setter<Vec2>, Vec2, float);
extern template Tween Manager::To<Vec3>(Getter<Vec3>, Setter<Vec3>, Vec3, float);
extern template Tween Manager::To<Color>(Getter<Color>, Setter<Color>, Color, float);

}  // namespace tween
