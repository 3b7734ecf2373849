#pragma once

#include <cstddef>
#include <list>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Orvane {

// Callback table keyed by an event enumeration, with subscriptions held per owner.
//
// While any key list of the table is being walked, additions and removals are deferred
// and applied when the outermost walk ends (additions first, then removals, each in the
// order they were made). The walk depth is a counter restored by a guard, so a callback
// that throws, or an emit made from inside a callback, never leaves the table locked or
// unlocks an outer walk early.
//
// A plain Remove during a walk lets the owner's remaining callbacks of that walk run. An
// owner that is going away (a dialog that closes, an object about to be freed) calls
// RemoveGone instead: from then on it reads as gone, and the running walk skips its
// callbacks, so none reaches it after the call.
template <class TEventType, class TAction>
class SLockList {
 public:
  using Owner = const void*;

  void Add(Owner objKey, TEventType eventType, TAction callback) {
    const long index = static_cast<long>(eventType);
    if (objKey == nullptr) {
      throw std::logic_error("SLockList::Add: null owner key (subscribe with the object that unsubscribes later)");
    }
    if (index < 0) {
      throw std::logic_error("SLockList::Add: event kind " + std::to_string(index) +
                             " is negative (an enumeration value out of range?)");
    }
    if (_lockDepth > 0) {
      _delayAddList.push_back({objKey, eventType, std::move(callback)});
      return;
    }
    AddNow(objKey, static_cast<size_t>(index), std::move(callback));
  }

  void Remove(Owner objKey) {
    if (_lockDepth > 0) {
      _delayRemoveList.push_back(objKey);
      return;
    }
    RemoveNow(objKey);
  }

  // Remove for an owner that is going away: its callbacks still waiting in a running walk
  // are skipped as well.
  void RemoveGone(Owner objKey) {
    if (_lockDepth > 0) _goneDuringWalk.insert(objKey);
    Remove(objKey);
  }

  // Calls `call(callback)` for every callback of the key, in the order they were added.
  template <class F>
  void ForEach(TEventType eventType, F&& call) {
    const long index = static_cast<long>(eventType);
    if (index < 0 || static_cast<size_t>(index) >= _callbackLists.size()) return;
    WalkGuard guard(*this);
    for (auto& node : _callbackLists[static_cast<size_t>(index)]) {
      if (!_goneDuringWalk.empty() && _goneDuringWalk.count(node._owner) != 0) continue;
      call(node._callback);
    }
  }

  bool IsLocked() const { return _lockDepth > 0; }
  // Number of event keys that have a list (grown on demand up to the highest key used).
  size_t ListCount() const { return _callbackLists.size(); }
  size_t CountOf(TEventType eventType) const {
    const long index = static_cast<long>(eventType);
    if (index < 0 || static_cast<size_t>(index) >= _callbackLists.size()) return 0;
    return _callbackLists[static_cast<size_t>(index)].size();
  }
  bool HasOwner(Owner objKey) const { return _items.count(objKey) != 0; }

 private:
  struct CallbackNode {
    Owner _owner;
    TAction _callback;
  };
  using CallbackList = std::list<CallbackNode>;
  struct EventNodePair {
    size_t _eventKey;
    typename CallbackList::iterator _node;
  };
  struct DelayAddEntry {
    Owner _objKey;
    TEventType _eventKey;
    TAction _callback;
  };

  class WalkGuard {
   public:
    explicit WalkGuard(SLockList& list) : list_(list) { ++list_._lockDepth; }
    ~WalkGuard() {
      if (--list_._lockDepth == 0) list_.CheckAddAndRemove();
    }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

   private:
    SLockList& list_;
  };

  void AddNow(Owner objKey, size_t index, TAction callback) {
    if (index >= _callbackLists.size()) _callbackLists.resize(index + 1);
    auto& list = _callbackLists[index];
    list.push_back({objKey, std::move(callback)});
    _items[objKey].push_back({index, std::prev(list.end())});
  }

  void RemoveNow(Owner objKey) {
    auto it = _items.find(objKey);
    if (it == _items.end()) return;
    for (auto& pair : it->second) _callbackLists[pair._eventKey].erase(pair._node);
    _items.erase(it);
  }

  void CheckAddAndRemove() {
    if (_lockDepth > 0) return;
    _goneDuringWalk.clear();
    if (!_delayAddList.empty()) {
      auto adds = std::move(_delayAddList);
      _delayAddList.clear();
      for (auto& entry : adds) {
        AddNow(entry._objKey, static_cast<size_t>(entry._eventKey), std::move(entry._callback));
      }
    }
    if (!_delayRemoveList.empty()) {
      auto removes = std::move(_delayRemoveList);
      _delayRemoveList.clear();
      for (Owner owner : removes) RemoveNow(owner);
    }
  }

  std::vector<CallbackList> _callbackLists;
  std::unordered_map<Owner, std::vector<EventNodePair>> _items;
  std::vector<DelayAddEntry> _delayAddList;
  std::vector<Owner> _delayRemoveList;
  std::unordered_set<Owner> _goneDuringWalk;  // owners removed as gone since the walk began
  int _lockDepth = 0;
};

}  // namespace Orvane
