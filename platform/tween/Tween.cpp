/*
 * Carries out the calls made on tween and sequence handles. A call first resolves the handle's
 * index and generation to a node through the manager; if that fails, it does nothing or returns a
 * default. Setters write to the node and return the handle for chaining, while killing, seeking
 * and manual advancing go to the manager. Sequence calls take start times from the sequence's
 * duration and joinAt, which depend on earlier additions, so the order of calls shapes the
 * timeline.
 */
#include "tween/Tween.h"

#include <stdexcept>

#include "engine/Log.h"
#include "tween/Manager.h"
#include "tween/Node.h"

namespace tween {

using detail::Access;
using detail::Node;

namespace {

// The setters call this before writing, so the node is unchanged when it throws. A parent means a
// sequence has already placed the node by its timing.
void RequireFree(const Node& n, const char* setting) {
  if (n.parent) {
    throw std::logic_error(std::string("tween: ") + setting +
                           " changed on a tween already inside a sequence (set it before "
                           "adding the tween)");
  }
}

}  // namespace

template <class Self>
Node* BasicHandle<Self>::Resolve() const {
  // A default handle has no manager and stops here. The node is looked up again in each call
  // rather than kept, because its slot may since have gone to another tween.
  return manager_ ? Access::Resolve(*manager_, index_, generation_) : nullptr;
}

template <class Self>
bool BasicHandle<Self>::IsActive() const {
  return Resolve() != nullptr;
}

template <class Self>
bool BasicHandle<Self>::IsComplete() const {
  Node* n = Resolve();
  return n && n->complete;
}

template <class Self>
float BasicHandle<Self>::Elapsed(bool includeLoops) const {
  Node* n = Resolve();
  if (!n) return 0.f;
  if (includeLoops) return static_cast<float>(n->Played());
  return static_cast<float>(n->complete ? n->duration : n->position);
}

template <class Self>
float BasicHandle<Self>::Duration(bool includeLoops) const {
  Node* n = Resolve();
  if (!n) return 0.f;
  if (!includeLoops) return static_cast<float>(n->duration);
  // The endless case is settled first, as it has no total. Otherwise a duration of 1.5 with
  // PlayedLoops() at 3 gives 4.5; n->delay is not added.
  return n->loops < 0 ? -1.f : static_cast<float>(n->duration * n->PlayedLoops());
}

template <class Self>
int BasicHandle<Self>::CompletedLoops() const {
  Node* n = Resolve();
  return n ? n->completedLoops : 0;
}

template <class Self>
uint64_t BasicHandle<Self>::TargetKey() const {
  Node* n = Resolve();
  return n ? n->targetKey : 0;
}

template <class Self>
Tag BasicHandle<Self>::Id() const {
  Node* n = Resolve();
  return n && n->extras ? n->extras->id : Tag{};
}

template <class Self>
Self& BasicHandle<Self>::SetDelay(float seconds) {
  if (Node* n = Resolve()) {
    RequireFree(*n, "delay");
    if (seconds < 0.f) {
      engine::Log::Warning("tween: delay " + std::to_string(seconds) + " is negative; using 0");
      seconds = 0.f;
    }
    if (!n->started) n->delay = seconds;
  }
  return self();
}

template <class Self>
Self& BasicHandle<Self>::SetEase(Ease ease) {
  if (Node* n = Resolve(); n && !n->IsSequence() && !n->started) {
    n->ease = ease;
    // Turns off parameters left by the other overload; overshoot and period keep their old values.
    n->customEaseParams = false;
  }
  return self();
}

template <class Self>
Self& BasicHandle<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (Node* n = Resolve(); n && !n->IsSequence() && !n->started) {
    n->ease = ease;
    n->customEaseParams = true;
    n->overshoot = overshootOrAmplitude;
    n->period = period;
  }
  return self();
}

template <class Self>
Self& BasicHandle<Self>::SetLoops(int loops, LoopType type) {
  if (Node* n = Resolve()) {
    RequireFree(*n, "loops");
    // Any negative count is stored as kInfiniteLoops, so -5 becomes -1; 0 is stored unchanged.
    n->loops = loops < 0 ? kInfiniteLoops : loops;
    n->loopType = type;
  }
  return self();
}

template <class Self>
Self& BasicHandle<Self>::SetRelative(bool relative) {
  if (Node* n = Resolve(); n && !n->started) n->relative = relative;
  return self();
}

template <class Self>
Self& BasicHandle<Self>::SetAxis(Axis axis) {
  if (Node* n = Resolve()) n->axis = axis;
  return self();
}

template <class Self>
Self& BasicHandle<Self>::SetAutoKill(bool autoKill) {
  if (Node* n = Resolve()) n->autoKill = autoKill;
  return self();
}

template <class Self>
Self& BasicHandle<Self>::SetTarget(uint64_t key, std::function<bool()> alive) {
  if (Node* n = Resolve()) {
    n->targetKey = key;
    // Replaced together with the key: a call without an alive function clears the one given
    // earlier.
    n->Edit().alive = std::move(alive);
  }
  return self();
}

template <class Self>
Self& BasicHandle<Self>::SetId(int64_t id) {
  if (Node* n = Resolve()) n->Edit().id = id;
  return self();
}

template <class Self>
Self& BasicHandle<Self>::SetId(std::string id) {
  if (Node* n = Resolve()) n->Edit().id = std::move(id);
  return self();
}

template <class Self>
Self& BasicHandle<Self>::SetUpdate(UpdateType type, bool ignoreTimeScale) {
  if (Node* n = Resolve()) {
    RequireFree(*n, "update type");
    n->updateType = type;
    // Written on each call, so leaving the argument out resets it to false.
    n->ignoreTimeScale = ignoreTimeScale;
  }
  return self();
}

template <class Self>
Self& BasicHandle<Self>::OnStart(Callback fn) {
  // Callbacks do not affect placement on a timeline, so these setters also accept a tween inside a
  // sequence.
  if (Node* n = Resolve()) n->Edit().onStart = std::move(fn);
  return self();
}

template <class Self>
Self& BasicHandle<Self>::OnUpdate(Callback fn) {
  if (Node* n = Resolve()) n->Edit().onUpdate = std::move(fn);
  return self();
}

template <class Self>
Self& BasicHandle<Self>::OnStepComplete(Callback fn) {
  if (Node* n = Resolve()) n->Edit().onStepComplete = std::move(fn);
  return self();
}

template <class Self>
Self& BasicHandle<Self>::OnComplete(Callback fn) {
  if (Node* n = Resolve()) n->Edit().onComplete = std::move(fn);
  return self();
}

template <class Self>
Self& BasicHandle<Self>::OnKill(Callback fn) {
  if (Node* n = Resolve()) n->Edit().onKill = std::move(fn);
  return self();
}

template <class Self>
void BasicHandle<Self>::Kill(bool complete) {
  // A resolved node implies that manager_ is set, so it needs no check of its own.
  if (Node* n = Resolve()) manager_->Kill(*n, complete);
}

template <class Self>
void BasicHandle<Self>::Goto(float position, bool andPlay) {
  if (Node* n = Resolve()) manager_->Goto(*n, position, andPlay);
}

template <class Self>
void BasicHandle<Self>::ManualAdvance(float dt) {
  if (Node* n = Resolve()) manager_->ManualAdvance(*n, dt);
}

// The header declares these two instantiations extern, so other sources link to the bodies
// generated here. They must follow the definitions above, and another handle type would need its
// own line.
template class BasicHandle<Tween>;
template class BasicHandle<Sequence>;

// [SECTION] Sequence

template <class H>
Sequence& Sequence::Add(const H& child, Place place, float at) {
  Node* seq = Resolve();
  if (!seq) return *this;
  Node* node = child.Resolve();
  if (!node) {
    engine::Log::Warning("tween: adding a dead tween to a sequence (already killed or "
                         "completed?); nothing added");
    return *this;
  }
  if (child.manager_ != manager_) {
    throw std::logic_error("tween: adding a tween of another manager to a sequence");
  }
  // The cast has no runtime check; it relies on Sequence handles being made for sequence nodes
  // only.
  auto& s = static_cast<detail::SequenceNode&>(*seq);
  // With duration 3 and joinAt 2, Append starts the child at 3, Join at 2, and Insert at the time
  // given.
  double when = place == Place::End ? s.duration : place == Place::Join ? s.joinAt : at;
  if (when < 0.0) {
    engine::Log::Warning("tween: sequence insert time " + std::to_string(when) +
                         " is negative; using 0");
    when = 0.0;
  }
  manager_->AddToSequence(*seq, node, when, true, {});
  return *this;
}

// The 0.f is a filler: Add reads its time argument only for Place::At.
Sequence& Sequence::Append(const Tween& tween) { return Add(tween, Place::End, 0.f); }
Sequence& Sequence::Append(const Sequence& nested) { return Add(nested, Place::End, 0.f); }
Sequence& Sequence::Join(const Tween& tween) { return Add(tween, Place::Join, 0.f); }
Sequence& Sequence::Join(const Sequence& nested) { return Add(nested, Place::Join, 0.f); }
Sequence& Sequence::Insert(float at, const Tween& tween) { return Add(tween, Place::At, at); }
Sequence& Sequence::Insert(float at, const Sequence& nested) { return Add(nested, Place::At, at); }

Sequence& Sequence::AppendInterval(float seconds) {
  if (Node* seq = Resolve()) {
    // An interval changes the sequence directly, without AddToSequence, so the check for a started
    // sequence is made here.
    if (seq->started) {
      throw std::logic_error("tween: adding to a sequence that has already started "
                             "(fill a sequence before its first update)");
    }
    if (seconds < 0.f) {
      engine::Log::Warning("tween: interval " + std::to_string(seconds) + " is negative; using 0");
      seconds = 0.f;
    }
    auto& s = static_cast<detail::SequenceNode&>(*seq);
    // Must be read before the duration grows. With duration 2 and an interval of 0.5, joinAt
    // becomes 2 and duration 2.5: a following Append starts at 2.5, a Join at 2, alongside the
    // interval.
    s.joinAt = s.duration;
    s.duration += seconds;
  }
  return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) {
  // A null node with a function makes a callback entry; Add passes a node with an empty function
  // instead.
  if (Node* seq = Resolve()) manager_->AddToSequence(*seq, nullptr, seq->duration, true, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, Callback fn) {
  if (Node* seq = Resolve()) {
    if (at < 0.f) {
      engine::Log::Warning("tween: callback time " + std::to_string(at) + " is negative; using 0");
      at = 0.f;
    }
    manager_->AddToSequence(*seq, nullptr, at, true, std::move(fn));
  }
  return *this;
}

}  // namespace tween
