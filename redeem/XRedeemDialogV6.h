#pragma once

// The redeem home of layout 6 (the layout new installations get): the chosen game's redeem
// items with their progress, the two balances, the daily gift box, and the daily gift popup
// that pays the gift and flies coins into the home's counters.
//
// The screens only show state and forward taps: the items, their checks, the refusal codes,
// the local orders and the gift amount are the presenter's; balances change only through
// XRedeemRewardUtil. Every subscription is keyed by the home or by its row and ends with it.

#include <functional>
#include <string>

#include "framework/SDialogManager.h"
#include "framework/Session.h"
#include "game/RedeemGameType.h"
#include "redeem/XRedeemPresenter.h"
#include "ui/Ref.h"
#include "ui/Widgets.h"

namespace ui {
class List;
class ProgressBar;
class TextField;
}  // namespace ui

// One row of the home's item list.
class XRedeemItemV6 : public ui::Button {
 public:
  static constexpr const char* ITEMURL = "ui://XRedeemV6/兑换itemV6";

  // Binds the row; called once, right after the row is made.
  void Init(RedeemGameType gameType, const RedeemShowEntry& entry);
  void UpdateUi();
  void UpdateDescText();
  // The apply button's tap.
  void DoRedeem();

  const RedeemShowEntry& RedeemEntry() const { return _redeemEntry; }
  RedeemGameType gameType() const { return _gameType; }
  ui::Object* btnApply() const { return _btnApply.get(); }

 private:
  RedeemGameType _gameType = RedeemGameType::Error;
  RedeemShowEntry _redeemEntry;
  int _redeemId = 0;
  ui::Ref<ui::Object> _rewardText, _ico, _iconBig;
  ui::Ref<ui::Component> _barNode, _barNode2;
  ui::Ref<ui::ProgressBar> _bar, _bar2;
  ui::Ref<ui::TextField> _barTitle, _barTitle2;
  ui::Ref<ui::Object> _btnApply;
  bool _inited = false;
};

class XRedeemDialogV6 : public Orvane::SDialogXRedeemV6<XRedeemDialogV6> {
 public:
  // While set the two counters keep what they show (the daily gift's count-up runs on them);
  // clearing it writes the live balances into the counters of the current home.
  static bool stopUpdateReward() { return s_stopUpdateReward.get(); }
  static void set_stopUpdateReward(bool value);
  // The home made last (nullptr once it is gone).
  static XRedeemDialogV6* instance() { return s_instance->get(); }

  void UpdateTopRewardUi();
  void InitTopRewardUi();
  void UpdateDailyBox();
  void UpdateRedeemItems();
  void CheckRedeemGuide();
  void InitTest();
  void OnSelectGameChanged();

  // The guide step the home opens for a stored step (0 for none).
  static int GuideStepFor(int storedGuideId);

  RedeemGameType mainGame() const { return _mainGame; }
  ui::Component* dailyBox() const { return _dailyBox.get(); }
  ui::Object* btnDailyOpen() const { return _btnDailyOpen.get(); }
  ui::Object* btnBack() const { return _btnBack.get(); }
  ui::Object* btnRule() const { return _btnRule.get(); }
  ui::Object* goldIcon() const { return _goldIcon.get(); }
  ui::Object* diamondIcon() const { return _diamondIcon.get(); }
  ui::Object* goldText() const { return _goldText.get(); }
  ui::Object* diamondText() const { return _diamondText.get(); }
  ui::Object* IconOf(GameOutType kind) const { return kind == GameOutType::Gold ? goldIcon() : diamondIcon(); }
  ui::Object* TextOf(GameOutType kind) const { return kind == GameOutType::Gold ? goldText() : diamondText(); }
  ui::List* list() const;
  // The row at `index` of the list, or nullptr.
  XRedeemItemV6* Row(int index) const;
  void OpenDailyPopup();

 protected:
  int useContentAnimationType() const override { return 2; }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void OnClose() override;
  void InitTouchListener() override;

 private:
  static inline Orvane::SessionValue<bool> s_stopUpdateReward{false};
  static inline Orvane::SessionValue<ui::Ref<XRedeemDialogV6>> s_instance;

  ui::Ref<ui::Component> _dailyBox;
  ui::Ref<ui::Object> _btnDailyOpen;
  ui::Ref<ui::Component> _dailyBoxBarNode;
  ui::Ref<ui::ProgressBar> _dailyBoxBar;
  ui::Ref<ui::Object> _dailyBoxBarTitle;
  RedeemGameType _mainGame = RedeemGameType::Error;
  ui::Ref<ui::Object> _btnBack, _btnRule;
  ui::Ref<ui::Component> _goldLabel, _diamondLabel;
  ui::Ref<ui::Object> _goldIcon, _diamondIcon, _goldText, _diamondText;
};

class DailyRewardDialogV6 : public Orvane::SDialogX<DailyRewardDialogV6> {
 public:
  ui::Object* btnClaim() const { return _btnClaim.get(); }
  bool isGuide() const { return _isGuide; }
  const XRedeemPresenter::DailyDiamondReward& reward() const { return _reward; }
  void CheckGuide();
  // The claim: pays today's gift once (nothing when it was claimed already) and closes.
  void Claim();

 protected:
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

 private:
  ui::Ref<ui::Object> _btnClaim;
  ui::Ref<ui::Component> _node;
  bool _isGuide = false;
  XRedeemPresenter::DailyDiamondReward _reward;
};
