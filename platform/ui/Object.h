#pragma once

// The base of every UI object.
//
// Index
// [SECTION] Identity and type tests
// [SECTION] Transform properties
// [SECTION] Display properties
// [SECTION] Hierarchy
// [SECTION] Coordinates
// [SECTION] Relations and centring
// [SECTION] Events
// [SECTION] Frame hook
// [SECTION] Dispose

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tween/Tween.h"
#include "ui/Event.h"
#include "ui/Ref.h"
#include "ui/Types.h"

namespace ui {

class Component;
class Controller;
class Group;
class Stage;
class TreeNode;
struct PackageItem;

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // [SECTION] Identity and type tests
  virtual ObjectKind kind() const { return ObjectKind::Object; }
  // The object as T (or a class derived from T), else nullptr.
  template <class T>
  T* As() {
    return dynamic_cast<T*>(this);
  }
  template <class T>
  const T* As() const {
    return dynamic_cast<const T*>(this);
  }
  template <class T>
  bool Is() const {
    return dynamic_cast<const T*>(this) != nullptr;
  }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The name the object's node has in a scene view (set alongside the name by callers).
  const std::string& displayName() const { return displayName_; }
  void SetDisplayName(std::string n) { displayName_ = std::move(n); }
  // The package address this object was created from ("" when built in code).
  const std::string& resourceURL() const { return resourceURL_; }
  const PackageItem* packageItem() const { return packageItem_; }

  std::any& data() { return data_; }
  void SetData(std::any d) { data_ = std::move(d); }

  // [SECTION] Transform properties
  float x() const { return x_; }
  float y() const { return y_; }
  float z() const { return z_; }
  Vec2 xy() const { return {x_, y_}; }
  void SetX(float v) { SetPosition(v, y_); }
  void SetY(float v) { SetPosition(x_, v); }
  void SetZ(float v) { z_ = v; }
  void SetXY(float x, float y) { SetPosition(x, y); }
  void SetPosition(float x, float y);

  float width() const { return width_; }
  float height() const { return height_; }
  Vec2 size() const { return {width_, height_}; }
  void SetWidth(float w) { SetSize(w, height_); }
  void SetHeight(float h) { SetSize(width_, h); }
  // Negative sizes are taken as 0.
  void SetSize(float w, float h);
  // Size before the authored package size was changed by code.
  Vec2 initSize() const { return initSize_; }

  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void SetScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
  void SetScaleX(float v) { scaleX_ = v; }
  void SetScaleY(float v) { scaleY_ = v; }
  float skewX() const { return skewX_; }
  float skewY() const { return skewY_; }
  void SetSkew(float kx, float ky) { skewX_ = kx, skewY_ = ky; }
  // Degrees, clockwise (y points down).
  float rotation() const { return rotation_; }
  void SetRotation(float deg) { rotation_ = deg; }

  // Pivot as fractions of the size. As an anchor, (x, y) is where the pivot sits in the
  // parent; otherwise (x, y) is the top-left corner and the pivot is only the centre of
  // scale, skew and rotation.
  float pivotX() const { return pivotX_; }
  float pivotY() const { return pivotY_; }
  bool pivotAsAnchor() const { return pivotAsAnchor_; }
  void SetPivot(float px, float py, bool asAnchor = false);

  // [SECTION] Display properties
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  bool visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  // Visible, shown on the parent's controller page and in a visible group.
  bool internalVisible() const;
  // internalVisible here and on every ancestor.
  bool visibleInTree() const;
  bool touchable() const { return touchable_; }
  virtual void SetTouchable(bool v) { touchable_ = v; }
  bool grayed() const { return grayed_; }
  virtual void SetGrayed(bool v) { grayed_ = v; }
  bool focusable() const { return focusable_; }
  void SetFocusable(bool v) { focusable_ = v; }
  int sortingOrder() const { return sortingOrder_; }
  // Children with a higher order are drawn later (on top); equal orders keep child order.
  void SetSortingOrder(int order);
  bool batchChildren() const { return batchChildren_; }
  void SetBatchChildren(bool v) { batchChildren_ = v; }

  // Kind-dependent text, icon address and generic text colour; objects without them
  // ignore the setter and return "".
  virtual std::string text() const { return {}; }
  virtual void SetText(std::string_view) {}
  virtual std::string icon() const { return {}; }
  virtual void SetIcon(std::string_view) {}

  // The group this object belongs to (a sibling Group), or nullptr.
  Group* group() const;
  void SetGroup(Group* g);

  // Page-bound visibility: shown only while the parent's controller `controller` is on
  // one of `pages`. An empty controller name removes the binding.
  void SetDisplayPages(std::string controller, std::vector<std::string> pages);
  const std::string& displayController() const { return displayController_; }
  const std::vector<std::string>& displayPages() const { return displayPages_; }

  // The tree node this object renders when it is an item of a Tree, else nullptr.
  TreeNode* treeNode() const { return treeNode_; }
  void SetTreeNode(TreeNode* n) { treeNode_ = n; }

  // [SECTION] Hierarchy
  Component* parent() const { return parent_; }
  // The object this one is attached to: the parent, or the loader showing it.
  Object* host() const { return host_; }
  // The topmost ancestor (through loaders as well).
  Object* topmost();
  bool onStage() const { return onStage_; }
  bool IsAncestorOf(const Object* obj) const;
  void RemoveFromParent();

  // [SECTION] Coordinates
  // Point of this object's local space (origin at the top-left, unscaled) in the parent.
  Vec2 LocalToParent(Vec2 p) const;
  Vec2 ParentToLocal(Vec2 p) const;
  // Global means the stage root's space, or the topmost ancestor's when off stage.
  Vec2 LocalToGlobal(Vec2 p) const;
  Vec2 GlobalToLocal(Vec2 p) const;
  // A point of this object's space in `target`'s space (nullptr: global).
  Vec2 TransformPoint(Vec2 p, const Object* target) const;
  Rect TransformRect(const Rect& r, const Object* target) const;
  // Pivot fractions when the pivot is an anchor, else 0 (handy for edge arithmetic).
  Vec2 anchorFractions() const;
  bool HitTestLocal(Vec2 local) const;

  // [SECTION] Relations and centring
  void AddRelation(Object* target, RelationType type);
  void RemoveRelation(Object* target, RelationType type);
  void ClearRelations();
  size_t relationCount() const { return relations_.size(); }
  // Centres the object in its parent (or the root when it has none); with `keep`, adds
  // centre relations so it stays centred when the parent resizes.
  void Center(bool keep = false);
  // The root's size.
  void MakeFullScreen();

  // [SECTION] Events
  EventListener& On(std::string_view type);
  EventListener* FindListener(std::string_view type) const;
  EventListener& onClick() { return On(Events::Click); }
  EventListener& onTouchBegin() { return On(Events::TouchBegin); }
  EventListener& onTouchMove() { return On(Events::TouchMove); }
  EventListener& onTouchEnd() { return On(Events::TouchEnd); }
  EventListener& onRollOver() { return On(Events::RollOver); }
  EventListener& onRollOut() { return On(Events::RollOut); }
  EventListener& onAddedToStage() { return On(Events::AddedToStage); }
  EventListener& onRemovedFromStage() { return On(Events::RemovedFromStage); }
  EventListener& onDisposed() { return On(Events::Disposed); }
  EventListener& onPositionChanged() { return On(Events::PositionChanged); }
  EventListener& onSizeChanged() { return On(Events::SizeChanged); }
  // This object's listeners only. Returns whether the default was prevented.
  bool DispatchEvent(std::string_view type, std::any data = {});
  // From this object to the root.
  bool BubbleEvent(std::string_view type, std::any data = {});
  void RemoveEventListeners();

  // Toolkit tweens of this object (see Tweens), from the current value.
  tween::Tween TweenFade(float alpha, float duration);
  tween::Tween TweenScale(float scaleX, float scaleY, float duration);
  tween::Tween TweenMove(float x, float y, float duration);
  tween::Tween TweenResize(float width, float height, float duration);

  // [SECTION] Frame hook
  // Called every frame while the object is on stage and the hook is enabled. Objects
  // made from a package through an extension class have it enabled.
  virtual void OnUpdate(float dt) { (void)dt; }
  void SetFrameUpdate(bool on);
  bool frameUpdate() const { return frameUpdate_; }

  // [SECTION] Dispose
  // Detaches at once (removed-from-stage events), disposes the children, fires the
  // disposed event, kills the object's tweens; handles go dead when it returns and the
  // memory is freed at the end of the frame. A second call does nothing.
  void Dispose();
  bool isDisposed() const { return disposed_; }

  // Handle support (see Ref).
  uint32_t refSlot() const { return slot_; }
  uint32_t refGeneration() const { return generation_; }
  Ref<Object> ref() { return Ref<Object>(this); }

  // Hit test in this object's local space: the deepest object under the point, or
  // nullptr. Invisible, untouchable and disposed objects take nothing.
  virtual Object* HitTest(Vec2 local);

 protected:
  virtual void OnSizeChanged() {}
  virtual void OnPositionChanged() {}
  // Disposes what the object owns (children, loaded content, pooled items).
  virtual void DisposeContent() {}
  // Visits what is attached below this object (children, loaded content).
  virtual void ForEachAttached(const std::function<void(Object*)>& fn) { (void)fn; }
  // Internal per-frame work of a kind (movie clips); runs before OnUpdate.
  virtual void AdvanceFrame(float dt) { (void)dt; }
  virtual bool needsFrameAdvance() const { return false; }
  // Built-in reactions of a kind, run by the stage before the user's handlers: a click
  // (on every object from the click target to the root) and the touch phases of the
  // objects a touch began on.
  virtual void OnClickDefault(const InputEvent& ev) { (void)ev; }
  enum class TouchPhase { Begin, Move, End };
  virtual void OnTouchDefault(TouchPhase phase, const InputEvent& ev) { (void)phase, (void)ev; }
  // Called when an attached object that is not a child (a loader's content) is disposed.
  virtual void ReleaseAttached(Object* obj) { (void)obj; }
  Stage& stage() const;

  // Attach / detach below another object without the hierarchy API (a loader's content).
  void AttachTo(Object* host);
  void DetachFromHost();
  void SetOnStageRecursive(bool on);

 private:
  friend class Component;
  friend class Stage;
  friend class Package;
  friend class PackageBuilder;
  friend class Loader;
  struct RelationItem {
    Ref<Object> target;
    RelationType type;
  };
  void NotifyTargetSizeChanged(Object* target, float dw, float dh);
  void NotifyTargetMoved(Object* target, float dx, float dy);
  void NotifyDependents(float dx, float dy, float dw, float dh);
  void Matrix(float m[4]) const;

  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  std::string name_;
  std::string displayName_;
  std::string resourceURL_;
  const PackageItem* packageItem_ = nullptr;
  std::any data_;

  float x_ = 0.f, y_ = 0.f, z_ = 0.f;
  float width_ = 0.f, height_ = 0.f;
  Vec2 initSize_;
  float scaleX_ = 1.f, scaleY_ = 1.f;
  float skewX_ = 0.f, skewY_ = 0.f;
  float rotation_ = 0.f;
  float pivotX_ = 0.f, pivotY_ = 0.f;
  bool pivotAsAnchor_ = false;

  float alpha_ = 1.f;
  bool visible_ = true;
  bool touchable_ = true;
  bool grayed_ = false;
  bool focusable_ = false;
  int sortingOrder_ = 0;
  bool batchChildren_ = false;
  std::string displayController_;
  std::vector<std::string> displayPages_;
  Ref<Object> group_;
  TreeNode* treeNode_ = nullptr;

  Component* parent_ = nullptr;
  Object* host_ = nullptr;
  bool onStage_ = false;

  std::vector<RelationItem> relations_;
  std::vector<Ref<Object>> dependents_;
  bool applyingRelations_ = false;

  std::vector<std::unique_ptr<EventListener>> listeners_;
  bool frameUpdate_ = false;
  bool inFrameList_ = false;
  bool disposed_ = false;

 protected:
  void SetResource(std::string url, const PackageItem* item) {
    resourceURL_ = std::move(url);
    packageItem_ = item;
  }
  void SetInitSize(Vec2 s) { initSize_ = s; }
};

}  // namespace ui
