#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tween/Ease.h"
#include "tween/Types.h"

namespace tween {

class Manager;
namespace detail {
class Node;
struct Access;
enum class Event { Start, Update, StepComplete, Complete, Kill };
}

using Callback = std::function<void()>;

// A weak handle to a tween or a sequence: a slot index from 1 plus a generation, so a
// default-constructed handle is null and a handle to a killed tween stays dead even after
// its slot is reused. Every call on a dead handle does nothing and returns a default.
//
// Timing settings (delay, loops, update type) belong to the tween until it is added to a
// sequence; changing them afterwards throws std::logic_error, because the sequence has
// already placed the tween on its timeline. Values read when the tween starts (relative,
// axis) change nothing once it has started.
template <class Self>
class BasicHandle {
 public:
  BasicHandle() = default;

  explicit operator bool() const { return IsActive(); }
  // Alive: not killed (a completed tween with auto-kill off is still active).
  bool IsActive() const;
  bool IsComplete() const;
  // Played time after the delay: across all finished loops, or within the current one.
  float Elapsed(bool includeLoops = true) const;
  // One loop, or all of them (-1 when the loops never end).
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  uint64_t TargetKey() const;
  Tag Id() const;

  Self& SetDelay(float seconds);
  // Unset takes the manager's default ease when the tween starts. A sequence's timeline is
  // always linear (its tweens have their own eases), so on a sequence this does nothing.
  Self& SetEase(Ease ease);
  Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.f);
  // 0 and 1 play once, n plays n times, -1 for ever.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is an offset from the start value read when the tween starts.
  Self& SetRelative(bool relative = true);
  Self& SetAxis(Axis axis);
  // On by default: a tween that completes is killed (its kill callback runs).
  Self& SetAutoKill(bool autoKill);
  // The target identity for Manager::KillTarget; `alive` says whether the target still
  // exists. A tween whose target is gone does nothing and is killed when next stepped.
  Self& SetTarget(uint64_t key, std::function<bool()> alive = {});
  Self& SetId(int64_t id);
  Self& SetId(std::string id);
  Self& SetUpdate(UpdateType type, bool ignoreTimeScale = false);

  // Each replaces the previous callback of its kind; an empty function clears it.
  // OnStart: once, when the first step after the delay begins. OnUpdate: after every step
  // that applied a value. OnStepComplete: at the end of each loop. OnComplete: at the end
  // of the last loop. OnKill: when the tween dies, however it dies.
  Self& OnStart(Callback fn);
  Self& OnUpdate(Callback fn);
  Self& OnStepComplete(Callback fn);
  Self& OnComplete(Callback fn);
  Self& OnKill(Callback fn);

  // With `complete`, the tween first jumps to its end (a tween looping for ever to the end of
  // its current loop) and its completion callback runs. Safe inside any tween's callback.
  void Kill(bool complete = false);
  // Moves to `position` (after the delay, across loops), applies the value there and runs
  // the callbacks a forward move crosses; a move backwards replays silently. Leaves the
  // tween paused unless `andPlay`. Reaching the end completes it.
  void Goto(float position, bool andPlay = false);
  // Moves a manual tween by dt exactly as a normal update would, through its loops and
  // callbacks. Throws std::logic_error on a normal tween or one inside a sequence.
  void ManualAdvance(float dt);

  friend bool operator==(const BasicHandle& a, const BasicHandle& b) {
    return a.manager_ == b.manager_ && a.index_ == b.index_ && a.generation_ == b.generation_;
  }

 protected:
  friend class Manager;
  BasicHandle(Manager* manager, uint32_t index, uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}
  detail::Node* Resolve() const;
  Self& self() { return static_cast<Self&>(*this); }

  Manager* manager_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

class Sequence;

class Tween : public BasicHandle<Tween> {
 public:
  Tween() = default;

 private:
  friend class Manager;
  friend class Sequence;
  using BasicHandle::BasicHandle;
};

// A timeline of tweens, intervals and callbacks. Entries keep absolute start times; nested
// tweens keep their own callbacks. A tween added to a sequence is driven by it from then on
// (it leaves the manager's update), must not have started, and can be in one sequence only.
class Sequence : public BasicHandle<Sequence> {
 public:
  Sequence() = default;

  // At the end of the sequence so far.
  Sequence& Append(const Tween& tween);
  Sequence& Append(const Sequence& nested);
  // At the start time of the entry added last (0 when there is none).
  Sequence& Join(const Tween& tween);
  Sequence& Join(const Sequence& nested);
  // At an absolute time; the sequence grows to hold it.
  Sequence& Insert(float at, const Tween& tween);
  Sequence& Insert(float at, const Sequence& nested);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(Callback fn);
  Sequence& InsertCallback(float at, Callback fn);

  // The sequence as a plain handle, for code that keeps tweens and sequences alike; such a
  // handle can be appended to another sequence too.
  Tween AsTween() const { return Tween(manager_, index_, generation_); }
  operator Tween() const { return AsTween(); }

 private:
  friend class Manager;
  using BasicHandle::BasicHandle;
  enum class Place { End, Join, At };
  template <class H>
  Sequence& Add(const H& child, Place place, float at);
};

extern template class BasicHandle<Tween>;
extern template class BasicHandle<Sequence>;

}  // namespace tween
