/*
 * Keeps a component's children in drawing order and holds its controllers and transitions.
 * AddChildAt checks a child, takes it from its former place, links it and hands it to
 * InsertSorted, which the reordering calls also use, so the position rules live in one place.
 * Removal goes through DetachChild, with disposal as an optional step after it. Hit testing walks
 * the same vector backwards, so what is drawn last is asked first. Controllers and transitions are
 * owned here; children are plain pointers.
 */
#include "ui/Component.h"

#include <algorithm>
#include <stdexcept>

#include "ui/Stage.h"

namespace ui {

namespace {
std::string Describe(const Object* o) {
  return o == nullptr ? std::string("null") : "'" + o->name() + "' (" + ObjectKindName(o->kind()) + ")";
}
}  // namespace

Component::Component() = default;
Component::~Component() = default;

// Children

Object* Component::AddChild(Object* child) { return AddChildAt(child, numChildren() - (child != nullptr && child->parent() == this ? 1 : 0)); }

Object* Component::AddChildAt(Object* child, int index) {
  auto fail = [this](const std::string& what) {
    throw std::logic_error("ui::Component::AddChildAt on " + Describe(this) + ": " + what);
  };
  // fail throws, so each check can rely on those above it, and nothing has changed yet when one
  // refuses.
  if (child == nullptr) fail("the child is null");
  if (child->refSlot() == 0) fail("the child was not made with ui::Create");
  if (child->isDisposed()) fail("the child " + Describe(child) + " is disposed");
  if (isDisposed()) fail("this component is disposed");
  if (child == this || child->IsAncestorOf(this)) fail("the child " + Describe(child) + " contains this component");
  // For a child already here the limit is one lower, as moving it takes it out first: among 4
  // children it may go to 0..3, while a new child may go to 0..4.
  const int limit = numChildren() - (child->parent() == this ? 1 : 0);
  if (index < 0 || index > limit) fail("index " + std::to_string(index) + " outside 0.." + std::to_string(limit));
  if (child->parent() == this) {
    SetChildIndex(child, index);
    return child;
  }
  // The child must leave its old place first, be that a parent's list or a host that is not its
  // parent.
  if (child->parent() != nullptr) {
    child->parent()->RemoveChild(child);
  } else if (child->host() != nullptr) {
    child->host()->ReleaseAttached(child);
    child->DetachFromHost();
  }
  child->parent_ = this;
  child->host_ = this;
  InsertSorted(child, index);
  if (onStage()) child->SetOnStageRecursive(true);
  OnChildrenChanged();
  return child;
}

// The child must not be in the vector when this is called. With orders 0, 0, 5 the limit is 2, so
// an order 0 child asked for index 3 lands at 2. Another child of order 5 goes last, because
// firstAbove skips equal orders.
void Component::InsertSorted(Object* child, int index) {
  const int order = child->sortingOrder();
  auto firstAbove = std::find_if(children_.begin(), children_.end(),
                                 [order](const Object* c) { return c->sortingOrder() > order; });
  if (order == 0) {
    const int limit = static_cast<int>(firstAbove - children_.begin());
    children_.insert(children_.begin() + std::min(index, limit), child);
  } else {
    children_.insert(firstAbove, child);
  }
}

void Component::ReorderChild(Object* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  // Goes by the child's present sorting order; a child of order 0 ends up last among those of
  // order 0.
  InsertSorted(child, numChildren());
}

void Component::DetachChild(Object* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  child->DetachFromHost();
  OnChildrenChanged();
}

Object* Component::RemoveChild(Object* child, bool dispose) {
  if (child == nullptr || child->parent() != this) return nullptr;
  return RemoveChildAt(GetChildIndex(child), dispose);
}

Object* Component::RemoveChildAt(int index, bool dispose) {
  if (index < 0 || index >= numChildren()) {
    throw std::out_of_range("ui::Component::RemoveChildAt on " + Describe(this) + ": index " +
                            std::to_string(index) + " outside 0.." + std::to_string(numChildren() - 1));
  }
  Object* child = children_[static_cast<size_t>(index)];
  DetachChild(child);
  if (dispose) child->Dispose();
  return child;
}

void Component::RemoveChildren(int begin, int end, bool dispose) {
  if (end < 0 || end > numChildren()) end = numChildren();
  // Each removal shifts the rest down, so index begin is removed repeatedly: begin 1 and end 3
  // take the original children 1 and 2. The second test stops the loop if the list shrinks further
  // meanwhile.
  for (int i = begin; i < end && begin < numChildren(); ++i) RemoveChildAt(begin, dispose);
}

Object* Component::GetChild(std::string_view name) const {
  for (Object* c : children_) {
    if (c->name() == name) return c;
  }
  return nullptr;
}

Object* Component::GetChildAt(int index) const {
  if (index < 0 || index >= numChildren()) {
    throw std::out_of_range("ui::Component::GetChildAt on " + Describe(this) + ": index " + std::to_string(index) +
                            " outside 0.." + std::to_string(numChildren() - 1));
  }
  return children_[static_cast<size_t>(index)];
}

Object* Component::GetChildByPath(std::string_view path) const {
  const Component* comp = this;
  Object* found = nullptr;
  size_t start = 0;
  while (true) {
    if (comp == nullptr) return nullptr;
    const size_t dot = path.find('.', start);
    std::string_view part = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    found = comp->GetChild(part);
    if (found == nullptr || dot == std::string_view::npos) return found;
    // A step that is not a component gives null, which ends the search in the next round. For
    // panel.ok the first round finds panel, start becomes 6, and the second looks up ok.
    comp = dynamic_cast<const Component*>(found);
    start = dot + 1;
  }
}

int Component::GetChildIndex(const Object* child) const {
  auto it = std::find(children_.begin(), children_.end(), child);
  return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

void Component::SetChildIndex(Object* child, int index) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) {
    throw std::logic_error("ui::Component::SetChildIndex on " + Describe(this) + ": " + Describe(child) +
                           " is not a child here");
  }
  children_.erase(it);
  // An index out of range is clamped, not refused. The count is taken after the erase, so 4
  // children allow 0..3.
  index = std::clamp(index, 0, numChildren());
  InsertSorted(child, index);
  OnChildrenChanged();
}

// With A, B, C of order 0 and D of order 5, bringing A up asks for index 3; InsertSorted caps it
// at 2, giving B, C, A, D.
void Component::BringToTop(Object* child) { SetChildIndex(child, numChildren() - 1); }

// Controllers

Controller* Component::AddController(std::string name, std::vector<std::string> pages) {
  // The unique_ptr keeps the returned pointer valid when the vector grows. Names are not compared,
  // so with duplicates GetController finds the one added first.
  controllers_.push_back(std::make_unique<Controller>(this, std::move(name), std::move(pages)));
  return controllers_.back().get();
}

Controller* Component::GetController(std::string_view name) const {
  for (const auto& c : controllers_) {
    if (c->name() == name) return c.get();
  }
  return nullptr;
}

Controller* Component::GetControllerAt(int index) const {
  if (index < 0 || index >= controllerCount()) {
    throw std::out_of_range("ui::Component::GetControllerAt on " + Describe(this) + ": index " + std::to_string(index));
  }
  return controllers_[static_cast<size_t>(index)].get();
}

// Transitions

Transition* Component::AddTransition(std::string name) {
  transitions_.push_back(std::make_unique<Transition>(this, std::move(name)));
  return transitions_.back().get();
}

Transition* Component::GetTransition(std::string_view name) const {
  for (const auto& t : transitions_) {
    if (t->name() == name) return t.get();
  }
  return nullptr;
}

Transition* Component::GetTransitionAt(int index) const {
  if (index < 0 || index >= transitionCount()) {
    throw std::out_of_range("ui::Component::GetTransitionAt on " + Describe(this) + ": index " + std::to_string(index));
  }
  return transitions_[static_cast<size_t>(index)].get();
}

// Hit testing: children from the top of the drawing order down.

Object* Component::HitTest(Vec2 local) {
  const bool inside = HitTestLocal(local);
  // Without clipping, a child that reaches outside the rectangle can still be hit.
  if (clipChildren_ && !inside) return nullptr;
  for (auto i = children_.size(); i-- > 0;) {
    Object* child = children_[i];
    if (child->isDisposed() || !child->touchable() || !child->internalVisible()) continue;
    if (Object* hit = child->HitTest(child->ParentToLocal(local))) return hit;
  }
  return opaque_ && inside ? this : nullptr;
}

// Lifetime

void Component::DisposeContent() {
  for (auto& t : transitions_) t->Stop(false, false);
  // Walks a copy, as a child leaving children_ during its disposal would invalidate the loop.
  auto copy = children_;
  for (Object* c : copy) c->Dispose();
}

void Component::ForEachAttached(const std::function<void(Object*)>& fn) {
  // fn may change the child list: it is still called for each child present at the start, even one
  // removed meanwhile.
  auto copy = children_;
  for (Object* c : copy) fn(c);
}

}  // namespace ui
