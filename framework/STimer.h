#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Orvane {

// Repeating or counted timers, optionally known by key, advanced by their owner's Update.
//
// A callback may set, remove or clear timers of the same list while it is stepped: timers
// created during a step join at the end of the outermost step, removed ones keep their
// forward link until then so the walk can go on. The step depth is restored by a guard, so
// a throwing callback leaves the list usable.
class STimer {
 public:
  using Callback = std::function<void()>;

  STimer() = default;
  ~STimer();
  STimer(const STimer&) = delete;
  STimer& operator=(const STimer&) = delete;

  // A run count of 0 or less repeats for ever; the default fires once.
  void SetTimer(float interval, Callback callback, std::optional<std::string> key = std::nullopt,
                int32_t runCount = 1);
  void RemoveTimer(const std::string& key);
  bool HasTimer(const std::string& key) const;
  void Clear();
  void Update(float delta);
  int32_t Count() const { return _count; }

  void PauseTimerByKey(const std::string& key);
  void ResumeTimerByKey(const std::string& key);
  void ReClock(const std::string& key);
  void SetInterval(const std::string& key, float interval);
  void SetPassTime(const std::string& key, float passTime);
  float GetPassTime(const std::string& key) const;
  float GetLeftTime(const std::string& key) const;
  void CallTimer(const std::string& key);
  int32_t GetRunIndex(const std::string& key) const;

 private:
  struct TimerNode {
    TimerNode* _next = nullptr;
    TimerNode* _prev = nullptr;
    float _interval = 0.f;
    float _passTime = 0.f;
    std::optional<std::string> _key;
    int32_t _runIndex = 0;
    int32_t _runCount = 0;
    // Shared so a firing keeps its callback alive while the callback resets its own timer.
    std::shared_ptr<const Callback> _listener;
    bool _disposed = false;
    bool _running = true;
    bool _tagToAdd = false;
  };

  TimerNode* Find(const std::string& key) const;
  void StepTimer(TimerNode* node, float delta);
  void RemoveNode(TimerNode* node);
  void Append(TimerNode* node);
  void Retire(TimerNode* node);
  void EndStep();

  int _lockDepth = 0;
  TimerNode* _head = nullptr;
  TimerNode* _tail = nullptr;
  std::unordered_map<std::string, TimerNode*> _timers;
  std::vector<std::unique_ptr<TimerNode>> _delayAddList;
  // Nodes removed during a step: freed when the outermost step ends.
  std::vector<std::unique_ptr<TimerNode>> _retired;
  int32_t _count = 0;
};

}  // namespace Orvane
