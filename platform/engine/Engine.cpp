/*
 * Runs the game frame by frame and ends the life of its objects. Step calls the phases in a fixed
 * order; they walk lists of raw pointers, calls and callbacks that the code they call may change.
 * To cope, they take the size or the due entries up front, null or mark entries instead of erasing
 * them at once, and move destroyed objects to retired_ instead of freeing them. EndFrameCleanup
 * then compacts the behaviour list and frees the retired objects, when the walks are over.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/Log.h"

namespace engine {

namespace {
// Scheduled times compare with a little slack so that sums of float frame times (0.1 + 0.1
// + ...) reach the delay they add up to on paper.
constexpr double kTimeEpsilon = 1e-5;
// FixedUpdate catches up at most this much scaled time per frame; a longer frame (the
// application coming back after a long pause) drops the rest instead of running
// thousands of steps.
constexpr double kMaxFixedCatchUp = 1.0 / 3.0;

// Restores a flag on every exit path.
struct FlagGuard {
  bool& flag;
  explicit FlagGuard(bool& f) : flag(f) { flag = true; }
  ~FlagGuard() { flag = false; }
};

const char* PhaseName(FramePhase p) {
  switch (p) {
    case FramePhase::BeginFrame: return "BeginFrame";
    case FramePhase::AfterUpdate: return "AfterUpdate";
    case FramePhase::FixedStep: return "FixedStep";
    case FramePhase::EndOfFrame: return "EndOfFrame";
  }
  return "?";
}
}  // namespace

// [SECTION] Construction

Engine::Engine(EngineOptions options)
    : device_(std::move(options.device)), random_(options.randomSeed) {
  if (current_ != nullptr) {
    throw std::logic_error(
        "Engine: another engine is alive; only one engine exists at a time (a test fixture "
        "creating a second one?)");
  }
  time_.SetFixedDeltaTime(options.fixedDeltaTime);
  prefs_ = options.dataDir.empty() ? Preferences::OpenInMemory()
                                   : Preferences::OpenFile(options.dataDir / "prefs.db");
  resources_ = std::make_unique<Resources>(ResourcesOptions{options.assetsDir, options.dataDir, {}});
  // Set after the preferences and resources are open, so a failure there leaves no current engine,
  // and before the scene manager is built, whose constructor can then already call
  // Engine::Current().
  current_ = this;
  scenes_.reset(new SceneManager());
}

// Objects go first, while the lists and current_ still exist for their callbacks. Pending calls
// and raw pointers are dropped before retired_ frees what they refer to. Extensions are popped
// from the back because a vector does not promise the order in which it destroys its elements.
Engine::~Engine() {
  scenes_->DestroyAll();
  calls_.clear();
  pendingDestroy_.clear();
  behaviours_.clear();
  pendingStart_.clear();
  retired_.clear();
  scenes_.reset();
  while (!extensions_.empty()) extensions_.pop_back();
  current_ = nullptr;
}

Engine& Engine::Current() {
  if (current_ == nullptr) {
    throw std::logic_error("Engine::Current: no engine is alive (create an engine::Engine first)");
  }
  return *current_;
}

size_t Engine::behaviourCount() const { return behaviours_.size() - nulledBehaviours_; }

// [SECTION] Frame

void Engine::Step(float dt) {
  // Both checks come before the guard, so a rejected nested call does not clear the flag of the
  // frame that is running.
  if (inFrame_) {
    throw std::logic_error(
        "Engine::Step called re-entrantly (a behaviour or frame callback stepping the engine?)");
  }
  if (!std::isfinite(dt) || dt < 0.f) {
    throw std::logic_error("Engine::Step(" + std::to_string(dt) +
                           "): the frame time must be a finite value >= 0");
  }
  FlagGuard frame(inFrame_);
  time_.BeginFrame(dt);
  RunCallbacks(FramePhase::BeginFrame);
  BeginInputFrame();
  scenes_->Advance();
  RunScheduledCalls();
  RunStarts();
  RunUpdates();
  RunCallbacks(FramePhase::AfterUpdate);
  RunFixedSteps();
  RunDestroys();
  RunCallbacks(FramePhase::EndOfFrame);
  EndFrameCleanup();
}

void Engine::BeginInputFrame() { input_.BeginFrame(); }

void Engine::RunStarts() {
  std::vector<Behaviour*> batch;
  // Taking the list leaves pendingStart_ empty, so a behaviour created by a Start is collected
  // there and does not grow the vector being walked.
  batch.swap(pendingStart_);
  // The ones still waiting (disabled, or on an inactive object) move to the front of the
  // batch, in order, so that a frame in which nothing starts allocates nothing.
  size_t waiting = 0;
  for (size_t i = 0; i < batch.size(); ++i) {
    Behaviour* b = batch[i];
    if (b->destroyed() || b->started_) continue;
    if (!b->isActiveAndEnabled()) {
      // waiting is at most i, so no unvisited entry is overwritten. From A, B, C where just B can
      // start, the batch shrinks to A, C; if B's Start creates D, the next list is A, C, D.
      batch[waiting++] = b;
      continue;
    }
    b->RunStart();
  }
  batch.resize(waiting);
  // Behaviours created during this pass start next frame, after the ones still waiting.
  batch.insert(batch.end(), pendingStart_.begin(), pendingStart_.end());
  pendingStart_.swap(batch);
}

void Engine::RunUpdates() {
  // Behaviours added by an Update lie past n and are not visited in this pass. The loop uses
  // indices because adding can reallocate the vector, and one destroyed meanwhile shows up as a
  // null slot.
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b == nullptr || !b->started_ || !b->isActiveAndEnabled()) continue;
    detail::Guarded(*b, "Update", [b] { b->Update(); });
  }
}

void Engine::RunFixedSteps() {
  const double step = time_.fixedDeltaTime();
  // With a step of 0.02 and nothing carried over, a delta of 0.05 runs two steps and keeps 0.01. A
  // delta of 2 is cut to about 0.353, which runs 17 steps.
  fixedAccumulator_ = std::min(fixedAccumulator_ + time_.deltaTime(), kMaxFixedCatchUp + step);
  FlagGuard fixed(time_.inFixedStep_);
  while (fixedAccumulator_ + kTimeEpsilon >= step) {
    fixedAccumulator_ -= step;
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (b == nullptr || !b->started_ || !b->isActiveAndEnabled()) continue;
      detail::Guarded(*b, "FixedUpdate", [b] { b->FixedUpdate(); });
    }
    RunCallbacks(FramePhase::FixedStep);
  }
  if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
}

namespace {
std::string CallbackName(int id, FramePhase phase) {
  return std::string("frame callback ") + std::to_string(id) + " (" + PhaseName(phase) + ")";
}
}  // namespace

void Engine::RunCallbacks(FramePhase phase) {
  // While this is above 0, RemoveFrameCallback marks entries and leaves them in place, so cb and
  // the indices hold even if a callback removes itself. The erasing happens when it is back at 0.
  ++callbackDispatchDepth_;
  const size_t n = callbacks_.size();
  for (size_t i = 0; i < n; ++i) {
    // A deque keeps element addresses while callbacks append to it.
    FrameCallback& cb = callbacks_[i];
    if (cb.removed || cb.phase != phase) continue;
    // The callback's description is built only when it fails: most frames run several
    // callbacks and none of them throws.
    try {
      cb.fn();
    } catch (const std::exception& e) {
      detail::LogCallFailure(CallbackName(cb.id, phase), e.what());
    } catch (...) {
      detail::LogCallFailure(CallbackName(cb.id, phase), "unknown exception");
    }
  }
  --callbackDispatchDepth_;
  if (callbackDispatchDepth_ == 0) {
    std::erase_if(callbacks_, [](const FrameCallback& c) { return c.removed; });
  }
}

int Engine::AddFrameCallback(FramePhase phase, std::function<void()> fn) {
  if (!fn) throw std::logic_error("AddFrameCallback: the callback is empty");
  int id = nextCallbackId_++;
  callbacks_.push_back({id, phase, std::move(fn), false});
  return id;
}

void Engine::RemoveFrameCallback(int id) {
  for (auto& cb : callbacks_) {
    if (cb.id == id) cb.removed = true;
  }
  if (callbackDispatchDepth_ == 0) {
    std::erase_if(callbacks_, [](const FrameCallback& c) { return c.removed; });
  }
}

void Engine::EndFrameCleanup() {
  if (nulledBehaviours_ > 0) {
    // Entries move down, so the slots are renumbered: A, null, C becomes A, C and C's slot goes
    // from 2 to 1. Destruction relies on updateSlot_ to null the right entry.
    std::erase(behaviours_, nullptr);
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->updateSlot_ = i;
    nulledBehaviours_ = 0;
  }
  // A behaviour can be destroyed after RunStarts has put it back as waiting. It is dropped here,
  // before retired_ is cleared, because the test reads through the pointer.
  std::erase_if(pendingStart_, [](const Behaviour* b) { return b->destroyed(); });
  retired_.clear();
  scenes_->FreeRetired();
  if (callbackDispatchDepth_ != 0) {
    Log::Error("Engine: a frame callback dispatch was left open at the end of the frame");
    callbackDispatchDepth_ = 0;
  }
}

// [SECTION] Application events

void Engine::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    // Neither started_ nor the enabled state is asked, so a disabled behaviour that has had its
    // Awake is told too.
    if (b == nullptr || b->destroyed() || !b->awakened_) continue;
    detail::Guarded(*b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
  }
}

void Engine::Quit() {
  if (quitRequested_) return;
  // Set before the callbacks, so an OnApplicationQuit that calls Quit again returns at once.
  quitRequested_ = true;
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b == nullptr || b->destroyed() || !b->awakened_) continue;
    detail::Guarded(*b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
  }
  prefs_->Save();
}

// [SECTION] Objects

void Engine::OnBehaviourAdded(Behaviour* b) {
  b->updateSlot_ = behaviours_.size();
  behaviours_.push_back(b);
  pendingStart_.push_back(b);
}

void Engine::ForgetBehaviour(Behaviour* b) {
  // The slot may already be nulled by DestroyTree or DestroyComponent, and then nulledBehaviours_
  // must not be counted up a second time.
  if (b->updateSlot_ < behaviours_.size() && behaviours_[b->updateSlot_] == b) {
    behaviours_[b->updateSlot_] = nullptr;
    ++nulledBehaviours_;
  }
  std::erase(pendingStart_, b);
  // Cancelled entries are never followed to their owner again.
  CancelCalls(b, nullptr, false);
}

void Engine::RetireObject(std::unique_ptr<Object> object) {
  if (object) retired_.push_back(std::move(object));
}

void Engine::ScheduleDestroy(Object* object, double due) {
  if (auto* t = dynamic_cast<Transform*>(object)) {
    throw std::logic_error("Destroy(Transform) on \"" + t->gameObject()->path() +
                           "\": a Transform cannot be removed; destroy its GameObject instead");
  }
  // Stores the id, not the pointer: if the object is gone by the due time, RunDestroys resolves
  // the id to null and drops the entry.
  pendingDestroy_.push_back({object->id(), due});
}

void Engine::RunDestroys() {
  const double now = time_.timeAsDouble();
  std::vector<PendingDestroy> later;
  // Destroy calls made by OnDestroy during this pass are handled in the same pass.
  for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
    PendingDestroy p = pendingDestroy_[i];
    Object* o = ObjectRegistry::Resolve(p.id);
    if (o == nullptr) continue;
    if (p.due > now + kTimeEpsilon) {
      later.push_back(p);
      continue;
    }
    DestroyNow(o);
  }
  pendingDestroy_.swap(later);
}

void Engine::DestroyNow(Object* object) {
  if (object == nullptr || object->destroyed()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyTree(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponent(c);
  }
}

void Engine::DestroyTree(GameObject* root) {
  std::vector<GameObject*> tree;
  root->CollectSubtree(tree);
  // From here retired_ owns the root, so it outlives the callbacks below. A callback that destroys
  // another member of the tree is turned away by the destroyed() test in DestroyNow.
  RetireObject(root->DetachFromOwner());
  // Every handle into the tree reads as gone before any callback runs.
  for (GameObject* g : tree) {
    g->activeInHierarchy_ = false;
    g->MarkDestroyed();
    for (const auto& c : g->components_) {
      c->MarkDestroyed();
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        // Nulled, not erased, because this can happen in the middle of RunUpdates or another walk
        // over the list, whose indices must hold.
        behaviours_[b->updateSlot_] = nullptr;
        ++nulledBehaviours_;
      }
    }
  }
  for (GameObject* g : tree) {
    for (const auto& c : g->components_) c->BeginDestroy();
  }
  for (GameObject* g : tree) {
    for (const auto& c : g->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b != nullptr && b->awakened_) {
        detail::Guarded(*b, "OnDestroy", [b] { b->OnDestroy(); });
      }
    }
  }
}

void Engine::DestroyComponent(Component* c) {
  GameObject* go = c->gameObject();
  if (c == &go->transform()) {
    throw std::logic_error("Destroy(Transform) on \"" + go->path() +
                           "\": a Transform cannot be removed; destroy its GameObject instead");
  }
  // Ownership passes from the GameObject to retired_, which keeps c valid for the lines that
  // follow.
  RetireObject(go->RemoveComponent(c));
  c->MarkDestroyed();
  auto* b = dynamic_cast<Behaviour*>(c);
  if (b != nullptr) {
    behaviours_[b->updateSlot_] = nullptr;
    ++nulledBehaviours_;
  }
  c->BeginDestroy();
  if (b != nullptr && b->awakened_) {
    detail::Guarded(*b, "OnDestroy", [b] { b->OnDestroy(); });
  }
}

// [SECTION] Scheduled calls

void Engine::Schedule(Behaviour* owner, CallKind kind, const MethodInfo* method,
                      std::function<void()> fn, double delay) {
  owner->mayHaveCalls_ = true;
  auto call = std::make_unique<ScheduledCall>();
  call->owner = owner;
  call->kind = kind;
  call->method = method;
  call->fn = std::move(fn);
  const double now = time_.timeAsDouble();
  call->due = kind == CallKind::NextFrame ? now : now + std::max(0.0, delay);
  // Applies to timed calls too: one made in frame 10 with delay 0 runs in frame 11 at the
  // earliest, so a call that reschedules itself cannot loop within a frame.
  call->dueFrame = time_.frameCount() + 1;
  call->seq = nextCallSeq_++;
  calls_.push_back(std::move(call));
}

// With waitsOnly, cancels the NextFrame and After calls and ignores methodName. Otherwise a null
// name cancels calls of every kind, an empty name the Invoke calls of any method, and another name
// the Invoke calls of that method.
void Engine::CancelCalls(Behaviour* owner, const std::string* methodName, bool waitsOnly) {
  if (!owner->mayHaveCalls_) return;
  for (auto& c : calls_) {
    if (c->cancelled || c->owner != owner) continue;
    bool isInvoke = c->kind == CallKind::Invoke;
    if (waitsOnly) {
      if (isInvoke) continue;
    } else if (methodName != nullptr) {
      if (!isInvoke || (!methodName->empty() && c->method->name != *methodName)) continue;
    }
    c->cancelled = true;
  }
}

// Counts Invoke calls alone. Unlike in CancelCalls, methodName must not be null; an empty name
// matches any method.
bool Engine::HasCall(const Behaviour* owner, const std::string* methodName) const {
  if (!owner->mayHaveCalls_) return false;
  for (const auto& c : calls_) {
    if (c->cancelled || c->owner != owner || c->kind != CallKind::Invoke) continue;
    if (methodName->empty() || c->method->name == *methodName) return true;
  }
  return false;
}

void Engine::RunScheduledCalls() {
  const double now = time_.timeAsDouble();
  const int64_t frame = time_.frameCount();
  std::vector<ScheduledCall*> due;
  for (auto& c : calls_) {
    if (c->cancelled) continue;
    bool ready = c->kind == CallKind::NextFrame ? frame >= c->dueFrame
                                                : c->due <= now + kTimeEpsilon && frame >= c->dueFrame;
    if (ready) due.push_back(c.get());
  }
  std::stable_sort(due.begin(), due.end(), [](const ScheduledCall* a, const ScheduledCall* b) {
    // Calls due at 1.2 (seq 5), 1.0 (seq 7) and 1.0 (seq 6) run in the order seq 6, 7, 5.
    return a->due != b->due ? a->due < b->due : a->seq < b->seq;
  });
  // Entries are owned by calls_, which only grows during the pass, so these stay valid.
  for (ScheduledCall* c : due) {
    if (c->cancelled) continue;  // cancelled by an earlier call of this pass
    // Marked before it runs, so HasCall no longer reports it from inside the call; the erase at
    // the end removes it.
    c->cancelled = true;
    Behaviour* b = c->owner;
    if (c->kind == CallKind::Invoke) {
      const MethodInfo* m = c->method;
      detail::Guarded(*b, "Invoke(\"" + m->name + "\")", [m, b] { m->call(*b); });
    } else {
      std::function<void()> fn = std::move(c->fn);
      detail::Guarded(*b, c->kind == CallKind::NextFrame ? "NextFrame" : "After", fn);
    }
  }
  std::erase_if(calls_, [](const auto& c) { return c->cancelled; });
}

}  // namespace engine
