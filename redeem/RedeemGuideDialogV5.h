#pragma once

// The scripted first-visit guide of layout 5: intro pages that move on by themselves, the
// choice of the main game, three cards that show and give the new-player diamond gift, a
// finger on the top bar's redeem button, then highlights on the layout-5 home (account box,
// a reward row, the task or key row, the back button). Each step is a page of the content's
// controller "gidV5_state" and is stored as the presenter's guideId, so the guide resumes
// after a restart. The gift is diamonds for this game only; the texts promise nothing else.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/SDialogManager.h"
#include "framework/STimer.h"
#include "framework/Session.h"
#include "redeem/XRedeemGuideId.h"
#include "ui/Ref.h"

namespace Redeem {

class XRedeemDialogV5;

class RedeemGuideDialogV5 : public Orvane::SDialogX<RedeemGuideDialogV5> {
 public:
  // The steps by index: 0 (the start), then 5001 to 5013. 5014 is stored when it ends.
  static constexpr const std::array<int, 14>& gidV5_id = XRedeemGuideId::gidV5_id;
  static constexpr float s1 = 1.f, s2 = 2.f, s3 = 3.f, s5 = 5.f;


  // The amount of a card with `share` (per ten thousand) of the gift: whole diamonds,
  // rounded down to a multiple of `ratio`, never below `ratio`.
  static std::int64_t GuideRewardNum(std::int64_t guideReward, std::int64_t ratio, std::int64_t share);

  int guideIndex() const { return _guideIndex; }
  int step() const { return _guideIndex >= 0 ? gidV5_id[static_cast<size_t>(_guideIndex)] : -1; }
  bool testStopped() const { return bTestStop; }

  // The taps the guide reacts to.
  void OnBgTap();
  void OnBtnTap();
  void OnRedeemButtonTap();
  void OnGuideRewardClick(ui::Object* card);
  void OnTestTap();

 protected:
  bool useContentAnimation() const override { return true; }
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;
  void OnClose() override;

 private:
  void Frame();
  void Enter(int index);
  void Leave();
  void GoTo(int index);
  void StepTimer(float seconds, std::function<void()> then = {});
  bool NeedHome();
  void OpenGameChoice();
  void DealCards();
  void TurnCards();
  void PayoutSequence();
  void GuideRewardClaim();
  void SetFingerMask(ui::Object* target, float offset);
  void SetMask(ui::Object* target);
  void PlaceTip(const char* tip, ui::Object* target);
  void AttachBackHandler();
  void DetachHandlers();
  ui::Object* Content(const char* path) const;

  Orvane::STimer _timer;
  int _openStep = 0;
  int _guideIndex = -1;
  int guideLen = static_cast<int>(gidV5_id.size());
  float dt = 1.f;
  bool bCardClick = false;
  bool bTestStop = false;
  bool _cardsTappable = false;
  ui::Ref<ui::Object> btn_5006_rewardCard;
  ui::Ref<ui::Object> _redeemButton, _backButton;
  int _redeemHandler = 0, _backHandler = 0;
  ui::Ref<ui::Object> redeemDialog;
};

// The overlay that shows the amount of the chosen card while the gift is given.
class RedeemGuideConDialogV5 : public Orvane::SDialogX<RedeemGuideConDialogV5> {
 public:
  const std::string& titleStr() const { return _titleStr; }

 protected:
  bool useContentAnimation() const override { return true; }
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override {}

 private:
  std::string _titleStr;
};

}  // namespace Redeem
