/*
 * Delivers events in two steps. Collect first copies the handler entries of the objects reached
 * into one list, from the target up through its hosts when bubbling; Run then calls them in that
 * order with one shared context. The list is fixed before the first call, so handlers may change
 * subscriptions meanwhile: an added handler waits for the next dispatch, and a removed one is
 * skipped through its alive flag.
 */
#include "ui/Event.h"

#include <algorithm>
#include <atomic>

#include "ui/Object.h"
#include "ui/Stage.h"

namespace ui {

namespace {
// Handler ids count across stages, as object generations do: an id kept from an earlier
// stage never removes a handler of a later one.
int NextHandlerId() {
  static int next = 1;
  return next++;
}

// Counts the dispatches in progress so that the stage can refuse to free memory or
// end the frame under a running handler.
struct DispatchGuard {
  // Remembered so that the count goes down on the same stage it went up on, also when a handler
  // throws.
  Stage* stage = nullptr;
  explicit DispatchGuard(Stage* s) : stage(s) {
    if (stage != nullptr) ++stage->dispatchDepthRef();
  }
  ~DispatchGuard() {
    if (stage != nullptr) --stage->dispatchDepthRef();
  }
};
}  // namespace

void EventContext::CaptureTouch() {
  // The list is present only when the caller of Dispatch passed one; Call and BubbleCall leave it
  // null.
  if (captures_ == nullptr || sender == nullptr) return;
  Ref<Object> r(sender);
  if (std::find(captures_->begin(), captures_->end(), r) == captures_->end()) captures_->push_back(r);
}

EventListener::EventListener(Object* owner, std::string type) : owner_(owner), type_(std::move(type)) {}

int EventListener::Add(Handler handler) {
  if (!handler) throw std::logic_error("ui::EventListener::Add(" + type_ + "): empty handler");
  auto e = std::make_shared<Entry>();
  e->id = NextHandlerId();
  e->handler = std::move(handler);
  withContext_.push_back(e);
  return e->id;
}

int EventListener::Add(Callback callback) {
  if (!callback) throw std::logic_error("ui::EventListener::Add(" + type_ + "): empty callback");
  auto e = std::make_shared<Entry>();
  e->id = NextHandlerId();
  e->callback = std::move(callback);
  plain_.push_back(e);
  return e->id;
}

int EventListener::Set(Handler handler) {
  Clear();
  return Add(std::move(handler));
}

int EventListener::Set(Callback callback) {
  Clear();
  return Add(std::move(callback));
}

bool EventListener::Remove(int id) {
  for (auto* list : {&withContext_, &plain_}) {
    auto it = std::find_if(list->begin(), list->end(), [id](const auto& e) { return e->id == id; });
    if (it != list->end()) {
      (*it)->alive = false;
      list->erase(it);  // a running dispatch holds its own reference to the entry
      return true;
    }
  }
  return false;
}

void EventListener::Clear() {
  for (auto* list : {&withContext_, &plain_}) {
    // An entry may still sit in the list of a running dispatch, which reads this flag before
    // calling it.
    for (auto& e : *list) e->alive = false;
    list->clear();
  }
}

void EventListener::Collect(std::vector<Pending>& out) const {
  Ref<Object> sender(owner_);
  for (const auto& e : withContext_) out.push_back({sender, owner_, e});
  for (const auto& e : plain_) out.push_back({sender, owner_, e});
}

bool EventListener::Run(std::vector<Pending>& pending, EventContext& ctx) {
  DispatchGuard guard(Stage::HasCurrent() ? &Stage::Current() : nullptr);
  Object* stoppedAt = nullptr;
  for (auto& p : pending) {
    // Compares raw pointers because the Ref may no longer resolve. With handlers A1 and A2 on one
    // object and B1 on its host, a stop in A1 still lets A2 run and ends the loop at B1.
    if (stoppedAt != nullptr && p.rawSender != stoppedAt) break;
    if (!p.entry->alive) continue;
    Object* sender = p.sender.get();
    // An earlier handler may have ended the sender's life; its remaining handlers are then passed
    // over.
    if (sender == nullptr) continue;
    ctx.sender = sender;
    if (p.entry->handler) {
      p.entry->handler(ctx);
    } else {
      p.entry->callback();
    }
    if (ctx.stopped_ && stoppedAt == nullptr) stoppedAt = p.rawSender;
  }
  return ctx.defaultPrevented_;
}

bool EventListener::Call(std::any data) {
  std::vector<Pending> pending;
  Collect(pending);
  if (pending.empty()) return false;
  EventContext ctx;
  ctx.initiator = owner_;
  ctx.type = type_;
  ctx.data = std::move(data);
  return Run(pending, ctx);
}

bool EventListener::BubbleCall(std::any data) { return Dispatch(owner_, type_, std::move(data), nullptr, true); }

bool EventListener::Dispatch(Object* target, std::string_view type, std::any data, const InputEvent* input, bool bubble,
                             std::vector<Ref<Object>>* captures) {
  if (target == nullptr) return false;
  std::vector<Pending> pending;
  for (Object* o = target; o != nullptr; o = o->host()) {
    // An object without a listener for this type adds nothing, and the walk goes on to its host.
    if (EventListener* l = o->FindListener(type)) l->Collect(pending);
    if (!bubble) break;
  }
  if (pending.empty()) return false;
  EventContext ctx;
  ctx.initiator = target;
  ctx.type = std::string(type);
  ctx.data = std::move(data);
  ctx.inputEvent = input;
  ctx.captures_ = captures;
  return Run(pending, ctx);
}

}  // namespace ui
