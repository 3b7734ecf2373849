/*
 * Keeps the state and tree behaviour shared by UI objects: geometry, visibility, coordinate
 * mapping, relations, events and disposal. A move or resize stores the new value, runs the kind's
 * hook, passes the difference to related objects and then fires the event. The walks up the tree
 * for coordinates, stage state and visibility follow host_, while parent_ serves component
 * features such as controllers and the child offset. A relation is recorded on both ends, in
 * relations_ here and in dependents_ on the target, so the two lists must change together.
 */
#include "ui/Object.h"

#include <algorithm>
#include <cmath>

#include "ui/Component.h"
#include "ui/Stage.h"
#include "ui/Tweens.h"
#include "ui/Widgets.h"

namespace ui {

Object::Object() = default;
Object::~Object() = default;

Stage& Object::stage() const { return Stage::Current(); }

// [SECTION] Transform properties

void Object::SetPosition(float x, float y) {
  const float dx = x - x_;
  const float dy = y - y_;
  // An unchanged position causes no hook, relation pass or event.
  if (dx == 0.f && dy == 0.f) return;
  x_ = x;
  y_ = y;
  OnPositionChanged();
  NotifyDependents(dx, dy, 0.f, 0.f);
  if (FindListener(Events::PositionChanged) != nullptr) DispatchEvent(Events::PositionChanged);
}

void Object::SetSize(float w, float h) {
  // Clamping comes before the difference is taken, so dependents see the real change: from width
  // 30, a request for -10 stores 0 and reports dw = -30.
  w = std::max(0.f, w);
  h = std::max(0.f, h);
  const float dw = w - width_;
  const float dh = h - height_;
  if (dw == 0.f && dh == 0.f) return;
  width_ = w;
  height_ = h;
  OnSizeChanged();
  NotifyDependents(0.f, 0.f, dw, dh);
  if (FindListener(Events::SizeChanged) != nullptr) DispatchEvent(Events::SizeChanged);
}

void Object::SetPivot(float px, float py, bool asAnchor) {
  pivotX_ = px;
  pivotY_ = py;
  // x_ and y_ are kept, so flipping this flag shifts the object: with pivot 0.5, width 100 and x
  // 10, unscaled, the left edge goes from 10 to -40.
  pivotAsAnchor_ = asAnchor;
}

// [SECTION] Display properties

bool Object::internalVisible() const {
  if (!visible_) return false;
  if (!displayController_.empty() && parent_ != nullptr) {
    // If the parent has no controller of this name, the binding is ignored. A controller without a
    // selected page hides the object.
    if (const Controller* c = parent_->GetController(displayController_)) {
      const std::string* page = c->selectedPage();
      if (page == nullptr) return false;
      if (std::find(displayPages_.begin(), displayPages_.end(), *page) == displayPages_.end()) return false;
    }
  }
  // A group is a sibling, so the walk over hosts in visibleInTree would not meet it. The call
  // recurses, which covers groups inside groups.
  if (const Object* g = group_.get(); g != nullptr && g != this && !g->internalVisible()) return false;
  return true;
}

bool Object::visibleInTree() const {
  for (const Object* o = this; o != nullptr; o = o->host_) {
    if (!o->internalVisible()) return false;
  }
  return true;
}

void Object::SetSortingOrder(int order) {
  if (order < 0) order = 0;
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  // The order is stored before this call because the parent is handed just the child and has to
  // read the new value from it.
  if (parent_ != nullptr) parent_->ReorderChild(this);
}

Group* Object::group() const { return static_cast<Group*>(group_.get()); }

void Object::SetGroup(Group* g) {
  if (g == this) throw std::logic_error("ui::Object::SetGroup: an object cannot be its own group");
  group_ = Ref<Object>(g);
}

void Object::SetDisplayPages(std::string controller, std::vector<std::string> pages) {
  displayController_ = std::move(controller);
  if (displayController_.empty()) {
    displayPages_.clear();
  } else {
    displayPages_ = std::move(pages);
  }
}

// [SECTION] Hierarchy

Object* Object::topmost() {
  Object* o = this;
  while (o->host_ != nullptr) o = o->host_;
  return o;
}

bool Object::IsAncestorOf(const Object* obj) const {
  if (obj == nullptr) return false;
  for (const Object* o = obj->host_; o != nullptr; o = o->host_) {
    if (o == this) return true;
  }
  return false;
}

void Object::RemoveFromParent() {
  if (parent_ != nullptr) parent_->RemoveChild(this);
}

void Object::AttachTo(Object* host) {
  host_ = host;
  // Below an off-stage host nothing happens yet; the flag arrives when that host goes on stage and
  // visits what is attached to it.
  if (host != nullptr && host->onStage_ && !onStage_) SetOnStageRecursive(true);
}

void Object::DetachFromHost() {
  const bool wasOnStage = onStage_;
  // The links are cleared before the removal event, so its handlers already see no parent and no
  // host.
  host_ = nullptr;
  parent_ = nullptr;
  if (wasOnStage) SetOnStageRecursive(false);
}

void Object::SetOnStageRecursive(bool on) {
  // Stops where the state already matches, so a subtree is not told twice. An object's own event
  // comes before those of what is attached below it.
  if (onStage_ == on) return;
  onStage_ = on;
  const char* type = on ? Events::AddedToStage : Events::RemovedFromStage;
  if (FindListener(type) != nullptr) DispatchEvent(type);
  ForEachAttached([on](Object* child) { child->SetOnStageRecursive(on); });
}

// [SECTION] Coordinates

void Object::Matrix(float m[4]) const {
  const float kDeg = 3.14159265358979323846f / 180.f;
  const float c = std::cos(rotation_ * kDeg);
  const float s = std::sin(rotation_ * kDeg);
  const float tkx = skewX_ == 0.f ? 0.f : std::tan(skewX_ * kDeg);
  const float tky = skewY_ == 0.f ? 0.f : std::tan(skewY_ * kDeg);
  // rotation * skew * scale
  const float a = c - s * tky;
  const float b = c * tkx - s;
  const float cc = s + c * tky;
  const float d = s * tkx + c;
  // Row-major 2x2 matrix; scale multiplies the columns because it acts on the point first.
  // Rotation 90 at unit scale gives about (0, -1, 1, 0), which takes (1, 0) to (0, 1).
  m[0] = a * scaleX_;
  m[1] = b * scaleY_;
  m[2] = cc * scaleX_;
  m[3] = d * scaleY_;
}

Vec2 Object::LocalToParent(Vec2 p) const {
  const Vec2 piv{pivotX_ * width_, pivotY_ * height_};
  // Scale, skew and rotation act on the offset from the pivot. With pivot 0.5, width 100, x 10,
  // scale 2 and no anchor, local 0 has offset -50, scaled to -100, and lands at 60 - 100 = -40.
  Vec2 d = p - piv;
  Vec2 q;
  if (rotation_ == 0.f && skewX_ == 0.f && skewY_ == 0.f) {
    q = {d.x * scaleX_, d.y * scaleY_};
  } else {
    float m[4];
    Matrix(m);
    q = {m[0] * d.x + m[1] * d.y, m[2] * d.x + m[3] * d.y};
  }
  Vec2 base = pivotAsAnchor_ ? Vec2{x_, y_} : Vec2{x_ + piv.x, y_ + piv.y};
  Vec2 r = base + q;
  if (parent_ != nullptr) r = r + parent_->childOffset();
  return r;
}

Vec2 Object::ParentToLocal(Vec2 p) const {
  const Vec2 piv{pivotX_ * width_, pivotY_ * height_};
  if (parent_ != nullptr) p = p - parent_->childOffset();
  Vec2 base = pivotAsAnchor_ ? Vec2{x_, y_} : Vec2{x_ + piv.x, y_ + piv.y};
  Vec2 q = p - base;
  float m[4];
  Matrix(m);
  const float det = m[0] * m[3] - m[1] * m[2];
  if (det == 0.f) return {std::nanf(""), std::nanf("")};  // a zero scale hits nothing
  // Inverse of the 2x2 matrix, with the steps of LocalToParent undone in reverse order.
  Vec2 d{(m[3] * q.x - m[1] * q.y) / det, (-m[2] * q.x + m[0] * q.y) / det};
  return d + piv;
}

Vec2 Object::LocalToGlobal(Vec2 p) const {
  for (const Object* o = this; o != nullptr; o = o->host_) p = o->LocalToParent(p);
  return p;
}

Vec2 Object::GlobalToLocal(Vec2 p) const {
  // The mapping must run from the topmost ancestor down, against the direction of host_, so the
  // chain is collected first. The nearest 64 objects sit on the stack; ancestors beyond them go to
  // the vector and are applied first.
  const Object* chain[64];
  std::vector<const Object*> deep;
  int n = 0;
  for (const Object* o = this; o != nullptr; o = o->host_) {
    if (n < 64) {
      chain[n++] = o;
    } else {
      deep.push_back(o);
    }
  }
  for (auto it = deep.rbegin(); it != deep.rend(); ++it) p = (*it)->ParentToLocal(p);
  for (int i = n - 1; i >= 0; --i) p = chain[i]->ParentToLocal(p);
  return p;
}

Vec2 Object::TransformPoint(Vec2 p, const Object* target) const {
  Vec2 g = LocalToGlobal(p);
  return target != nullptr ? target->GlobalToLocal(g) : g;
}

Rect Object::TransformRect(const Rect& r, const Object* target) const {
  // Under rotation a different corner can become the extreme one, so four corners are mapped and
  // their bounds taken. A 10 x 10 rect turned by 45 degrees gives a box about 14.1 wide.
  Vec2 pts[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    Vec2 q = TransformPoint(pts[i], target);
    if (i == 0 || q.x < minX) minX = q.x;
    if (i == 0 || q.y < minY) minY = q.y;
    if (i == 0 || q.x > maxX) maxX = q.x;
    if (i == 0 || q.y > maxY) maxY = q.y;
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

Vec2 Object::anchorFractions() const { return pivotAsAnchor_ ? Vec2{pivotX_, pivotY_} : Vec2{}; }

bool Object::HitTestLocal(Vec2 local) const { return Rect{0.f, 0.f, width_, height_}.Contains(local); }

Object* Object::HitTest(Vec2 local) { return HitTestLocal(local) ? this : nullptr; }

// [SECTION] Relations and centring

void Object::AddRelation(Object* target, RelationType type) {
  if (target == nullptr) throw std::logic_error("ui::Object::AddRelation on '" + name_ + "': target is null");
  if (target == this)
    throw std::logic_error("ui::Object::AddRelation on '" + name_ + "': an object cannot relate to itself");
  Ref<Object> t(target);
  for (const auto& r : relations_) {
    // A repeated pair is dropped, since NotifyTargetSizeChanged adds the change once per entry.
    if (r.target == t && r.type == type) return;
  }
  relations_.push_back({t, type});
  Ref<Object> me(this);
  // One back link per target is enough for several relation types, because the notification goes
  // through relations_ itself.
  if (std::find(target->dependents_.begin(), target->dependents_.end(), me) == target->dependents_.end()) {
    target->dependents_.push_back(me);
  }
}

void Object::RemoveRelation(Object* target, RelationType type) {
  Ref<Object> t(target);
  std::erase_if(relations_, [&](const RelationItem& r) { return r.target == t && r.type == type; });
  // The back link has to stay while a relation of another type to the same target remains.
  const bool still =
      std::any_of(relations_.begin(), relations_.end(), [&](const RelationItem& r) { return r.target == t; });
  if (!still && target != nullptr) std::erase(target->dependents_, Ref<Object>(this));
}

void Object::ClearRelations() {
  Ref<Object> me(this);
  for (auto& r : relations_) {
    if (Object* t = r.target.get()) std::erase(t->dependents_, me);
  }
  relations_.clear();
}

void Object::NotifyDependents(float dx, float dy, float dw, float dh) {
  if (dependents_.empty()) return;
  // Works on a copy: moving a dependent runs hooks and handlers that may add or remove relations
  // and so change dependents_ during the loop.
  auto copy = dependents_;
  bool dead = false;
  for (auto& d : copy) {
    Object* o = d.get();
    if (o == nullptr) {
      dead = true;
      continue;
    }
    if (dw != 0.f || dh != 0.f) o->NotifyTargetSizeChanged(this, dw, dh);
    if (dx != 0.f || dy != 0.f) o->NotifyTargetMoved(this, dx, dy);
  }
  if (dead) std::erase_if(dependents_, [](const Ref<Object>& r) { return !r.alive(); });
}

void Object::NotifyTargetSizeChanged(Object* target, float dw, float dh) {
  // Ends the ping-pong between two objects that relate to each other.
  if (applyingRelations_) return;
  applyingRelations_ = true;
  // Changes are summed and applied once at the end. For a target widened from 100 to 140, dw is
  // 40: Width widens by 40, Right_Right shifts by 40 and Center_Center by 20.
  float nx = x_, ny = y_, nw = width_, nh = height_;
  for (const auto& r : relations_) {
    if (r.target.get() != target) continue;
    switch (r.type) {
      case RelationType::Width: nw += dw; break;
      case RelationType::Height: nh += dh; break;
      case RelationType::Size: nw += dw, nh += dh; break;
      case RelationType::Right_Right: nx += dw; break;
      case RelationType::Center_Center: nx += dw / 2.f; break;
      case RelationType::Bottom_Bottom: ny += dh; break;
      case RelationType::Middle_Middle: ny += dh / 2.f; break;
      case RelationType::Left_Left:
      case RelationType::Top_Top: break;
    }
  }
  SetSize(nw, nh);
  SetPosition(nx, ny);
  applyingRelations_ = false;
}

void Object::NotifyTargetMoved(Object* target, float dx, float dy) {
  if (target == parent_ || applyingRelations_) return;  // children move with their parent anyway
  applyingRelations_ = true;
  float nx = x_, ny = y_;
  bool movedX = false, movedY = false;
  for (const auto& r : relations_) {
    if (r.target.get() != target) continue;
    switch (r.type) {
      case RelationType::Left_Left:
      case RelationType::Right_Right:
      case RelationType::Center_Center:
        // One shift per axis: left-left plus right-right on a target moved by 10 shifts by 10, not
        // 20.
        if (!movedX) nx += dx, movedX = true;
        break;
      case RelationType::Top_Top:
      case RelationType::Bottom_Bottom:
      case RelationType::Middle_Middle:
        if (!movedY) ny += dy, movedY = true;
        break;
      default: break;
    }
  }
  SetPosition(nx, ny);
  applyingRelations_ = false;
}

void Object::Center(bool keep) {
  Object* container = parent_ != nullptr ? static_cast<Object*>(parent_) : stage().root();
  if (container == this) return;
  const Vec2 a = anchorFractions();
  // A 200 wide object in an 800 wide container gets x 300, or 400 when a pivot of 0.5 is the
  // anchor, since x then names the pivot.
  SetPosition(std::round((container->width() - width_) / 2.f + a.x * width_),
              std::round((container->height() - height_) / 2.f + a.y * height_));
  if (keep) {
    AddRelation(container, RelationType::Center_Center);
    AddRelation(container, RelationType::Middle_Middle);
  }
}

void Object::MakeFullScreen() {
  Root* r = stage().root();
  SetSize(r->width(), r->height());
}

// [SECTION] Events

EventListener& Object::On(std::string_view type) {
  if (EventListener* l = FindListener(type)) return *l;
  // Held by pointer, so the returned reference stays valid while the vector grows.
  listeners_.push_back(std::make_unique<EventListener>(this, std::string(type)));
  return *listeners_.back();
}

EventListener* Object::FindListener(std::string_view type) const {
  for (const auto& l : listeners_) {
    if (l->type() == type) return l.get();
  }
  return nullptr;
}

bool Object::DispatchEvent(std::string_view type, std::any data) {
  return EventListener::Dispatch(this, type, std::move(data), nullptr, false);
}

bool Object::BubbleEvent(std::string_view type, std::any data) {
  return EventListener::Dispatch(this, type, std::move(data), nullptr, true);
}

void Object::RemoveEventListeners() {
  // Listeners are emptied, not erased, so references handed out by On stay usable.
  for (auto& l : listeners_) l->Clear();
}

// [SECTION] Frame hook

void Object::SetFrameUpdate(bool on) {
  frameUpdate_ = on;
  if (on) stage().RegisterFrameObject(this);
}

// [SECTION] Dispose

void Object::Dispose() {
  if (disposed_) return;
  // Set first, so a handler that calls Dispose again during the steps below returns at once.
  disposed_ = true;
  Stage& st = stage();
  if (parent_ != nullptr) {
    parent_->DetachChild(this);
  } else if (host_ != nullptr) {
    host_->ReleaseAttached(this);
  }
  DisposeContent();
  ClearRelations();
  // The key identifies the object's tweens in both managers. They are killed before the disposed
  // event goes out and before the stage takes the object back.
  const uint64_t key = Ref<Object>(this).key();
  st.tweens().KillTarget(key);
  // Tweens the game runs on UI objects live in the library's default manager.
  if (tween::Manager* game = tween::Manager::DefaultIfMade()) game->KillTarget(key);
  if (FindListener(Events::Disposed) != nullptr) DispatchEvent(Events::Disposed);
  st.Release(this);
}

}  // namespace ui
