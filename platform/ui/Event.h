#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Ref.h"

namespace ui {

class Object;

// Names of the toolkit's own events. Any other name is a custom event.
namespace Events {
inline constexpr const char* Click = "onClick";
inline constexpr const char* TouchBegin = "onTouchBegin";
inline constexpr const char* TouchMove = "onTouchMove";
inline constexpr const char* TouchEnd = "onTouchEnd";
inline constexpr const char* RollOver = "onRollOver";
inline constexpr const char* RollOut = "onRollOut";
inline constexpr const char* AddedToStage = "onAddedToStage";
inline constexpr const char* RemovedFromStage = "onRemovedFromStage";
inline constexpr const char* Disposed = "onDisposed";
inline constexpr const char* Changed = "onChanged";
inline constexpr const char* FocusIn = "onFocusIn";
inline constexpr const char* FocusOut = "onFocusOut";
inline constexpr const char* Submit = "onSubmit";
inline constexpr const char* ClickLink = "onClickLink";
inline constexpr const char* ClickItem = "onClickItem";
inline constexpr const char* Scroll = "onScroll";
inline constexpr const char* PlayEnd = "onPlayEnd";
inline constexpr const char* SizeChanged = "onSizeChanged";
inline constexpr const char* PositionChanged = "onPositionChanged";
}  // namespace Events

// The touch that caused an event, in stage coordinates.
struct InputEvent {
  int touchId = 0;
  float x = 0.f;
  float y = 0.f;
  int clickCount = 1;
};

class EventContext {
 public:
  Object* sender = nullptr;     // the object whose handler runs now
  Object* initiator = nullptr;  // the object the event started from
  std::string type;
  std::any data;
  const InputEvent* inputEvent = nullptr;

  // The handlers of the current object still run; no further object is reached.
  void StopPropagation() { stopped_ = true; }
  bool isPropagationStopped() const { return stopped_; }
  void PreventDefault() { defaultPrevented_ = true; }
  bool isDefaultPrevented() const { return defaultPrevented_; }
  // Inside a touch-begin handler: the sender receives this touch's moves and its end
  // even when the finger leaves it. Elsewhere it does nothing.
  void CaptureTouch();

 private:
  friend class EventListener;
  friend class Stage;
  bool stopped_ = false;
  bool defaultPrevented_ = false;
  std::vector<Ref<Object>>* captures_ = nullptr;
};

// The handlers of one event of one object. Two kinds: with the event context and
// without; a dispatch runs those with the context first, each kind in the order added.
class EventListener {
 public:
  using Handler = std::function<void(EventContext&)>;
  using Callback = std::function<void()>;

  // `owner` is the sender of every call (a controller's listener uses its component).
  EventListener(Object* owner, std::string type);
  EventListener(const EventListener&) = delete;
  EventListener& operator=(const EventListener&) = delete;

  // Each returns an id for Remove, unique in the process.
  int Add(Handler handler);
  int Add(Callback callback);
  // Clear, then Add.
  int Set(Handler handler);
  int Set(Callback callback);
  // False when the id is not subscribed here. A handler removed while a dispatch runs
  // is skipped by that dispatch.
  bool Remove(int id);
  void Clear();
  bool isEmpty() const { return withContext_.empty() && plain_.empty(); }
  size_t count() const { return withContext_.size() + plain_.size(); }
  const std::string& type() const { return type_; }
  Object* owner() const { return owner_; }

  // Calls this listener's handlers only. Returns whether the default was prevented.
  bool Call(std::any data = {});
  // From the owner up through its ancestors, the listener of the same event on each.
  bool BubbleCall(std::any data = {});

  // The general dispatch behind both; the stage uses it for touches.
  static bool Dispatch(Object* target, std::string_view type, std::any data, const InputEvent* input,
                       bool bubble, std::vector<Ref<Object>>* captures = nullptr);

 private:
  struct Entry {
    int id = 0;
    Handler handler;
    Callback callback;
    bool alive = true;
  };
  struct Pending {
    Ref<Object> sender;
    Object* rawSender = nullptr;
    std::shared_ptr<Entry> entry;
  };
  void Collect(std::vector<Pending>& out) const;
  static bool Run(std::vector<Pending>& pending, EventContext& ctx);

  Object* owner_ = nullptr;
  std::string type_;
  std::vector<std::shared_ptr<Entry>> withContext_;
  std::vector<std::shared_ptr<Entry>> plain_;
};

}  // namespace ui
