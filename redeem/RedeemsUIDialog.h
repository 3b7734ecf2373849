#pragma once

// A small dialog base of the redeem module: empty steps, the framework's modal layer, and a
// show that runs no tween: the dialog becomes touchable 0.5 s after it opens.

#include "framework/SDialogManager.h"
#include "framework/tw.h"

namespace Redeem {

template <class T>
class RedeemsUIDialog : public Orvane::SDialogX<T> {
 protected:
  void OnInit() override {}
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override {}
  void DoShowAnimation() override {
    Orvane::tw::RunTween(this, Orvane::tw::Callback(0.5f, [this] { this->OnShowAnimationFinish(); }));
  }
};

}  // namespace Redeem
