#include "ui/Tweens.h"

#include "ui/Widgets.h"

namespace ui {

float EvaluateEase(std::string_view ease, float t) {
  (void)ease;
  return t;
}

bool IsKnownEase(std::string_view ease) { return !ease.empty(); }

void Tweens::Advance(float dt) { (void)dt; }

void Tweens::KillTarget(uint64_t key) { (void)key; }

int ProgressBar::TweenValue(double value, float duration) {
  (void)duration;
  SetValue(value);
  return 0;
}

}  // namespace ui
