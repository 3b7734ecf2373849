#pragma once

// The one-time finger guide that points at the main screen's skin-chip button. It lets
// touches through to the main screen: the player's tap reaches the button itself (which
// opens the skin page as usual), and the guide, listening on the same button, marks itself
// done and closes.

#include "framework/SDialogManager.h"
#include "ui/Ref.h"

class SkinChipGuideDialog : public Orvane::SDialogX<SkinChipGuideDialog> {
 public:
  static constexpr float kShowDelay = 1.5f;
  // The button's tap, as the guide sees it: tracked, the guide marked done, the guide closed.
  void OnButtonTapped();

 protected:
  bool useContentAnimation() const override { return true; }
  float modalLayerAlpha() const override { return 0.f; }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override {}

 private:
  void Point();

  ui::Ref<ui::Object> _listened;  // the button the tap handler was added to
  int _clickId = 0;
};
