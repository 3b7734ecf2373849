#pragma once

// The hint of the level on screen. The first view of a level's hint costs one hint; later
// views of the same level are free. With no hint left it offers a rewarded video whose
// reward adds one hint and spends it at once. A hint text starting with "ui" is the address
// of a picture.

#include <string>

#include "framework/SDialogManager.h"
#include "ui/Ref.h"
#include "ui/Widgets.h"

namespace Configure::Ad {
class SdkIdentify;
}

class Dialog_Tip : public Orvane::SDialogX<Dialog_Tip> {
 public:
  static const Configure::Ad::SdkIdentify& jiVideo();

  void ShowTip();

  ui::Controller* controller = nullptr;  // owned by the content
  ui::Ref<ui::TextField> textTip;
  ui::Ref<ui::Loader> loaderTip;
  ui::Ref<ui::Button> btnVideo;

 protected:
  bool useContentAnimation() const override { return true; }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override;

 private:
  void CheckState();
};
