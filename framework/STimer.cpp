/*
 * Keeps timers in a doubly linked list that Update walks, with a map from key to node for the
 * keyed ones. The list owns its nodes through raw pointers; nodes created or removed during a walk
 * pass to _delayAddList or _retired, and EndStep settles both when _lockDepth returns to 0. The
 * map owns nothing, so an entry must go whenever its node does.
 */
#include "framework/STimer.h"

#include <utility>

namespace Orvane {

STimer::~STimer() {
  TimerNode* node = _head;
  while (node != nullptr) {
    TimerNode* next = node->_next;
    delete node;
    node = next;
  }
}

STimer::TimerNode* STimer::Find(const std::string& key) const {
  auto it = _timers.find(key);
  return it == _timers.end() ? nullptr : it->second;
}

void STimer::SetTimer(float interval, Callback callback, std::optional<std::string> key, int32_t runCount) {
  TimerNode* node = nullptr;
  if (key) {
    TimerNode* existing = Find(*key);
    // A keyed timer that still exists is reset in place and keeps its spot, even while it waits in
    // _delayAddList.
    if (existing != nullptr && !existing->_disposed) node = existing;
  }
  if (node == nullptr) {
    auto created = std::make_unique<TimerNode>();
    node = created.get();
    node->_key = key;
    if (key) _timers[*key] = node;
    // Joining during a walk would let the new timer be stepped in the same pass, with time that
    // went by before it was set.
    if (_lockDepth == 0) {
      Append(created.release());
    } else {
      node->_tagToAdd = true;
      _delayAddList.push_back(std::move(created));
    }
  }
  node->_disposed = false;
  node->_listener = callback ? std::make_shared<const Callback>(std::move(callback)) : nullptr;
  node->_interval = interval;
  node->_runCount = runCount;
  node->_runIndex = 0;
  node->_passTime = 0.f;
}

void STimer::Append(TimerNode* node) {
  node->_prev = _tail;
  node->_next = nullptr;
  if (_tail != nullptr) {
    _tail->_next = node;
  } else {
    _head = node;
  }
  _tail = node;
  ++_count;
}

// Takes ownership of the node. A callback may remove the very node being stepped, so freeing it at
// once would leave Update reading a dead node.
void STimer::Retire(TimerNode* node) {
  if (_lockDepth > 0) {
    _retired.emplace_back(node);
  } else {
    delete node;
  }
}

void STimer::RemoveNode(TimerNode* node) {
  if (node->_disposed) return;
  node->_tagToAdd = false;
  if (node->_prev != nullptr) node->_prev->_next = node->_next;
  if (node->_next != nullptr) node->_next->_prev = node->_prev;
  if (_head == node) _head = node->_next;
  if (_tail == node) _tail = node->_prev;
  if (node->_key) {
    auto it = _timers.find(*node->_key);
    if (it != _timers.end() && it->second == node) _timers.erase(it);
  }
  node->_listener = nullptr;
  node->_disposed = true;
  if (_lockDepth == 0) {
    node->_next = nullptr;
    node->_prev = nullptr;
  }
  --_count;
  Retire(node);
}

void STimer::RemoveTimer(const std::string& key) {
  TimerNode* node = Find(key);
  if (node == nullptr) return;
  // A waiting node is neither linked nor counted yet, so RemoveNode would make _count wrong;
  // marking it disposed lets EndStep drop it.
  if (node->_tagToAdd) {
    // Still waiting to join: it never will.
    _timers.erase(key);
    node->_tagToAdd = false;
    node->_disposed = true;
    node->_listener = nullptr;
    return;
  }
  RemoveNode(node);
}

bool STimer::HasTimer(const std::string& key) const {
  TimerNode* node = Find(key);
  return node != nullptr && !node->_disposed;
}

void STimer::Clear() {
  TimerNode* node = _head;
  while (node != nullptr) {
    TimerNode* next = node->_next;
    node->_disposed = true;
    node->_listener = nullptr;
    // With the link cut, a walk whose callback called Clear ends after the current node.
    node->_next = nullptr;
    node->_prev = nullptr;
    Retire(node);
    node = next;
  }
  // Timers created earlier in the current step are dropped too: Clear means none remain.
  for (auto& waiting : _delayAddList) {
    waiting->_disposed = true;
    waiting->_tagToAdd = false;
    waiting->_listener = nullptr;
  }
  _head = nullptr;
  _tail = nullptr;
  _count = 0;
  _timers.clear();
}

void STimer::StepTimer(TimerNode* node, float delta) {
  if (!node->_running || node->_disposed) return;
  const float old = node->_passTime;
  node->_passTime = old + delta;
  if (node->_passTime < node->_interval) return;
  // With an interval of 0, a step that starts at 0 passes without firing; a first delta of 0.02
  // makes old 0.02 on the next step, which fires.
  if (node->_interval <= 0.f && old <= 0.f) return;
  // The excess carries over and a step fires at most once: with an interval of 1, a step of 2.5
  // from 0 leaves 1.5, so the next step fires again.
  node->_passTime -= node->_interval;
  ++node->_runIndex;
  // Copied before RemoveNode clears _listener. The last run removes the node before the call, so a
  // callback that sets the same key makes a fresh timer.
  std::shared_ptr<const Callback> callback = node->_listener;
  if (node->_runCount >= 1 && node->_runIndex >= node->_runCount) RemoveNode(node);
  if (callback) (*callback)();
}

void STimer::EndStep() {
  if (--_lockDepth > 0) return;
  _retired.clear();
  if (_delayAddList.empty()) return;
  auto waiting = std::move(_delayAddList);
  _delayAddList.clear();
  for (auto& node : waiting) {
    if (!node->_disposed && node->_tagToAdd) {
      node->_tagToAdd = false;
      Append(node.release());
    }
  }
}

void STimer::Update(float delta) {
  if (_count == 0) return;
  struct StepGuard {
    STimer& timer;
    ~StepGuard() { timer.EndStep(); }
  };
  ++_lockDepth;
  StepGuard guard{*this};
  TimerNode* node = _head;
  while (node != nullptr) {
    StepTimer(node, delta);
    TimerNode* next = node->_next;
    // Only the outermost walk cuts the links, since a nested Update may have removed a node that
    // an outer walk still stands on.
    if (node->_disposed && _lockDepth == 1) {
      node->_next = nullptr;
      node->_prev = nullptr;
    }
    node = next;
  }
}

void STimer::PauseTimerByKey(const std::string& key) {
  if (TimerNode* node = Find(key)) node->_running = false;
}
void STimer::ResumeTimerByKey(const std::string& key) {
  if (TimerNode* node = Find(key)) node->_running = true;
}
void STimer::ReClock(const std::string& key) {
  if (TimerNode* node = Find(key)) node->_passTime = 0.f;
}
void STimer::SetInterval(const std::string& key, float interval) {
  if (TimerNode* node = Find(key)) node->_interval = interval;
}
void STimer::SetPassTime(const std::string& key, float passTime) {
  if (TimerNode* node = Find(key)) node->_passTime = passTime;
}
float STimer::GetPassTime(const std::string& key) const {
  TimerNode* node = Find(key);
  return node != nullptr ? node->_passTime : 0.f;
}
float STimer::GetLeftTime(const std::string& key) const {
  TimerNode* node = Find(key);
  return node != nullptr ? node->_interval - node->_passTime : 0.f;
}
// Calls nothing itself: the passed time becomes the full interval, so with a positive interval the
// next Update fires the timer unless it is paused.
void STimer::CallTimer(const std::string& key) {
  if (TimerNode* node = Find(key)) node->_passTime = node->_interval;
}
int32_t STimer::GetRunIndex(const std::string& key) const {
  TimerNode* node = Find(key);
  return node != nullptr ? node->_runIndex : 0;
}

}  // namespace Orvane
