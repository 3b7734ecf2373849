/*
 * Carries work from other threads to the main loop. QueueOnMainThread files an action as immediate
 * or delayed, and LoomComponent::Update passes the engine time to Loom::Update, which runs the
 * immediate ones first. The Loom belongs to the session but is published through an atomic pointer
 * by Current(), which must run before anything is queued; earlier actions are logged and dropped.
 */
#include "sdk/Loom.h"

#include <cmath>
#include <exception>
#include <memory>

#include "engine/Log.h"
#include "framework/Session.h"

namespace sdk::utils {

namespace {
std::atomic<Loom*> g_current{nullptr};
}

Loom& Loom::Current() {
  Loom& loom = Orvane::Session::Current().Get<Loom>();
  g_current.store(&loom);
  return loom;
}

Loom::~Loom() {
  Loom* self = this;
  // Clears the pointer only if it still names this object, so a Loom published later stays
  // current.
  g_current.compare_exchange_strong(self, nullptr);
}

bool Loom::HasCurrent() { return g_current.load() != nullptr; }

void Loom::QueueOnMainThread(Action action, float time) {
  Loom* loom = g_current.load();
  if (loom == nullptr) {
    engine::Log::Error("Loom::QueueOnMainThread before the dispatcher exists (framework start-up not run?)");
    return;
  }
  // NaN counts as no delay, because a NaN due time would never compare as reached.
  if (time == 0.f || std::isnan(time)) {
    std::lock_guard<std::mutex> lock(loom->_actionsLock);
    loom->_actions.push_back(std::move(action));
    return;
  }
  std::lock_guard<std::mutex> lock(loom->_delayedLock);
  // Due times build on the last Update: at 10.0, a delay of 0.5 runs in the first Update at 10.5
  // or later.
  loom->_delayed.push_back({loom->_now.load() + static_cast<double>(time), std::move(action)});
}

void Loom::RunGuarded(Action& action) {
  if (!action) return;
  try {
    action();
  } catch (const std::exception& e) {
    engine::Log::Exception(e);
  } catch (...) {
    engine::Log::Exception("Loom: a main-thread action threw a non-standard exception");
  }
}

void Loom::Update(double now) {
  _now.store(now);
  {
    std::lock_guard<std::mutex> lock(_actionsLock);
    _currentActions.clear();
    // Running the swapped-out list without the lock lets an action queue another without deadlock;
    // a new immediate one waits for the next Update.
    _currentActions.swap(_actions);
  }
  for (Action& action : _currentActions) RunGuarded(action);
  _currentActions.clear();

  {
    std::lock_guard<std::mutex> lock(_delayedLock);
    _currentDelayed.clear();
    for (auto it = _delayed.begin(); it != _delayed.end();) {
      if (it->Time <= now) {
        _currentDelayed.push_back(std::move(*it));
        it = _delayed.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (DelayedQueueItem& item : _currentDelayed) RunGuarded(item.Action_);
  _currentDelayed.clear();
}

size_t Loom::PendingCount() const {
  std::lock_guard<std::mutex> a(_actionsLock);
  std::lock_guard<std::mutex> d(_delayedLock);
  return _actions.size() + _delayed.size();
}

}  // namespace sdk::utils

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace sdk::utils {

namespace {
// The session's "Loom" object.
struct LoomObject {
  engine::Ref<engine::GameObject> ref;
};
engine::Ref<engine::GameObject>& LoomGameObject() { return Orvane::Session::Current().Get<LoomObject>().ref; }
}  // namespace

void LoomComponent::Update() { Loom::Current().Update(engine::Engine::Current().GetTime().timeAsDouble()); }

void InitializeLoom() {
  Loom::Current();
  // A repeated call creates no second object while the first is alive.
  if (!engine::Engine::HasCurrent() || LoomGameObject().alive()) return;
  engine::GameObject* go = engine::GameObject::Create("Loom");
  go->AddComponent<LoomComponent>();
  engine::DontDestroyOnLoad(go);
  LoomGameObject() = engine::Ref<engine::GameObject>(go);
}

}  // namespace sdk::utils
