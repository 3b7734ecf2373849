#pragma once

// The lottery's coupon bubble: it fades in over the main screen, flies a loop of four legs
// at a steady speed, waits, fades out and goes. A tap adds one coupon while today's picks
// and the coupons held stay below the daily limit, flies a coupon to the bottom bar's
// lottery button either way, and takes the bubble away.

#include "ui/Widgets.h"

namespace GameUi {

class Ufo : public ui::Button {
 public:
  static constexpr const char* kUrl = "ui://Main/按钮_奖券气泡";
  static constexpr const char* Tag = "UFO";
  static constexpr float kSpeed = 150.f;  // UI units a second
  static constexpr float kFadeIn = 1.f;
  static constexpr float kWait = 5.f;
  static constexpr float kFadeOut = 0.3f;

  // Wires the tap and starts the flight over its parent (the main view).
  void Init();
  // Takes the bubble away (once): disposed, and the main scene knows no bubble is up.
  void DestroyUfo();
  bool destroyed() const { return _destroyed; }

 protected:
  void DisposeContent() override;

 private:
  void OnTap();
  void FlyLeg(int leg);
  ui::Vec2 Point(int i) const;

  bool _destroyed = false;
};

}  // namespace GameUi
