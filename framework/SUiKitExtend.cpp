/*
 * Computes where an object's edges and centre lie from its position, pivot and scaled size, and
 * moves objects by solving the same formulas for the position. The Get functions read an edge, the
 * GetTo functions give the position that puts it at a value, and the SetTo functions move the
 * object there. Separate helpers switch controller pages, create children and limit how often a
 * button reacts, the last with click times kept in one map for all throttled buttons.
 */
#include "framework/SUiKitExtend.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace Orvane {

namespace {
float W(const ui::Object* n) { return n->width() * n->scaleX(); }
float H(const ui::Object* n) { return n->height() * n->scaleY(); }
float Ax(const ui::Object* n) { return n->anchorFractions().x; }
float Ay(const ui::Object* n) { return n->anchorFractions().y; }
float UnscaledNow() { return engine::Engine::HasCurrent() ? engine::Engine::Current().GetTime().unscaledTime() : 0.f; }
}  // namespace

// [SECTION] Edges and centres

float SUiKitExtend::GetCenterX(const ui::Object* n) { return n->x() + (0.5f - Ax(n)) * W(n); }
float SUiKitExtend::GetCenterY(const ui::Object* n) { return n->y() + (0.5f - Ay(n)) * H(n); }
ui::Vec2 SUiKitExtend::GetLocalCenterXY(const ui::Object* t) { return {GetCenterX(t), GetCenterY(t)}; }
// With x 100, width 50, scale 2 and pivot fraction 0.25, the scaled width is 100: the left edge is
// 75, the right edge 175 and the centre 125.
float SUiKitExtend::GetLeftX(const ui::Object* n) { return n->x() - Ax(n) * W(n); }
float SUiKitExtend::GetRightX(const ui::Object* n) { return n->x() + (1.f - Ax(n)) * W(n); }
float SUiKitExtend::GetTopY(const ui::Object* n) { return n->y() - Ay(n) * H(n); }
float SUiKitExtend::GetBottomY(const ui::Object* n) { return n->y() + (1.f - Ay(n)) * H(n); }
float SUiKitExtend::GetToCenterX(const ui::Object* n, float tx) { return tx - (0.5f - Ax(n)) * W(n); }
float SUiKitExtend::GetToCenterY(const ui::Object* n, float ty) { return ty - (0.5f - Ay(n)) * H(n); }
// The reverse of GetRightX: for a right edge at 300 with scaled width 100 and pivot fraction 0.25,
// the position is 300 - 75 = 225.
float SUiKitExtend::GetToRightX(const ui::Object* n, float tx) { return tx - (1.f - Ax(n)) * W(n); }
float SUiKitExtend::GetToBottomY(const ui::Object* n, float ty) { return ty - (1.f - Ay(n)) * H(n); }
float SUiKitExtend::GetFromRightX(const ui::Object* n, float tx) { return tx + (1.f - Ax(n)) * W(n); }
float SUiKitExtend::GetFromBottomY(const ui::Object* n, float ty) { return ty + (1.f - Ay(n)) * H(n); }

// [SECTION] Moving by edges

void SUiKitExtend::SetLocalCenterXY(ui::Object* n, ui::Vec2 p) { SetToCenter(n, p.x, p.y); }

void SUiKitExtend::SetToCenter(ui::Object* n, float tx, float ty) {
  n->SetXY(GetToCenterX(n, tx), GetToCenterY(n, ty));
}

void SUiKitExtend::SetToCenter(ui::Object* n, const ui::Object* target) {
  const float dx = GetCenterX(target) - GetCenterX(n);
  const float dy = GetCenterY(target) - GetCenterY(n);
  n->SetXY(n->x() + dx, n->y() + dy);
}

void SUiKitExtend::SetToCenterTop(ui::Object* n, float tx, float ty) {
  n->SetXY(GetToCenterX(n, tx), ty + Ay(n) * H(n));
}
void SUiKitExtend::SetToCenterBottom(ui::Object* n, float tx, float ty) {
  n->SetXY(GetToCenterX(n, tx), GetToBottomY(n, ty));
}
void SUiKitExtend::SetToLeftTop(ui::Object* n, float tx, float ty) { n->SetXY(tx + Ax(n) * W(n), ty + Ay(n) * H(n)); }
void SUiKitExtend::SetToLeftBottom(ui::Object* n, float tx, float ty) {
  n->SetXY(tx + Ax(n) * W(n), GetToBottomY(n, ty));
}
void SUiKitExtend::SetToLeft(ui::Object* n, float tx) { n->SetX(tx + Ax(n) * W(n)); }
void SUiKitExtend::SetToRight(ui::Object* n, float tx) { n->SetX(GetToRightX(n, tx)); }

// [SECTION] Coordinates

ui::Vec2 SUiKitExtend::ConvertToTargetXY(const ui::Object* self, const ui::Object* target, float pivotX, float pivotY) {
  // Local space starts at the top-left corner whatever the pivot, so the fractions of the
  // box are the local point itself.
  const ui::Vec2 local{pivotX * self->width(), pivotY * self->height()};
  // For a box of 200 by 100, the fractions (0.5, 0.5) give the local point (100, 50); the scale is
  // left out because the point is in the object's own space.
  return self->TransformPoint(local, target);
}

// [SECTION] Controllers

ui::Component* SUiKitExtend::ApplyControllerPage(ui::Component* target, std::string_view controllerName,
                                                 std::string_view pageName) {
  if (target == nullptr) return nullptr;
  // A controller that is not found changes nothing, and the target is still returned so that calls
  // can be chained.
  if (ui::Controller* c = target->GetController(controllerName)) c->SetSelectedPage(pageName);
  return target;
}

bool SUiKitExtend::IsControllerPage(const ui::Component* target, std::string_view controllerName,
                                    std::string_view pageName) {
  if (target == nullptr) return false;
  const ui::Controller* c = target->GetController(controllerName);
  if (c == nullptr) return false;
  const std::string* page = c->selectedPage();
  // A controller with no selected page is compared as an empty name.
  return (page == nullptr ? std::string_view{} : std::string_view(*page)) == pageName;
}

// [SECTION] Children from package addresses

ui::Object* SUiKitExtend::AddChildWithURL(ui::Component* target, std::string_view url,
                                          const ui::Package::Factory& userClass) {
  ui::Object* obj =
      userClass ? ui::Package::CreateObjectFromURL(url, userClass) : ui::Package::CreateObjectFromURL(url);
  target->AddChild(obj);
  return obj;
}

// [SECTION] Buttons

ui::Object* SUiKitExtend::AddButtonClick(ui::Object* btn, std::function<void()> callback, float clickInterval) {
  if (btn == nullptr) {
    engine::Log::Error("SUiKitExtend:AddButtonClick Error");
    return nullptr;
  }
  if (clickInterval <= 0.f) {
    btn->onClick().Add(ui::EventListener::Callback(std::move(callback)));
    return btn;
  }
  const uint64_t key = btn->ref().key();
  (*_btnLastClickTime)[key] = 0.f;
  btn->onClick().Add(ui::EventListener::Callback([key, clickInterval, callback = std::move(callback)] {
    auto it = _btnLastClickTime->find(key);
    const float last = it == _btnLastClickTime->end() ? 0.f : it->second;
    const float now = UnscaledNow();
    // With an interval of 0.5 and a click taken at 10.0, one at 10.3 is refused and does not move
    // the stored time, so one at 10.6 is taken.
    if (now - last < clickInterval) return;
    (*_btnLastClickTime)[key] = now;
    // Runs after the time is stored: a callback that takes the button off the stage erases the
    // entry, and a later store would bring it back.
    if (callback) callback();
  }));
  // Drops the entry so that the map does not keep buttons that are gone; after a return to the
  // stage the last click counts as 0.
  btn->onRemovedFromStage().Add(ui::EventListener::Callback([key] { _btnLastClickTime->erase(key); }));
  return btn;
}

}  // namespace Orvane
