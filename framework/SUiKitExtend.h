#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>

#include "framework/Session.h"
#include "ui/Component.h"
#include "ui/Package.h"
#include "ui/Widgets.h"

namespace Orvane {

// Helpers over UI objects: edges and centres, moving by edges, coordinate conversion,
// controller pages, children made from package addresses and throttled buttons.
//
// Edge arithmetic uses ax, ay = the pivot fractions when the pivot is an anchor (else 0)
// and w, h = the size times the scale, with (x, y) the position in the parent.
class SUiKitExtend {
 public:
  // [SECTION] Edges and centres
  static float GetCenterX(const ui::Object* node);
  static float GetCenterY(const ui::Object* node);
  static ui::Vec2 GetLocalCenterXY(const ui::Object* target);
  static float GetLeftX(const ui::Object* node);
  static float GetRightX(const ui::Object* node);
  static float GetTopY(const ui::Object* node);
  static float GetBottomY(const ui::Object* node);
  // The position that puts the centre (right edge, bottom edge) at the given value.
  static float GetToCenterX(const ui::Object* node, float tx);
  static float GetToCenterY(const ui::Object* node, float ty);
  static float GetToRightX(const ui::Object* node, float tx);
  static float GetToBottomY(const ui::Object* node, float ty);
  // The right (bottom) edge the object would have at position tx (ty).
  static float GetFromRightX(const ui::Object* node, float tx);
  static float GetFromBottomY(const ui::Object* node, float ty);

  // [SECTION] Moving by edges
  static void SetLocalCenterXY(ui::Object* node, ui::Vec2 point);
  static void SetToCenter(ui::Object* node, float tx, float ty);
  // Moves by the difference of the two centres, each in its own parent's space.
  static void SetToCenter(ui::Object* node, const ui::Object* target);
  static void SetToCenterTop(ui::Object* node, float tx, float ty);
  static void SetToCenterBottom(ui::Object* node, float tx, float ty);
  static void SetToLeftTop(ui::Object* node, float tx, float ty);
  static void SetToLeftBottom(ui::Object* node, float tx, float ty);
  static void SetToLeft(ui::Object* node, float tx);
  static void SetToRight(ui::Object* node, float tx);

  // [SECTION] Coordinates
  // The point of `self` at fractions (pivotX, pivotY) of its unscaled box, in `target`'s
  // local space: (0, 0) is the top-left corner, (0.5, 0.5) the centre.
  static ui::Vec2 ConvertToTargetXY(const ui::Object* self, const ui::Object* target, float pivotX, float pivotY);

  // [SECTION] Controllers
  static ui::Component* ApplyControllerPage(ui::Component* target, std::string_view controllerName,
                                            std::string_view pageName);
  static bool IsControllerPage(const ui::Component* target, std::string_view controllerName, std::string_view pageName);

  // [SECTION] Children from package addresses
  static ui::Object* AddChildWithURL(ui::Component* target, std::string_view url,
                                     const ui::Package::Factory& userClass = {});
  template <class T>
  static T* AddChildWithURL(ui::Component* target, std::string_view url) {
    return dynamic_cast<T*>(AddChildWithURL(target, url));
  }

  // [SECTION] Buttons
  // With clickInterval > 0 a click is taken only when that many seconds of unscaled time
  // have passed since the last accepted one (the first: since the engine started).
  static ui::Object* AddButtonClick(ui::Object* btn, std::function<void()> callback, float clickInterval = 0.f);

 private:
  static inline SessionValue<std::map<uint64_t, float>> _btnLastClickTime;
};

}  // namespace Orvane
