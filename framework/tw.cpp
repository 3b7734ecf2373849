// The runner of tw: the per-target registry, the manual list and their kill paths.

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "framework/Util.h"
#include "framework/tw.h"
#include "ui/Event.h"
#include "ui/Object.h"
#include "ui/Ref.h"

namespace Orvane {

namespace {

uint64_t KeyOf(ui::Object* o) { return ui::Ref<ui::Object>(o).key(); }
uint64_t KeyOf(engine::Transform* t) { return engine::Ref<engine::Transform>(t).key(); }

// Must run before the action is dereferenced to apply it. A null here throws with the operation's
// name in the message, while the stop and count methods accept a null target quietly.
template <class T>
void Require(const char* op, T* target, const tw::Action& action) {
  if (target == nullptr)
    throw std::logic_error(std::string("tw::") + op + ": null target (an object looked up by a wrong name?)");
  if (!action) throw std::logic_error(std::string("tw::") + op + ": null action");
}

}  // namespace

// [SECTION] Helpers

tween::Tween tw::Checked(const char* op, const void*, const Action& action, tween::Tween t) {
  if (t.IsActive()) return t;
  // An action without a form for this kind of target: nothing to register or run.
  if (Util::IsTestMode) {
    // typeid on a reference to a polymorphic class yields the concrete action's type, so the
    // warning names the derived action, not TWAction.
    const TWAction& a = *action;
    engine::Log::Warning(std::string("tw::") + op + ": " + engine::detail::Demangle(typeid(a).name()) +
                         " has no form for this kind of target; nothing runs or is registered");
  }
  return {};
}

void tw::KillSilently(tween::Tween t) {
  // The kill callback goes first because it edits the registries. Callers may be iterating those
  // lists or may have unlinked the node already, and a second Unlink would then read an erased
  // list node.
  t.OnKill({});
  t.Kill(false);
}

tw::ManualNode tw::AddManual(const tween::Tween& t) {
  // List iterators survive insertions and the removal of other nodes, so the returned node can be
  // kept in the per-target lists and in the kill callback.
  State().s_allTweenListX.push_back(ManualEntry{t, false});
  ++State().s_liveManual;
  return std::prev(State().s_allTweenListX.end());
}

void tw::Unlink(ManualNode node) {
  if (node->dead) return;
  // The live count drops at once even when the erase is deferred, so during a walk it can be
  // smaller than the list's size.
  node->dead = true;
  --State().s_liveManual;
  if (State().s_walking > 0) {
    State().s_pendingErase.push_back(node);
  } else {
    State().s_allTweenListX.erase(node);
  }
}

void tw::StopNormal(std::vector<tween::Tween>& list) {
  std::vector<tween::Tween> tweens;
  // Empties the caller's list before any kill, then works on the local copy from the newest tween
  // to the oldest.
  tweens.swap(list);
  for (auto it = tweens.rbegin(); it != tweens.rend(); ++it) KillSilently(*it);
}

void tw::StopManual(std::vector<ManualNode>& list) {
  std::vector<ManualNode> nodes;
  nodes.swap(list);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    // The handle is copied out first because Unlink may erase the node that holds it.
    tween::Tween t = (*it)->tween;
    Unlink(*it);
    KillSilently(t);
  }
}

// [SECTION] Disposed event

void tw::SubscribeDisposed(ui::Object* target, bool manual) {
  // Creates the entry with both ids at 0 on first use. A nonzero id means the listener is already
  // there, so three tweens of one kind on an object still share one subscription.
  UiSubscriptions& subs = State().s_subscriptions[KeyOf(target)];
  int& id = manual ? subs.manual : subs.normal;
  if (id != 0) return;
  id = target->onDisposed().Add(manual ? &tw::OnTargetRemovedFromStageX : &tw::OnTargetRemovedFromStage);
}

void tw::OnTargetRemovedFromStage(ui::EventContext& context) {
  const uint64_t key = KeyOf(context.sender);
  // Drops the ids of both kinds, as the object is being disposed. The other handler may find the
  // entry gone already, which the erase by key tolerates.
  State().s_subscriptions.erase(key);
  auto it = State().s_allTweenA.find(key);
  if (it == State().s_allTweenA.end()) return;
  std::vector<tween::Tween> list = std::move(it->second);
  State().s_allTweenA.erase(it);
  for (auto t = list.rbegin(); t != list.rend(); ++t) {
    // Clears the completion callback too, which the stop methods leave in place, so neither
    // callback can run for the disposed object.
    t->OnComplete({});
    KillSilently(*t);
  }
}

void tw::OnTargetRemovedFromStageX(ui::EventContext& context) {
  const uint64_t key = KeyOf(context.sender);
  State().s_subscriptions.erase(key);
  auto it = State().s_allTweenX.find(key);
  if (it == State().s_allTweenX.end()) return;
  // The nodes are moved out and the map entry erased before the kills, so nothing reached from a
  // kill can meet a half-emptied list.
  std::vector<ManualNode> list = std::move(it->second);
  State().s_allTweenX.erase(it);
  StopManual(list);
}

// [SECTION] Running

tween::Tween tw::RunTween(ui::Object* target, const Action& action) {
  Require("RunTween", target, action);
  tween::Tween t = Checked("RunTween", target, action, action->ApplyTween(target));
  if (!t.IsActive()) return t;
  const uint64_t key = KeyOf(target);
  State().s_allTweenA[key].push_back(t);
  SubscribeDisposed(target, false);
  // A tween that ends by itself takes its handle out of the list here. The map entry stays even
  // when its list is empty, because StopAllTween removes the disposed listener only after finding
  // that entry.
  t.OnKill([key, t] {
    auto it = State().s_allTweenA.find(key);
    if (it != State().s_allTweenA.end()) std::erase(it->second, t);
  });
  return t;
}

tween::Tween tw::RunTween(engine::Transform* target, const Action& action) {
  Require("RunTween", target, action);
  tween::Tween t = Checked("RunTween", target, action, action->ApplyTween(target));
  if (!t.IsActive()) return t;
  const uint64_t key = KeyOf(target);
  State().s_allTweenB[key].push_back(t);
  // Transforms have no disposed listener to look after, so the entry goes with its last tween. The
  // entry can also be missing already, which is why it is looked up afresh by key.
  t.OnKill([key, t] {
    auto it = State().s_allTweenB.find(key);
    if (it == State().s_allTweenB.end()) return;
    std::erase(it->second, t);
    if (it->second.empty()) State().s_allTweenB.erase(it);
  });
  return t;
}

tween::Tween tw::RunTweenX(ui::Object* target, const Action& action) {
  Require("RunTweenX", target, action);
  tween::Tween t = Checked("RunTweenX", target, action, action->ApplyTween(target));
  if (!t.IsActive()) return t;
  // From here on only UpdateTweenX moves the tween. It is recorded twice: in the manual list,
  // which sets the update order, and by node under its target.
  t.SetUpdate(tween::UpdateType::Manual);
  const uint64_t key = KeyOf(target);
  ManualNode node = AddManual(t);
  State().s_allTweenX[key].push_back(node);
  SubscribeDisposed(target, true);
  // The node leaves the target's list before Unlink, since outside a walk Unlink erases it and the
  // iterator could no longer be compared.
  t.OnKill([key, node] {
    auto it = State().s_allTweenX.find(key);
    if (it != State().s_allTweenX.end()) std::erase(it->second, node);
    Unlink(node);
  });
  return t;
}

tween::Tween tw::RunTweenX(engine::Transform* target, const Action& action) {
  Require("RunTweenX", target, action);
  tween::Tween t = Checked("RunTweenX", target, action, action->ApplyTween(target));
  if (!t.IsActive()) return t;
  t.SetUpdate(tween::UpdateType::Manual);
  const uint64_t key = KeyOf(target);
  ManualNode node = AddManual(t);
  State().s_allTweenY[key].push_back(node);
  // Works as for a UI object, but also drops the target's entry once it is empty, as no
  // subscription depends on it.
  t.OnKill([key, node] {
    auto it = State().s_allTweenY.find(key);
    if (it != State().s_allTweenY.end()) {
      std::erase(it->second, node);
      if (it->second.empty()) State().s_allTweenY.erase(it);
    }
    Unlink(node);
  });
  return t;
}

// [SECTION] Stopping

void tw::StopAllTween(ui::Object* target) {
  if (target == nullptr) return;
  const uint64_t key = KeyOf(target);
  // Looked up once and used after the kills: map iterators stay valid while other entries come and
  // go.
  auto subs = State().s_subscriptions.find(key);
  if (auto it = State().s_allTweenA.find(key); it != State().s_allTweenA.end()) {
    std::vector<tween::Tween> list = std::move(it->second);
    State().s_allTweenA.erase(it);
    StopNormal(list);
    if (subs != State().s_subscriptions.end() && subs->second.normal != 0) {
      if (ui::EventListener* l = target->FindListener(ui::Events::Disposed)) l->Remove(subs->second.normal);
      // Back to 0 so that the next RunTween on this object subscribes again; otherwise its tweens
      // would outlive the object's disposal.
      subs->second.normal = 0;
    }
  }
  if (auto it = State().s_allTweenX.find(key); it != State().s_allTweenX.end()) {
    std::vector<ManualNode> list = std::move(it->second);
    State().s_allTweenX.erase(it);
    StopManual(list);
    if (subs != State().s_subscriptions.end() && subs->second.manual != 0) {
      if (ui::EventListener* l = target->FindListener(ui::Events::Disposed)) l->Remove(subs->second.manual);
      subs->second.manual = 0;
    }
  }
  // One kind may still hold a listener, for example when only the other had an entry to stop, so
  // the record goes only when both ids are 0.
  if (subs != State().s_subscriptions.end() && subs->second.normal == 0 && subs->second.manual == 0) {
    State().s_subscriptions.erase(subs);
  }
}

void tw::StopAllTween(engine::Transform* target) {
  if (target == nullptr) return;
  const uint64_t key = KeyOf(target);
  if (auto it = State().s_allTweenB.find(key); it != State().s_allTweenB.end()) {
    std::vector<tween::Tween> list = std::move(it->second);
    State().s_allTweenB.erase(it);
    StopNormal(list);
  }
  if (auto it = State().s_allTweenY.find(key); it != State().s_allTweenY.end()) {
    std::vector<ManualNode> list = std::move(it->second);
    State().s_allTweenY.erase(it);
    StopManual(list);
  }
}

// [SECTION] Manual update

void tw::UpdateTweenX(float dt) {
  // Also protects the std::prev below, which needs at least one node.
  if (State().s_allTweenListX.empty()) return;
  ++State().s_walking;
  struct WalkEnd {
    ~WalkEnd() {
      // Only the outermost walk erases, as a callback may call UpdateTweenX again while an outer
      // loop still stands on a dead node. Being a destructor, it also runs if a callback throws.
      if (--State().s_walking > 0) return;
      for (ManualNode n : State().s_pendingErase) State().s_allTweenListX.erase(n);
      State().s_pendingErase.clear();
    }
  } walkEnd;
  // Fixes the end of the walk before any callback runs. With nodes 1 to 3 listed, a tween started
  // by node 2 is appended as node 4 and waits. This node cannot vanish meanwhile, since erasing is
  // deferred.
  const ManualNode last = std::prev(State().s_allTweenListX.end());
  for (ManualNode node = State().s_allTweenListX.begin();; ++node) {
    const bool atLast = node == last;
    if (!node->dead) {
      tween::Tween t = node->tween;
      if (t.IsActive()) {
        // Advancing by dt (not jumping to a position) crosses loop ends and callbacks as
        // a normal update would, so a tween with a finite loop count completes; one that
        // completes is killed inside the advance, which unlinks its node.
        t.ManualAdvance(dt);
        // A tween that is complete but still alive is killed with its kill callback in place,
        // which is what removes it from the registries.
        if (t.IsActive() && t.IsComplete()) t.Kill();
      }
    }
    if (atLast) break;
  }
}

void tw::ClearAllTween() {
  // Iterating while killing works because KillSilently removes the callback that would erase from
  // this very list. Disposed subscriptions are kept, and a later RunTween on the same object
  // reuses them.
  for (auto& [key, list] : State().s_allTweenA) {
    for (tween::Tween& t : list) KillSilently(t);
  }
  State().s_allTweenA.clear();
  for (auto& [key, list] : State().s_allTweenB) {
    for (tween::Tween& t : list) KillSilently(t);
  }
  State().s_allTweenB.clear();
  // The per-target node lists only index the manual list, which holds every manual tween.
  State().s_allTweenX.clear();
  State().s_allTweenY.clear();
  for (ManualNode n = State().s_allTweenListX.begin(); n != State().s_allTweenListX.end();) {
    // Taken before Unlink, which erases n at once outside a walk. When a callback calls this
    // during a walk, the nodes stay, marked dead, until the walk ends.
    const ManualNode next = std::next(n);
    if (!n->dead) {
      tween::Tween t = n->tween;
      Unlink(n);
      KillSilently(t);
    }
    n = next;
  }
}

// [SECTION] Queries

size_t tw::RegisteredCount(ui::Object* target) {
  if (target == nullptr) return 0;
  const uint64_t key = KeyOf(target);
  // Adds both kinds, so two normal tweens and one manual give 3. The lookups use find, so asking
  // about an unknown target creates no entry.
  size_t n = 0;
  if (auto it = State().s_allTweenA.find(key); it != State().s_allTweenA.end()) n += it->second.size();
  if (auto it = State().s_allTweenX.find(key); it != State().s_allTweenX.end()) n += it->second.size();
  return n;
}

size_t tw::RegisteredCount(engine::Transform* target) {
  if (target == nullptr) return 0;
  const uint64_t key = KeyOf(target);
  size_t n = 0;
  if (auto it = State().s_allTweenB.find(key); it != State().s_allTweenB.end()) n += it->second.size();
  if (auto it = State().s_allTweenY.find(key); it != State().s_allTweenY.end()) n += it->second.size();
  return n;
}

}  // namespace Orvane
