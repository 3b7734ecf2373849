/*
 * Lets a touch drag an object inside its parent, then tweens it to a side edge and stores where it
 * came to rest. Drag wires the handlers, and Attach moves the object under the root as soon as it
 * has a parent. Touch begin records the starting points, moves are measured from them, and touch
 * end starts the snap, whose completion saves. The handlers share _touchId, which is -1 between
 * drags. The initial place is stored in global coordinates, the resting place in parent
 * coordinates.
 */
#include "framework/ScreenDragTools.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "framework/LanguageMgr.h"
#include "ui/Stage.h"
#include "ui/Tweens.h"

std::shared_ptr<ScreenDragTools> ScreenDragTools::Builder::Drag(ui::Object* obj, ui::Component* root,
                                                                std::function<void()> onUpdateParent) {
  if (obj == nullptr) throw std::logic_error("ScreenDragTools::Drag: no object to drag (a missing UI child?)");
  auto tool = std::make_shared<ScreenDragTools>();
  tool->_obj = obj;
  tool->_root = root != nullptr ? root : ui::Stage::Current().root();
  tool->_key = key_;
  tool->_onUpdateParent = std::move(onUpdateParent);
  obj->SetTouchable(true);
  obj->On(ui::Events::TouchBegin).Add([tool](ui::EventContext& ctx) { tool->OnTouchBegin(ctx); });
  obj->On(ui::Events::TouchMove).Add([tool](ui::EventContext& ctx) { tool->OnTouchMove(ctx); });
  obj->On(ui::Events::TouchEnd).Add([tool](ui::EventContext& ctx) { tool->OnTouchEnd(ctx); });
  if (obj->parent() != nullptr) {
    tool->Attach();
  } else {
    // The touch handlers already hold the tool strongly, so a weak pointer is enough here. Attach
    // has to wait for a parent because it converts the object's position through it.
    std::weak_ptr<ScreenDragTools> weak = tool;
    tool->_addedListener = obj->On(ui::Events::AddedToStage).Add([weak] {
      if (auto t = weak.lock()) t->Attach();
    });
  }
  return tool;
}

bool ScreenDragTools::HasKey() const {
  // A key made only of blanks counts as no key, just like an empty one. The unsigned char
  // parameter matters: std::isspace is undefined for negative char values.
  return std::any_of(_key.begin(), _key.end(), [](unsigned char c) { return !std::isspace(c); });
}

void ScreenDragTools::Attach() {
  ui::Object* obj = _obj.get();
  ui::Component* root = _root.get();
  if (obj == nullptr || root == nullptr) return;
  // The listener goes first, so that a later addition to the stage, the AddChild below included,
  // cannot run Attach a second time.
  if (_addedListener != 0) {
    obj->On(ui::Events::AddedToStage).Remove(_addedListener);
    _addedListener = 0;
  }
  // Must be read before the reparenting, while parent() is still the old parent that x and y refer
  // to.
  ui::Vec2 global = obj->parent() != nullptr ? obj->parent()->LocalToGlobal({obj->x(), obj->y()}) : ui::Vec2{};
  obj->SetPivot(0.f, 0.f, true);
  if (obj->parent() != root) root->AddChild(obj);
  ui::Vec2 local = root->GlobalToLocal(global);
  obj->SetXY(local.x, local.y);
  if (auto* com = obj->As<ui::Component>()) Orvane::LanguageMgr::AddObserver(com);
  if (_onUpdateParent) _onUpdateParent();
  if (!HasKey()) return;
  engine::Preferences& prefs = engine::Engine::Current().Prefs();
  prefs.SetFloat("ScreenDrag_ini_x" + _key, global.x);
  prefs.SetFloat("ScreenDrag_ini_y" + _key, global.y);
  prefs.Save();
  float x = prefs.GetFloat("ScreenDrag_x" + _key, 0.f);
  float y = prefs.GetFloat("ScreenDrag_y" + _key, 0.f);
  // Zero is the default for a missing entry, so a pair of zeros means nothing was stored. A stored
  // x of 10 with y 0 is still restored.
  if (x != 0.f || y != 0.f) MoveInside(x, y);
}

void ScreenDragTools::MoveInside(float x, float y) {
  ui::Object* obj = _obj.get();
  if (obj == nullptr || obj->parent() == nullptr) return;
  ui::Component* parent = obj->parent();
  // The floor of 0 keeps std::clamp's bounds in order when the object is larger than its parent.
  // With a parent 720 wide and an object 100 wide, maxX is 620, so x = 700 becomes 620.
  float maxX = std::max(0.f, parent->width() - obj->width());
  float maxY = std::max(0.f, parent->height() - obj->height());
  obj->SetXY(std::clamp(x, 0.f, maxX), std::clamp(y, 0.f, maxY));
}

void ScreenDragTools::ResetPosition() {
  ui::Object* obj = _obj.get();
  if (obj == nullptr || obj->parent() == nullptr || !HasKey()) return;
  engine::Preferences& prefs = engine::Engine::Current().Prefs();
  ui::Vec2 global{prefs.GetFloat("ScreenDrag_ini_x" + _key, obj->x()), prefs.GetFloat("ScreenDrag_ini_y" + _key, obj->y())};
  ui::Vec2 local = obj->parent()->GlobalToLocal(global);
  MoveInside(local.x, local.y);
}

void ScreenDragTools::OnTouchBegin(ui::EventContext& ctx) {
  ui::Object* obj = _obj.get();
  if (obj == nullptr || obj->parent() == nullptr || ctx.inputEvent == nullptr) return;
  // A snap still running would go on moving the object against the finger.
  if (_snap.IsActive()) _snap.Kill();
  _touchId = ctx.inputEvent->touchId;
  _touchStart = obj->parent()->GlobalToLocal({ctx.inputEvent->x, ctx.inputEvent->y});
  _objStart = {obj->x(), obj->y()};
  ctx.CaptureTouch();
}

void ScreenDragTools::OnTouchMove(ui::EventContext& ctx) {
  ui::Object* obj = _obj.get();
  if (obj == nullptr || obj->parent() == nullptr || ctx.inputEvent == nullptr) return;
  if (_touchId < 0 || ctx.inputEvent->touchId != _touchId) return;
  ui::Vec2 at = obj->parent()->GlobalToLocal({ctx.inputEvent->x, ctx.inputEvent->y});
  // Measured from the start of the drag, so clamped moves leave no drift. An object at 100 touched
  // at 130 goes to 150 when the finger reaches 180.
  MoveInside(_objStart.x + at.x - _touchStart.x, _objStart.y + at.y - _touchStart.y);
}

void ScreenDragTools::OnTouchEnd(ui::EventContext& ctx) {
  ui::Object* obj = _obj.get();
  if (obj == nullptr || obj->parent() == nullptr || ctx.inputEvent == nullptr) return;
  if (_touchId < 0 || ctx.inputEvent->touchId != _touchId) return;
  ui::Component* parent = obj->parent();
  parent->SetChildIndex(obj, parent->numChildren() - 1);
  ctx.StopPropagation();
  _touchId = -1;
  float centre = obj->x() + obj->width() / 2.f;
  // In a parent 720 wide, an object 100 wide comes to rest at 10 or 610; a centre exactly in the
  // middle goes left.
  float x = centre <= parent->width() / 2.f ? kSideOffset : parent->width() - obj->width() - kSideOffset;
  // The tool holds _snap, so a strong pointer in the tween's callback could tie the two together.
  std::weak_ptr<ScreenDragTools> weak = weak_from_this();
  _snap = ui::Stage::Current().tweens().Move(obj, x, obj->y(), 0.5f).SetEase(tween::Ease::OutQuart).OnComplete([weak] {
    if (auto tool = weak.lock()) tool->SavePosition();
  });
}

void ScreenDragTools::SavePosition() {
  ui::Object* obj = _obj.get();
  if (obj == nullptr || !HasKey()) return;
  engine::Preferences& prefs = engine::Engine::Current().Prefs();
  prefs.SetFloat("ScreenDrag_x" + _key, obj->x());
  prefs.SetFloat("ScreenDrag_y" + _key, obj->y());
  prefs.Save();
}
