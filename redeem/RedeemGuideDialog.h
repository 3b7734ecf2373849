#pragma once

// The redeem guide of layouts 1, 2, 3 and 6: a finger and a highlight point at one control
// after another with a tip bubble; the player's tap on that control both does what the
// control does and moves the guide on. Progress lives only in the presenter's guideId.
// RedeemGuideRewardDialogs is the new-player diamond gift of layouts 1 and 2.

#include <string>

#include "framework/SDialogManager.h"
#include "framework/STimer.h"
#include "redeem/RedeemsUIDialog.h"
#include "ui/Ref.h"
#include "ui/Types.h"

class RedeemGuideDialog : public Orvane::SDialogX<RedeemGuideDialog> {
 public:
  // The step shown now (0 before the first); the top bar's skin-chip button reads it.
  int guideId() const { return _guideId; }
  int initGuideId() const { return _initGuideId; }
  // Whether a step is on screen (finger and highlight shown, touches let through).
  bool stepShown() const { return _target.alive(); }
  ui::Object* target() const { return _target.get(); }
  ui::Object* finger() const { return _finger.get(); }
  ui::Component* tips() const { return _tips.get(); }

  void ShowGuide(int step);
  // Seconds a step given at opening waits before it shows, in a layout.
  static float OpenDelay(int step, int layoutVersion);

 protected:
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void OnClose() override;
  void InitTouchListener() override {}
  float modalLayerAlpha() const override { return 0.f; }
  void DoShowAnimation() override;
  void DoHideAnimation() override;

 private:
  struct Place {
    ui::Object* target = nullptr;
    ui::Rect rect;  // in the content's coordinates
    float margin = 0;
  };
  Place PlaceOf(int step);
  void HideStep();
  void BlockTouches(bool block);
  void ShowTips(int step, ui::Rect rect);
  void ClickToNextGuide(int step);
  void Detach();
  ui::Rect RectIn(const ui::Object* obj) const;

  ui::Ref<ui::Object> _maskLayer, _maskSprite, _finger;
  ui::Ref<ui::Component> _tips;
  int _guideId = 0;
  int _initGuideId = 0;
  Orvane::STimer _timer;
  ui::Ref<ui::Object> _target;
  int _handlerId = 0;
  int _version = 0;
};

class RedeemGuideRewardDialogs : public Redeem::RedeemsUIDialog<RedeemGuideRewardDialogs> {
 public:
  std::int64_t rewardDiamond() const { return _rewardDiamond; }

 protected:
  void OnInit() override;
  void OnEnter() override;
  void OnClose() override;
  void InitTouchListener() override;

 private:
  std::int64_t _rewardDiamond = 0;
  bool _paid = false;
};
