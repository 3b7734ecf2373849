#pragma once

#include <any>
#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/SLockList.h"

namespace Orvane {

// Arguments handed to events and dialogs (an empty std::any stands for null).
using Args = std::vector<std::any>;

// Something that holds subscriptions per owner and can drop all of one owner's.
class ISRemoveAbleContainer {
 public:
  virtual ~ISRemoveAbleContainer() = default;
  // During an emit, the owner's remaining callbacks of that emit still run.
  virtual void Remove(const void* objKey) = 0;
  // For an owner that is going away (closed, being freed): it reads as gone at once, so
  // none of its callbacks runs after this call, not even in an emit already under way.
  virtual void RemoveGone(const void* objKey) = 0;
};

// Typed event hub: subscriptions without an argument and with one argument, per owner.
template <class T>
class SEventDispatch : public ISRemoveAbleContainer {
 public:
  using Callback = std::function<void()>;
  using Callback1 = std::function<void(const std::any&)>;

  virtual void Add(const void* objKey, T eventType, Callback callback) {
    items.Add(objKey, eventType, std::move(callback));
  }
  virtual void Add(const void* objKey, T eventType, Callback1 callback) {
    itemsParam1.Add(objKey, eventType, std::move(callback));
  }
  // One-argument subscription that receives the argument as `A`; an argument of another
  // type is a programming error and throws std::bad_any_cast from the emit.
  template <class A, class F>
  void AddArg(const void* objKey, T eventType, F callback) {
    Add(objKey, eventType, Callback1([callback = std::move(callback)](const std::any& value) {
          callback(std::any_cast<const A&>(value));
        }));
  }

  void Remove(const void* objKey) override {
    items.Remove(objKey);
    itemsParam1.Remove(objKey);
  }
  void RemoveGone(const void* objKey) override {
    items.RemoveGone(objKey);
    itemsParam1.RemoveGone(objKey);
  }

  // Calls the argument-less callbacks only.
  void EmitEvent(T eventType) {
    items.ForEach(eventType, [](Callback& callback) { callback(); });
  }
  // Calls the argument-less callbacks, then the one-argument callbacks with `value`.
  void EmitEvent(T eventType, const std::any& value) {
    EmitEvent(eventType);
    itemsParam1.ForEach(eventType, [&value](Callback1& callback) { callback(value); });
  }
  // The one-argument callbacks run only when exactly one argument is given.
  void EmitEvent(T eventType, const Args& args) {
    if (args.size() == 1) {
      EmitEvent(eventType, args[0]);
    } else {
      EmitEvent(eventType);
    }
  }

  SLockList<T, Callback> items;
  SLockList<T, Callback1> itemsParam1;
};

}  // namespace Orvane
