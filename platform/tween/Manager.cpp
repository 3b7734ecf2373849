// Index:
//  [SECTION] Nodes: shakes and sequences
//  [SECTION] Slots and handles
//  [SECTION] Creating tweens
//  [SECTION] Stepping one tween
//  [SECTION] Killing, rewinding, going to a time
//  [SECTION] Updating the manager
//  [SECTION] Sequences: adding entries
//  [SECTION] Queries and settings

#include "tween/Manager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "tween/Node.h"

namespace tween {

using detail::Access;
using detail::kForever;
using detail::Node;
using detail::SequenceNode;

// Raises the step depth while tweens are stepped or callbacks run; the memory of killed
// tweens is released when the outermost one ends, so no callback loses its own tween.
class Manager::Stepping {
 public:
  explicit Stepping(Manager& m) : m_(m) { ++m_.depth_; }
  ~Stepping() {
    if (--m_.depth_ == 0) m_.Release();
  }
  Stepping(const Stepping&) = delete;
  Stepping& operator=(const Stepping&) = delete;

 private:
  Manager& m_;
};

namespace {

// Marks a node as being stepped, so that its own callbacks cannot step it again.
class Busy {
 public:
  explicit Busy(Node& n) : n_(n), was_(n.busy) { n_.busy = true; }
  ~Busy() { n_.busy = was_; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  Node& n_;
  bool was_;
};

constexpr double kTimeEpsilon = 1e-6;

double NonNegative(float seconds, const char* what) {
  if (seconds >= 0.f) return seconds;
  engine::Log::Warning(std::string("tween: ") + what + " " + std::to_string(seconds) +
                       " is negative; using 0");
  return 0.0;
}

}  // namespace

// [SECTION] Nodes: shakes and sequences

void detail::ShakeNode::Startup(Manager& m) {
  start_ = get_();
  offsets_ = ShakeOffsets(static_cast<float>(duration), options_, Access::Rng(m));
}

void SequenceNode::Insert(Entry entry) {
  auto pos = std::upper_bound(entries.begin(), entries.end(), entry.at,
                              [](double at, const Entry& e) { return at < e.at; });
  entries.insert(pos, std::move(entry));
}

void SequenceNode::Apply(Manager& m, double from, double to, bool includeFrom, bool silent) {
  if (!Backward()) {
    Walk(m, from, to, includeFrom, silent);
    return;
  }
  // A backward leg of a yoyo: rebuild the state at the new time by replaying silently from
  // the start, then run the callbacks the move crossed, latest first.
  double a = duration - from;
  double b = duration - to;
  RewindValues(m);
  Walk(m, 0.0, b, true, true);
  for (auto it = entries.rbegin(); it != entries.rend() && !killed; ++it) {
    if (!it->child && it->at >= b && it->at < a) Access::Fire(m, it->fn, silent);
  }
}

void SequenceNode::Walk(Manager& m, double from, double to, bool includeFrom, bool silent) {
  // Stop at every entry start and end inside the move, so that what happens within one step
  // still happens in time order: a tween that ends at 0.3 completes before one that starts
  // at 0.3 begins, and a callback at 0.4 runs before a tween ending at 0.5 completes.
  std::vector<double> stops;
  for (const Entry& e : entries) {
    if (e.at > from && e.at < to) stops.push_back(e.at);
    double end = e.at + e.length;
    if (e.child && end > from && end < to) stops.push_back(end);
  }
  std::sort(stops.begin(), stops.end());
  stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
  stops.push_back(to);

  double prev = from;
  bool inclusive = includeFrom;
  for (double stop : stops) {
    for (size_t i = 0; i < entries.size(); ++i) {
      Entry& e = entries[i];
      if (!e.child) {
        if ((e.at > prev && e.at <= stop) || (inclusive && e.at == prev)) {
          Access::Fire(m, e.fn, silent);
        }
      } else if (!e.child->killed && !e.child->complete && e.at <= stop) {
        double local = stop - e.at;
        // Completing takes "all the time needed", so rounding never leaves a child a hair
        // short of its end.
        double dt = local >= e.length ? kForever : std::max(0.0, local - e.child->LocalTime());
        Access::Advance(m, *e.child, dt, silent);
      }
      if (killed) return;
    }
    inclusive = false;
    prev = stop;
  }
}

void SequenceNode::RewindValues(Manager& m) {
  // Latest first, so that where entries drive the same value the earliest start wins.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (it->child && !it->child->killed) Access::Rewind(m, *it->child);
  }
}

void SequenceNode::BeginLoop(Manager& m, bool) {
  if (loopType != LoopType::Yoyo) RewindValues(m);
}

// [SECTION] Slots and handles

Manager::Manager() { slots_.emplace_back(); }

Manager::~Manager() {
  // Runs no callbacks: whoever owns the manager is going away with it.
}

namespace {
// The engine's share of the tween library.
struct EngineTweens {
  explicit EngineTweens(engine::Engine&) {}
  Manager manager;
};
}  // namespace

Manager& Manager::Default() {
  if (!engine::Engine::HasCurrent()) {
    throw std::logic_error(
        "tween::Manager::Default: no engine is alive (the default tweens belong to an "
        "engine::Engine)");
  }
  return engine::Engine::Current().Extension<EngineTweens>().manager;
}

Manager* Manager::DefaultIfMade() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  EngineTweens* t = engine::Engine::Current().FindExtension<EngineTweens>();
  return t != nullptr ? &t->manager : nullptr;
}

Node* Manager::Resolve(uint32_t index, uint32_t generation) const {
  if (index == 0 || index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[index];
  if (slot.generation != generation || !slot.node || slot.node->killed) return nullptr;
  return slot.node.get();
}

template <class H>
H Manager::Register(std::unique_ptr<Node> node) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  node->index = index;
  node->delayDone = false;
  slots_[index].node = std::move(node);
  roots_.push_back(slots_[index].node.get());
  return H(this, index, slots_[index].generation);
}

// [SECTION] Creating tweens

template <class T>
Tween Manager::To(Getter<std::type_identity_t<T>> get, Setter<std::type_identity_t<T>> set, T end,
                  float duration) {
  if (!get || !set) {
    throw std::logic_error("tween::Manager::To: empty getter or setter (a lambda not bound?)");
  }
  auto node = std::make_unique<detail::ValueNode<T>>(std::move(get), std::move(set), end);
  node->duration = NonNegative(duration, "duration");
  return Register<Tween>(std::move(node));
}

template Tween Manager::To<float>(Getter<float>, Setter<float>, float, float);
template Tween Manager::To<int64_t>(Getter<int64_t>, Setter<int64_t>, int64_t, float);
template Tween Manager::To<Vec2>(Getter<Vec2>, Setter<Vec2>, Vec2, float);
template Tween Manager::To<Vec3>(Getter<Vec3>, Setter<Vec3>, Vec3, float);
template Tween Manager::To<Color>(Getter<Color>, Setter<Color>, Color, float);

Tween Manager::Empty(float duration) {
  auto node = std::make_unique<detail::EmptyNode>();
  node->duration = NonNegative(duration, "duration");
  return Register<Tween>(std::move(node));
}

Tween Manager::Path(Getter<Vec3> get, Setter<Vec3> set, std::vector<Vec3> waypoints, float duration,
                    PathType type, int resolution) {
  if (!get || !set) {
    throw std::logic_error("tween::Manager::Path: empty getter or setter (a lambda not bound?)");
  }
  auto node = std::make_unique<detail::PathNode>(std::move(get), std::move(set),
                                                 std::move(waypoints), type, resolution);
  node->duration = NonNegative(duration, "duration");
  return Register<Tween>(std::move(node));
}

Tween Manager::Shake(Getter<Vec3> get, Setter<Vec3> set, float duration, ShakeOptions options) {
  if (!get || !set) {
    throw std::logic_error("tween::Manager::Shake: empty getter or setter (a lambda not bound?)");
  }
  auto node = std::make_unique<detail::ShakeNode>(std::move(get), std::move(set), options);
  node->duration = NonNegative(duration, "duration");
  return Register<Tween>(std::move(node));
}

Sequence Manager::NewSequence() {
  auto node = std::make_unique<SequenceNode>();
  // The timeline is linear; nested tweens bring their own eases.
  node->ease = Ease::Linear;
  return Register<Sequence>(std::move(node));
}

// [SECTION] Stepping one tween

void Manager::Fire(Node& n, detail::Event event, bool silent) {
  if (silent || !n.extras) return;
  const Node::Extras& x = *n.extras;
  switch (event) {
    case detail::Event::Start: Fire(x.onStart, false); break;
    case detail::Event::Update: Fire(x.onUpdate, false); break;
    case detail::Event::StepComplete: Fire(x.onStepComplete, false); break;
    case detail::Event::Complete: Fire(x.onComplete, false); break;
    case detail::Event::Kill: Fire(x.onKill, false); break;
  }
}

void Manager::Fire(const Callback& fn, bool silent) {
  if (silent || !fn) return;
  Stepping guard(*this);
  // A copy, so that a callback may replace or clear itself while it runs.
  Callback call = fn;
  call();
}

bool Manager::CheckTarget(Node& n) {
  if (!n.TargetGone()) return true;
  Kill(n, false);
  return false;
}

// Uses up as much of dt as the tween needs and leaves the rest: non-zero only once the
// tween has completed. Loops end exactly at their duration, whatever the step size; a step
// that falls short of the end by less than kTimeEpsilon reaches it, because frame deltas
// come as floats: three steps of 0.1f add up to a hair less than 0.3f.
//
// Callers hold a Stepping guard, so nothing a callback kills is freed under it.
void Manager::Advance(Node& n, double& dt, bool silent) {
  // The common case first: a running tween in the middle of a loop, with no target check.
  if (n.started && !n.pendingLoop && !n.includeFrom && !n.killed && !n.complete &&
      (!n.extras || !n.extras->alive) && dt >= 0.0 && dt < n.duration - n.position - kTimeEpsilon) {
    Busy busy(n);
    double from = n.position;
    n.position += dt;
    dt = 0.0;
    n.Apply(*this, from, n.position, false, silent);
    if (n.extras && !n.killed) Fire(n, detail::Event::Update, silent);
    return;
  }
  AdvanceFully(n, dt, silent);
}

void Manager::AdvanceFully(Node& n, double& dt, bool silent) {
  if (n.killed || n.complete) return;
  if (!CheckTarget(n)) return;
  Busy busy(n);
  if (!n.delayDone) {
    double room = n.delay - n.delayElapsed;
    if (dt < room - kTimeEpsilon) {
      n.delayElapsed += dt;
      dt = 0.0;
      return;
    }
    n.delayElapsed = n.delay;
    dt = std::max(0.0, dt - room);
    n.delayDone = true;
  }
  if (!n.started) {
    n.started = true;
    n.ResolveEase(defaultEase_);
    n.Startup(*this);
    n.includeFrom = true;
    Fire(n, detail::Event::Start, silent);
    if (n.killed) return;
  }
  if (n.pendingLoop) {
    n.pendingLoop = false;
    n.BeginLoop(*this, silent);
    if (n.killed) return;
  }
  for (;;) {
    double from = n.position;
    double room = n.duration - n.position;
    if (dt >= room - kTimeEpsilon) {
      n.position = n.duration;
      dt = std::max(0.0, dt - room);
    } else {
      n.position += dt;
      dt = 0.0;
    }
    bool inclusive = n.includeFrom;
    n.includeFrom = false;
    n.Apply(*this, from, n.position, inclusive, silent);
    if (n.killed) return;
    Fire(n, detail::Event::Update, silent);
    if (n.killed || n.position < n.duration) return;

    ++n.completedLoops;
    bool last = n.loops >= 0 && n.completedLoops >= n.PlayedLoops();
    if (last) n.complete = true;
    Fire(n, detail::Event::StepComplete, silent);
    if (n.killed) return;
    if (last) {
      Fire(n, detail::Event::Complete, silent);
      return;
    }
    n.position = 0.0;
    n.includeFrom = n.loopType != LoopType::Yoyo;
    // The next loop begins with the next bit of time; a loop of no length takes a whole
    // step, so a zero-length tween looping for ever cannot spin here.
    if (dt <= 0.0 || n.duration <= 0.0) {
      n.pendingLoop = true;
      if (n.duration <= 0.0) dt = 0.0;
      return;
    }
    n.BeginLoop(*this, silent);
    if (n.killed) return;
  }
}

void Manager::FinishStep(Node& n) {
  if (n.complete && n.autoKill && !n.killed) Kill(n, false);
}

// [SECTION] Killing, rewinding, going to a time

void Manager::Kill(Node& n, bool complete) {
  if (n.killed) return;
  Stepping guard(*this);
  if (complete && !n.complete) {
    if (n.busy) {
      // Its own callback asked: the step in progress cannot jump, so only finish it.
      n.complete = true;
      Fire(n, detail::Event::Complete, false);
    } else {
      if (n.loops < 0) n.loops = n.completedLoops + (n.pendingLoop ? 0 : 1);
      if (n.pendingLoop && n.loops >= 0 && n.completedLoops >= n.PlayedLoops()) {
        n.complete = true;
        Fire(n, detail::Event::Complete, false);
      } else {
        double all = kForever;
        Advance(n, all, false);
      }
    }
    if (n.killed) return;
  }
  n.killed = true;
  if (n.parent == nullptr) {
    dead_.push_back(n.index);
    rootsDirty_ = true;
  }
  Fire(n, detail::Event::Kill, false);
  if (n.IsSequence()) {
    for (auto& e : static_cast<SequenceNode&>(n).entries) {
      if (e.child) Kill(*e.child, false);
    }
  }
}

void Manager::Rewind(Node& n) {
  n.position = 0.0;
  n.completedLoops = 0;
  n.complete = false;
  n.pendingLoop = false;
  n.includeFrom = true;
  n.delayElapsed = 0.0;
  n.delayDone = false;
  if (n.started && !n.TargetGone()) n.RewindValues(*this);
}

void Manager::Goto(Node& n, double position, bool andPlay) {
  if (n.parent) {
    throw std::logic_error("tween: Goto on a tween inside a sequence (move the sequence instead)");
  }
  if (n.busy) {
    throw std::logic_error("tween: Goto on a tween from its own callback (it is being stepped)");
  }
  Stepping guard(*this);
  double length = n.loops < 0 ? kForever : n.duration * n.PlayedLoops();
  double target = std::isnan(position) ? 0.0 : std::clamp(position, 0.0, length);
  double current = n.started ? n.Played() : 0.0;
  bool silent = false;
  if (target < current || (n.complete && target < length)) {
    Rewind(n);
    current = 0.0;
    silent = true;
  }
  n.delayDone = true;
  n.delayElapsed = n.delay;
  double dt = target >= length ? kForever : target - current;
  Advance(n, dt, silent);
  n.paused = !andPlay;
  FinishStep(n);
}

void Manager::ManualAdvance(Node& n, double dt) {
  if (n.parent) {
    throw std::logic_error(
        "tween: ManualAdvance on a tween inside a sequence (advance the sequence instead)");
  }
  if (n.updateType != UpdateType::Manual) {
    throw std::logic_error(
        "tween: ManualAdvance on a normal tween (SetUpdate(UpdateType::Manual) first)");
  }
  if (n.busy) {
    throw std::logic_error("tween: ManualAdvance on a tween from its own callback");
  }
  if (!(dt > 0.0)) dt = 0.0;
  Stepping guard(*this);
  Advance(n, dt, false);
  FinishStep(n);
}

// Frees killed top-level tweens (with everything nested in them) and drops them and the
// tweens that went into sequences from the update order.
void Manager::Release() {
  if (!rootsDirty_) return;
  rootsDirty_ = false;
  std::erase_if(roots_, [](const Node* n) { return n->killed || n->parent != nullptr; });
  std::vector<uint32_t> dead;
  dead.swap(dead_);
  for (size_t i = 0; i < dead.size(); ++i) {
    Slot& slot = slots_[dead[i]];
    if (!slot.node) continue;
    if (slot.node->IsSequence()) {
      for (auto& e : static_cast<SequenceNode&>(*slot.node).entries) {
        if (e.child) dead.push_back(e.child->index);
      }
    }
    std::unique_ptr<Node> node = std::move(slot.node);
    ++slot.generation;
    free_.push_back(dead[i]);
  }
}

// [SECTION] Updating the manager

void Manager::StepRoots(UpdateType type, float dt, float unscaledDt) {
  if (updating_) {
    throw std::logic_error(
        "tween::Manager::Update called re-entrantly (a tween callback updating the manager?)");
  }
  // A negative or NaN delta would run time backwards through the delay and loop logic.
  if (!(dt > 0.f)) dt = 0.f;
  if (!(unscaledDt > 0.f)) unscaledDt = 0.f;
  Stepping guard(*this);
  updating_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{updating_};
  size_t count = roots_.size();  // tweens created during the walk wait for the next update
  for (size_t i = 0; i < count; ++i) {
    Node* n = roots_[i];
    if (n->killed || n->parent || n->paused || n->updateType != type) continue;
    double step = n->ignoreTimeScale ? unscaledDt : dt;
    try {
      Advance(*n, step, false);
      FinishStep(*n);
    } catch (const std::exception& e) {
      // One failing callback must not stop the other tweens; the failing tween is killed so
      // that it does not fail again every frame.
      engine::Log::Exception(std::string("tween: a callback threw, killing its tween: ") +
                             e.what());
      Kill(*n, false);
    }
  }
}

void Manager::Update(float dt, float unscaledDt) { StepRoots(UpdateType::Normal, dt, unscaledDt); }

void Manager::UpdateManual(float dt) { StepRoots(UpdateType::Manual, dt, dt); }

// [SECTION] Sequences: adding entries

void Manager::AddToSequence(Node& seq, Node* child, double at, bool setsJoinPoint, Callback fn) {
  auto& s = static_cast<SequenceNode&>(seq);
  if (s.started) {
    throw std::logic_error(
        "tween: adding to a sequence that has already started "
        "(fill a sequence before its first update)");
  }
  if (s.parent) {
    throw std::logic_error(
        "tween: adding to a sequence that is already nested in another "
        "(fill it before nesting it)");
  }
  SequenceNode::Entry entry;
  entry.at = at;
  entry.fn = std::move(fn);
  if (child) {
    if (child == &seq) throw std::logic_error("tween: a sequence cannot contain itself");
    if (child->parent) {
      throw std::logic_error("tween: the tween is already inside a sequence");
    }
    if (child->started) {
      throw std::logic_error(
          "tween: the tween has already started (add tweens to a "
          "sequence right after creating them)");
    }
    if (child->loops < 0) {
      engine::Log::Warning("tween: a tween looping for ever inside a sequence plays once");
      child->loops = 1;
    }
    child->parent = &seq;
    rootsDirty_ = true;
    entry.child = child;
    entry.length = child->Length();
  }
  s.duration = std::max(s.duration, at + entry.length);
  if (setsJoinPoint) s.joinAt = at;
  s.Insert(std::move(entry));
}

// [SECTION] Queries and settings

int Manager::KillWhere(const std::function<bool(const Node&)>& match, bool complete) {
  Stepping guard(*this);
  std::vector<std::pair<uint32_t, uint32_t>> found;  // (index, generation): kills may cascade
  std::vector<Node*> stack;
  for (Node* root : roots_) {
    if (root->killed || root->parent) continue;
    stack.push_back(root);
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      if (n->killed) continue;
      if (match(*n)) {
        found.emplace_back(n->index, slots_[n->index].generation);
        continue;
      }
      if (n->IsSequence()) {
        auto& entries = static_cast<SequenceNode*>(n)->entries;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
          if (it->child) stack.push_back(it->child);
        }
      }
    }
  }
  int killed = 0;
  for (auto [index, generation] : found) {
    Node* n = Resolve(index, generation);
    if (!n) continue;
    // Nested tweens are only stopped: the sequence they are in owns their timeline.
    Kill(*n, complete && n->parent == nullptr);
    ++killed;
  }
  return killed;
}

int Manager::KillTarget(uint64_t key, bool complete) {
  if (key == 0) return 0;
  return KillWhere([key](const Node& n) { return n.targetKey == key; }, complete);
}

int Manager::KillById(const Tag& id, bool complete) {
  if (std::holds_alternative<std::monostate>(id)) return 0;
  return KillWhere([&id](const Node& n) { return n.extras && n.extras->id == id; }, complete);
}

int Manager::KillAll(bool complete) {
  return KillWhere([](const Node&) { return true; }, complete);
}

bool Manager::HasTarget(uint64_t key) const {
  if (key == 0) return false;
  for (const Slot& slot : slots_) {
    if (slot.node && !slot.node->killed && slot.node->targetKey == key) return true;
  }
  return false;
}

size_t Manager::ActiveCount() const {
  size_t count = 0;
  for (const Node* n : roots_) {
    if (!n->killed && !n->parent) ++count;
  }
  return count;
}

void Manager::SetDefaultEase(Ease ease) {
  defaultEase_ = ease == Ease::Unset ? Ease::OutQuad : ease;
}

void Manager::SetCapacity(int tweens, int sequences) {
  size_t total =
      static_cast<size_t>(std::max(0, tweens)) + static_cast<size_t>(std::max(0, sequences));
  slots_.reserve(total + 1);
  roots_.reserve(total);
  free_.reserve(total);
}

}  // namespace tween
