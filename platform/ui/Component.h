#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Controller.h"
#include "ui/Object.h"
#include "ui/Transition.h"

namespace ui {

// An object with children, controllers and transitions. Children are kept in drawing
// order: ascending sorting order, and child order among equal orders.
class Component : public Object {
 public:
  Component();
  ~Component() override;
  ObjectKind kind() const override { return ObjectKind::Component; }

  // Children. Adding a child that has another parent moves it here. Errors of the
  // caller (a null, disposed or ancestor child, an index out of range) throw
  // std::logic_error.
  Object* AddChild(Object* child);
  // A child with a sorting order above 0 goes to its order's place whatever the index;
  // other children go no further than before the first ordered child.
  Object* AddChildAt(Object* child, int index);
  // Returns the child (nullptr when it was disposed or is not a child here).
  Object* RemoveChild(Object* child, bool dispose = false);
  Object* RemoveChildAt(int index, bool dispose = false);
  // Children [begin, end); end -1 means to the last child.
  void RemoveChildren(int begin = 0, int end = -1, bool dispose = false);
  // First child of that name, or nullptr.
  Object* GetChild(std::string_view name) const;
  template <class T>
  T* GetChild(std::string_view name) const {
    Object* o = GetChild(name);
    return o != nullptr ? dynamic_cast<T*>(o) : nullptr;
  }
  Object* GetChildAt(int index) const;  // out of range throws std::out_of_range
  // Names separated by "."; each step but the last must be a component.
  Object* GetChildByPath(std::string_view path) const;
  int GetChildIndex(const Object* child) const;  // -1 when not a child
  void SetChildIndex(Object* child, int index);
  // Draw the child last among the children of its sorting order.
  void BringToTop(Object* child);
  int numChildren() const { return static_cast<int>(children_.size()); }
  const std::vector<Object*>& children() const { return children_; }

  // Controllers.
  Controller* AddController(std::string name, std::vector<std::string> pages);
  Controller* GetController(std::string_view name) const;
  Controller* GetControllerAt(int index) const;  // out of range throws std::out_of_range
  int controllerCount() const { return static_cast<int>(controllers_.size()); }

  // Transitions.
  Transition* AddTransition(std::string name);
  Transition* GetTransition(std::string_view name) const;
  Transition* GetTransitionAt(int index) const;
  int transitionCount() const { return static_cast<int>(transitions_.size()); }

  // An opaque component takes a touch anywhere on its area; one that is not takes a
  // touch only where one of its children does (touches pass through its empty parts).
  bool opaque() const { return opaque_; }
  void SetOpaque(bool v) { opaque_ = v; }
  // Children are cut to the component's rectangle for hit testing.
  bool clipChildren() const { return clipChildren_; }
  void SetClipChildren(bool v) { clipChildren_ = v; }

  // The offset of the children's space (a scrolled list moves its items).
  virtual Vec2 childOffset() const { return {}; }

  // Construct hook: runs once when the component was made from a package, after its
  // children, controllers and transitions exist.
  virtual void OnConstruct() {}

  Object* HitTest(Vec2 local) override;

 protected:
  void DisposeContent() override;
  void ForEachAttached(const std::function<void(Object*)>& fn) override;
  virtual void OnChildrenChanged() {}

 private:
  friend class Object;
  friend class PackageBuilder;
  void InsertSorted(Object* child, int index);
  void DetachChild(Object* child);
  void ReorderChild(Object* child);

  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Controller>> controllers_;
  std::vector<std::unique_ptr<Transition>> transitions_;
  bool opaque_ = true;
  bool clipChildren_ = false;
};

}  // namespace ui
