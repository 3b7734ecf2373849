#pragma once

// The scratch dialog of layout 6 and the finger guide on the scratch button.
//
// ScrapeDialog: the key button (scratch with a key), the video button (scratch after a
// rewarded video, greyed with its countdown during the cooldown), the nine-cell card, and a
// scratch that runs 3.3 s while the dialog takes no touches: the card shows, 1.3 s later it
// is paid (gold and diamonds fly to the top bar, mystery items to the mystery button), 1 s
// later a key scratch may be followed by an interstitial, and 1 s later the dialog takes
// touches again. A refused scratch shows its result code as a toast.

#include <map>
#include <vector>

#include "framework/SDialogManager.h"
#include "game/ResultCode.h"
#include "ui/Ref.h"
#include "ui/Widgets.h"

namespace ui {
class List;
class Loader;
}  // namespace ui

class ScrapeDialog : public Orvane::SDialogXRedeemV6<ScrapeDialog> {
 public:
  static constexpr const char* kPkg = "XRedeemV6";
  static constexpr const char* kComponent = "刮卡界面V6";
  static constexpr float kPayoutAt = 1.3f;
  static constexpr float kFullAt = 2.3f;
  static constexpr float kEndAt = 3.3f;

  // The cooldown as the video button shows it: minutes (two digits while under 6000 s),
  // " : ", seconds in two digits.
  static std::string CDText(int seconds);

  // The scratch of the key button, the video button during the cooldown and a granted video.
  void DoScrape();
  void OnClickKey();
  void OnClickVideo();
  void OnVideoGranted();

  int keyNum() const { return _keyNum; }
  int cd() const { return _cd; }
  bool scratching() const { return _scratchTime >= 0.f; }
  ui::List* list() const { return _list.get(); }
  ui::Object* btnClose() const { return _btnBack.get(); }
  ui::Object* btnKey() const { return _btnKey.get(); }
  ui::Object* btnAD() const { return _btnAD.get(); }
  ui::Object* finger() const { return _finger.get(); }
  // The result of the last scratch the dialog asked for.
  ResultCode lastResult() const { return _lastResult; }

 protected:
  int useContentAnimationType() const override { return 2; }
  bool useContentAnimation() const override { return true; }
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override;
  void OnUpdate(float dt) override;
  void DisposeContent() override;

 private:
  void UpdateCD();
  void UpdateUi();
  void UpdateList();
  void Payout();
  void EndScrape();
  void SetFreePage();
  void SetScrapePage(bool on);

  ui::Ref<ui::Object> _btnKey, _btnAD, _btnBack, _finger;
  ui::Ref<ui::TextField> _keyNumTitle, _cdTitle;
  ui::Ref<ui::Component> _maskCom;
  ui::Ref<ui::List> _list;
  // A mystery cell's picture and the copy that flies from it.
  std::vector<std::pair<ui::Ref<ui::Object>, ui::Ref<ui::Loader>>> _mysteryIcon;
  int _keyNum = 0;
  int _cd = 0;
  bool _showJi = false;
  bool _isFull = true;
  // Seconds since the scratch began; below 0 while none runs.
  float _scratchTime = -1.f;
  bool _paid = false, _fullChecked = false;
  ResultCode _lastResult = ResultCode::Ok;
};

class ScrapeGuideDialog : public Orvane::SDialogX<ScrapeGuideDialog> {
 protected:
  bool useContentAnimation() const override { return true; }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override {}

 private:
  void SetFingerMask(ui::Object* target, float offset);
  ui::Ref<ui::Object> _finger, _maskSprite, _target;
  int _handler = 0;
};
