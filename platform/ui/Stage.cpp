/*
 * Keeps the live stage: a table of slots owns the UI objects, and a handle resolves only while its
 * slot still carries the same generation. Adopt fills a slot; Release empties it and parks the
 * object in a graveyard, so raw pointers held further up the call stack stay readable until
 * EndFrame frees the memory. Update runs the per-frame hooks, then transitions, then tweens. Touch
 * and focus handling runs user code that may dispose objects or add touches, so it stores its
 * state before dispatching and works from copied lists of handles.
 */
#include "ui/Stage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "ui/Package.h"
#include "ui/Text.h"
#include "ui/Tweens.h"

namespace ui {

namespace {
Stage*& CurrentStage() {
  static Stage* current = nullptr;
  return current;
}

// Generations count across stages on purpose: a handle kept from an earlier stage never
// matches an object of a later one. The counter carries no state a stage could observe.
uint32_t NextGeneration() {
  // Counting starts at 1 and Release writes 0 into a vacated slot, so a generation handed out here
  // does not match an emptied slot.
  static uint32_t next = 1;
  return next++;
}

// Counts nesting for the length of a scope, also when an exception leaves it. Update picks its
// buffer by this count and EndFrame refuses to run while it is above zero.
struct DepthGuard {
  int& depth;
  explicit DepthGuard(int& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
};
}  // namespace

namespace detail {
Object* ResolveRef(uint32_t slot, uint32_t generation) {
  Stage* s = CurrentStage();
  return s != nullptr ? s->Resolve(slot, generation) : nullptr;
}
}  // namespace detail

// [SECTION] Root

Root* Root::inst() { return Stage::Current().root(); }

void Root::PlayOneShotSound(std::string_view url, float volumeScale) { Stage::Current().PlaySound(url, volumeScale); }

// [SECTION] Stage

Stage::Stage(StageOptions options) : options_(options) {
  // Both checks come before this stage is made current, so a throw here leaves a stage that is
  // already alive in place.
  if (CurrentStage() != nullptr) {
    throw std::logic_error("ui::Stage: a stage is already alive (one at a time; destroy the old one first)");
  }
  if (options_.designWidth <= 0.f || options_.designHeight <= 0.f) {
    throw std::logic_error("ui::Stage: the design size must be positive");
  }
  if (options_.assetsRoot.empty() && engine::Engine::HasCurrent()) {
    options_.assetsRoot = engine::Engine::Current().GetResources().AssetsPath();
  }
  CurrentStage() = this;
  packages_ = std::make_unique<PackageRegistry>();
  slots_.emplace_back();  // slot 0 stays empty so that a zeroed handle is null
  tweens_ = std::make_unique<Tweens>();
  root_ = Create<Root>();
  root_->SetName("Root");
  root_->onStage_ = true;
  SetScreenSize(options_.screenWidth, options_.screenHeight);
}

Stage::~Stage() {
  // Objects die without events: nothing may run user code while the stage goes away, and
  // handles read as dead from here on, also inside the objects' destructors.
  CurrentStage() = nullptr;
  // Only the flag is set in this pass, so every object already reads as disposed before the first
  // destructor runs.
  for (auto& s : slots_) {
    if (s.obj) s.obj->disposed_ = true;
  }
  // Moved into locals first, so the members are empty while the objects' destructors run.
  auto graveyard = std::move(graveyard_);
  auto slots = std::move(slots_);
  graveyard.clear();
  slots.clear();
}

Stage& Stage::Current() {
  Stage* s = CurrentStage();
  if (s == nullptr)
    throw std::logic_error("ui::Stage::Current: no stage is alive (create a ui::Stage before UI objects)");
  return *s;
}

bool Stage::HasCurrent() { return CurrentStage() != nullptr; }

const TextMeasurer& Stage::textMeasurer() const {
  static const StandInTextMeasurer standIn;  // stateless: the rule itself
  return measurer_ != nullptr ? *measurer_ : standIn;
}

void Stage::SetScreenSize(float width, float height) {
  // The negated comparison also refuses NaN, for which every ordering test is false.
  if (!(width > 0.f) || !(height > 0.f)) {
    throw std::logic_error("ui::Stage::SetScreenSize: the screen size must be positive");
  }
  options_.screenWidth = width;
  options_.screenHeight = height;
  // The smaller ratio makes the whole design fit, and the other axis gets the spare room. A 1000 x
  // 500 design on a 2000 x 1500 screen gives min(2, 3) = 2 and a root of 1000 x 750.
  contentScale_ = std::min(width / options_.designWidth, height / options_.designHeight);
  root_->SetSize(std::round(width / contentScale_), std::round(height / contentScale_));
}

// The touch methods do not call this: they take x and y as stage points, so screen input is
// converted beforehand. At scale 2, (300, 100) becomes (150, 50).
Vec2 Stage::ScreenToStage(Vec2 screen) const { return {screen.x / contentScale_, screen.y / contentScale_}; }

// Registry

Object* Stage::Adopt(std::unique_ptr<Object> obj) {
  uint32_t slot;
  // The slot freed last is reused first. The fresh generation keeps old handles dead: one made for
  // slot 3, generation 7 fails once slot 3 holds generation 12.
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Object* raw = obj.get();
  const uint32_t gen = NextGeneration();
  raw->slot_ = slot;
  raw->generation_ = gen;
  slots_[slot].obj = std::move(obj);
  slots_[slot].generation = gen;
  ++liveCount_;
  // Must follow the slot and generation assignments, because the list entry is a Ref built from
  // them.
  if (raw->needsFrameAdvance()) RegisterFrameObject(raw);
  return raw;
}

Object* Stage::Resolve(uint32_t slot, uint32_t generation) const {
  if (slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[slot];
  return s.generation == generation && s.obj ? s.obj.get() : nullptr;
}

// A second release of the same object finds its slot empty or taken by another and does nothing,
// so the slot is not freed twice. The pointer itself must still be readable, as its slot number is
// read first.
void Stage::Release(Object* obj) {
  const uint32_t slot = obj->slot_;
  if (slot == 0 || slot >= slots_.size() || slots_[slot].obj.get() != obj) return;
  graveyard_.push_back(std::move(slots_[slot].obj));
  slots_[slot].generation = 0;
  freeSlots_.push_back(slot);
  --liveCount_;
}

// The entry stays while the object is off stage, where Update just skips it, and is swept once the
// object is dead.
void Stage::RegisterFrameObject(Object* obj) {
  if (obj->inFrameList_) return;
  obj->inFrameList_ = true;
  frameObjects_.push_back(Ref<Object>(obj));
}

void Stage::TrackTransitions(Component* owner) {
  // An owner listed twice would have its transitions advanced twice per frame.
  Ref<Component> r(owner);
  if (std::find(transitionOwners_.begin(), transitionOwners_.end(), r) == transitionOwners_.end()) {
    transitionOwners_.push_back(r);
  }
}

// Frame

void Stage::Update(float dt) {
  DepthGuard guard(updateDepth_);
  bool dead = false;
  // The count is fixed up front, so objects registered by a hook wait for the next Update.
  // Indexing is used because such a registration may reallocate the list.
  const size_t n = frameObjects_.size();
  for (size_t i = 0; i < n; ++i) {
    Object* obj = frameObjects_[i].get();
    if (obj == nullptr) {
      dead = true;
      continue;
    }
    if (!obj->onStage_) continue;
    try {
      obj->AdvanceFrame(dt);
      // AdvanceFrame may dispose the object; its memory lasts until EndFrame, so asking it is
      // still valid.
      if (obj->frameUpdate_ && !obj->isDisposed()) obj->OnUpdate(dt);
    } catch (const std::exception& e) {
      // One failing hook must not stop the others, as with any per-frame callback.
      engine::Log::Exception("ui::Stage::Update: per-frame hook of '" + obj->name() + "' threw: " + e.what());
    }
  }
  if (dead) std::erase_if(frameObjects_, [](const Ref<Object>& r) { return !r.alive(); });

  // The pass walks a copy (a transition's callback may start others); the outermost pass
  // keeps its buffer, so a frame with transitions playing allocates nothing.
  std::vector<Ref<Component>> nested;
  std::vector<Ref<Component>>& owners = updateDepth_ == 1 ? transitionPass_ : nested;
  owners.assign(transitionOwners_.begin(), transitionOwners_.end());
  // Empties the buffer even when a transition callback throws, while keeping its capacity for the
  // next frame.
  struct ClearPass {
    std::vector<Ref<Component>>& owners;
    ~ClearPass() { owners.clear(); }
  } clearPass{owners};
  for (auto& r : owners) {
    Component* c = r.get();
    if (c == nullptr) continue;
    for (int i = 0; i < c->transitionCount(); ++i) {
      Transition* t = c->GetTransitionAt(i);
      if (t->playing()) t->Advance(dt);
      if (c->isDisposed()) break;
    }
  }
  // Owners are dropped only after the pass, so one whose callback has just started another
  // transition stays listed.
  std::erase_if(transitionOwners_, [](const Ref<Component>& r) {
    Component* c = r.get();
    if (c == nullptr) return true;
    for (int i = 0; i < c->transitionCount(); ++i) {
      if (c->GetTransitionAt(i)->playing()) return false;
    }
    return true;
  });

  tweens_->Advance(dt);
}

void Stage::EndFrame() {
  if (dispatchDepth_ > 0) {
    throw std::logic_error("ui::Stage::EndFrame called inside an event dispatch (a handler ending the frame?)");
  }
  if (updateDepth_ > 0) {
    throw std::logic_error("ui::Stage::EndFrame called inside Stage::Update (a per-frame hook ending the frame?)");
  }
  graveyard_.clear();
}

// Touches

Stage::Touch* Stage::FindTouch(int id) {
  // The result points into touches_ and dangles once a handler adds a touch, so callers look the
  // record up again after dispatching.
  for (auto& t : touches_) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

Object* Stage::HitTest(Vec2 stagePoint) const {
  Object* hit = root_->HitTest(root_->ParentToLocal(stagePoint));
  // A miss counts as a hit on the root, so touches always have a target.
  return hit != nullptr ? hit : root_;
}

bool Stage::isTouchActive(int touchId) const {
  for (const auto& t : touches_) {
    if (t.id == touchId) return t.active;
  }
  return false;
}

void Stage::UpdateRollOver(Touch& t, Object* target, const InputEvent& ev) {
  Object* old = t.over.get();
  if (old == target) return;
  // Stored before the events go out, since a handler may move the record that t refers to.
  t.over = Ref<Object>(target);
  if (old != nullptr) EventListener::Dispatch(old, Events::RollOut, {}, &ev, false);
  if (target != nullptr) EventListener::Dispatch(target, Events::RollOver, {}, &ev, false);
}

void Stage::TouchBegin(int touchId, float x, float y) {
  Touch* t = FindTouch(touchId);
  if (t == nullptr) {
    touches_.push_back(Touch{});
    t = &touches_.back();
    t->id = touchId;
  }
  Object* target = HitTest({x, y});
  t->active = true;
  t->downChain.clear();
  t->captures.clear();
  Object* focusable = nullptr;
  // Walks from the hit object up through its hosts, so the first focusable found is the deepest.
  // If there is none, focus is cleared.
  for (Object* o = target; o != nullptr; o = o->host()) {
    t->downChain.push_back(Ref<Object>(o));
    if (focusable == nullptr && o->focusable()) focusable = o;
  }
  // Set without sending RollOver, so a first move over the same target sends no roll events
  // either.
  t->over = Ref<Object>(target);
  auto chain = t->downChain;
  SetFocus(focusable);
  const InputEvent ev{touchId, x, y, 1};
  // The capture list lives in the touch record; handlers may add touches and move the
  // records, so it is filled here and stored afterwards.
  std::vector<Ref<Object>> captures;
  for (auto& r : chain) {
    if (Object* o = r.get()) o->OnTouchDefault(Object::TouchPhase::Begin, ev);
  }
  EventListener::Dispatch(target, Events::TouchBegin, {}, &ev, true, &captures);
  if (Touch* again = FindTouch(touchId)) again->captures = std::move(captures);
}

void Stage::TouchMove(int touchId, float x, float y) {
  Touch* t = FindTouch(touchId);
  if (t == nullptr || !t->active) return;
  const InputEvent ev{touchId, x, y, 1};
  UpdateRollOver(*t, HitTest({x, y}), ev);
  t = FindTouch(touchId);
  if (t == nullptr) return;
  auto captures = t->captures;
  auto chain = t->downChain;
  for (auto& r : chain) {
    if (Object* o = r.get()) o->OnTouchDefault(Object::TouchPhase::Move, ev);
  }
  // Moves go to the objects that captured the touch when it began.
  for (auto& r : captures) {
    if (Object* o = r.get()) EventListener::Dispatch(o, Events::TouchMove, {}, &ev, false);
  }
}

void Stage::TouchEnd(int touchId, float x, float y) {
  Touch* t = FindTouch(touchId);
  if (t == nullptr || !t->active) return;
  // The touch is closed and its lists are moved out before handlers run, so a nested TouchEnd for
  // the same id returns at once.
  t->active = false;
  auto downChain = std::move(t->downChain);
  auto captures = std::move(t->captures);
  t->downChain.clear();
  t->captures.clear();
  t->over.Reset();

  const InputEvent ev{touchId, x, y, 1};
  Object* target = HitTest({x, y});
  std::vector<Ref<Object>> endChain;
  for (Object* o = target; o != nullptr; o = o->host()) endChain.push_back(Ref<Object>(o));

  for (auto& r : downChain) {
    if (Object* o = r.get()) o->OnTouchDefault(Object::TouchPhase::End, ev);
  }
  EventListener::Dispatch(target, Events::TouchEnd, {}, &ev, true);
  for (auto& r : captures) {
    // Capturing objects in the release chain are skipped; this loop serves those the touch has
    // since left.
    if (std::find(endChain.begin(), endChain.end(), r) != endChain.end()) continue;
    if (Object* o = r.get()) EventListener::Dispatch(o, Events::TouchEnd, {}, &ev, false);
  }

  // The click goes to the deepest object under both the press and the release.
  for (auto& r : endChain) {
    // Pressing a label and releasing on an icon of the same button gives the chains label, button
    // and icon, button. The icon is skipped and the button gets the click.
    if (std::find(downChain.begin(), downChain.end(), r) == downChain.end()) continue;
    Object* clicked = r.get();
    // If that shared object was disposed by a TouchEnd handler, the click is dropped instead of
    // passing to its host.
    if (clicked == nullptr) break;
    std::vector<Ref<Object>> clickChain;
    for (Object* o = clicked; o != nullptr; o = o->host()) clickChain.push_back(Ref<Object>(o));
    for (auto& c : clickChain) {
      if (Object* o = c.get()) o->OnClickDefault(ev);
    }
    if (clicked->isDisposed()) break;
    EventListener::Dispatch(clicked, Events::Click, {}, &ev, true);
    break;
  }
}

void Stage::Tap(float x, float y, int touchId) {
  TouchBegin(touchId, x, y);
  TouchEnd(touchId, x, y);
}

void Stage::SetFocus(Object* obj) {
  Object* old = focus_.get();
  if (old == obj) return;
  focus_ = Ref<Object>(obj);
  if (old != nullptr) EventListener::Dispatch(old, Events::FocusOut, {}, nullptr, false);
  // A FocusOut handler may have moved the focus or disposed the object, in which case FocusIn is
  // not sent.
  if (obj != nullptr && focus_.get() == obj) EventListener::Dispatch(obj, Events::FocusIn, {}, nullptr, false);
}

// Sounds

void Stage::PlaySound(std::string_view url, float volumeScale) {
  // Disabled sound, an empty address or no player is a silent no-op; an address that leads to no
  // sound item is logged instead.
  if (!soundEnabled_ || url.empty() || !soundPlayer_) return;
  const PackageItem* item = Package::GetItemByURL(url);
  if (item == nullptr || item->type != PackageItemType::Sound) {
    engine::Log::Warning("ui::Stage::PlaySound: no sound at '" + std::string(url) + "'");
    return;
  }
  soundPlayer_(item->file, soundVolume_ * volumeScale);
}

}  // namespace ui
