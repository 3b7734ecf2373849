#pragma once

#include <cstdint>
#include <string_view>

#include "tween/Manager.h"
#include "tween/Tween.h"

namespace ui {

class Object;
class ProgressBar;

// The ease of a name as the tween library spells it ("Linear", "OutQuad", "InOutBack");
// false when there is none.
bool EaseByName(std::string_view name, tween::Ease& out);
bool IsKnownEase(std::string_view name);
// Value of a named ease at t in [0, 1]; an unknown name is linear.
float EvaluateEase(std::string_view name, float t);

// The toolkit's own tweens on its objects, in a tween manager of the stage that the
// stage advances every frame. Each tween targets its object's handle key with a liveness
// check, so a disposed object's tweens stop; Dispose also kills them at once. Tweens come
// back as tween handles: chain SetEase, SetDelay, OnComplete and the rest on them.
class Tweens {
 public:
  tween::Tween Fade(Object* obj, float alpha, float duration);
  tween::Tween Scale(Object* obj, float scaleX, float scaleY, float duration);
  tween::Tween Move(Object* obj, float x, float y, float duration);
  tween::Tween Resize(Object* obj, float width, float height, float duration);
  tween::Tween Value(ProgressBar* bar, double value, float duration);

  void Advance(float dt) { manager_.Update(dt); }
  // Ends every tween of the object with this key; `complete` jumps them to their end
  // (with their completion callbacks).
  int KillTarget(uint64_t key, bool complete = false);
  bool IsTweening(const Object* obj) const;
  tween::Manager& manager() { return manager_; }

 private:
  tween::Manager manager_;
};

}  // namespace ui
