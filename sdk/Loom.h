#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace sdk::utils {

// Runs actions queued from any thread on the main thread, in the next frame's drain.
// Each queue has its own lock, held only to append or to take the batch; actions run
// outside the locks, so an action may queue more (they run one frame later).
class Loom {
 public:
  using Action = std::function<void()>;

  // The session's dispatcher, created on first use (the framework's start-up does that on
  // the main thread before any SDK callback can arrive); callback threads find it until the
  // session ends.
  static Loom& Current();
  Loom() = default;
  ~Loom();
  Loom(const Loom&) = delete;
  Loom& operator=(const Loom&) = delete;
  static bool HasCurrent();

  static void QueueOnMainThread(Action action) { QueueOnMainThread(std::move(action), 0.f); }
  // A delay of 0 (or NaN) queues for the next drain; otherwise the action becomes due at the
  // drain time of the latest drain plus `time` seconds.
  static void QueueOnMainThread(Action action, float time);

  // One per-frame drain at engine time `now`. An action that throws is logged and the rest
  // of the batch still runs: one bad callback must not lose reward payouts queued with it.
  void Update(double now);

  size_t PendingCount() const;

 private:
  struct DelayedQueueItem {
    double Time;
    Action Action_;
  };

  static void RunGuarded(Action& action);

  mutable std::mutex _actionsLock;
  std::vector<Action> _actions;
  mutable std::mutex _delayedLock;
  std::vector<DelayedQueueItem> _delayed;
  std::vector<Action> _currentActions;
  std::vector<DelayedQueueItem> _currentDelayed;
  std::atomic<double> _now{0.0};
};

}  // namespace sdk::utils

#include "engine/GameObject.h"

namespace sdk::utils {

// The engine component on the persistent object "Loom" that drains the dispatcher once per
// frame at the engine's time.
class LoomComponent : public engine::Behaviour {
 public:
  void Update() override;
};

// Creates the "Loom" object when an engine runs and none exists yet; without an engine the
// queue still exists but nothing drains it.
void InitializeLoom();

}  // namespace sdk::utils
