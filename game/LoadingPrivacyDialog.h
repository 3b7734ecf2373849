#pragma once

// The consent dialog the loading scene opens while its consent box is unticked.

#include <functional>

#include "framework/SDialogManager.h"

class LoadingPrivacyDialog : public Orvane::SDialogX<LoadingPrivacyDialog> {
 public:
  using OnCancelEnter = std::function<void()>;
  using OnConfirmEnter = std::function<void()>;
  using OnCloseEnter = std::function<void()>;

  OnCancelEnter onCancelEnter;
  OnConfirmEnter onConfirmEnter;
  // The close box; without it the box only closes the dialog.
  OnCloseEnter onCloseEnter;

 protected:
  void OnInit() override;
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override;
};
