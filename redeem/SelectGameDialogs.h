#pragma once

// The dialogs in which the player picks the main game (and, in layouts 1 and 2, up to two
// further games). They only collect the choice: the slots, the choice counts and the events
// belong to the redeem presenter. In layouts 3 and 6 a first choice leads on to the account
// input, which closes the choice dialog when it is done.

#include <array>
#include <map>
#include <vector>

#include "framework/SDialogManager.h"
#include "game/RedeemGameType.h"
#include "redeem/RedeemsUIDialog.h"
#include "redeem/XRedeemPresenter.h"
#include "ui/Ref.h"
#include "ui/Types.h"
#include "ui/Widgets.h"

namespace Redeem {

// Layouts 1 and 2 (and a stored 4): the main game first, then up to two further games.
class RedeemSelectGameDialog : public RedeemsUIDialog<RedeemSelectGameDialog> {
 public:
  struct TabMeta {
    ui::Ref<ui::Button> button;
    GameShowEntry entry;
    ui::Vec2 startPos, endPos;
  };

  bool isSelectFirst() const { return XRedeemPresenter::Instance().selectGameCount() == 0; }
  RedeemGameType pickedFirst() const { return _firstSelectGame; }
  const std::array<RedeemGameType, 2>& pickedFurther() const { return _selectGameList; }
  const std::vector<TabMeta>& tabs() const { return tabList; }
  void OnTap(RedeemGameType game);
  void OnSubmit();

 protected:
  void OnInit() override;
  void OnEnter() override;
  void InitTouchListener() override;
  void OnClose() override;

 private:
  void UpdateSelectedUI(RedeemGameType tapped);
  void UpdateNoThanks();
  void ShowNextAnim();
  void SetBgHeight(float sevenToNine, float threeToSix);

  std::vector<TabMeta> tabList;
  RedeemGameType _firstSelectGame = static_cast<RedeemGameType>(0);
  std::array<RedeemGameType, 2> _selectGameList{static_cast<RedeemGameType>(0), static_cast<RedeemGameType>(0)};
  int _gameCount = 0;
  std::vector<ui::Vec2> _endPosList;
  ui::Ref<ui::Button> _btnSubmit;
  ui::Ref<ui::Object> _noThanks;
  ui::Ref<ui::Component> _tabBox;
  ui::Ref<ui::Object> _bg;
  ui::Ref<ui::Object> _title, _info, _info2;
};

// What the choice dialogs of layouts 3, 5 and 6 share: the picked game, its buttons and the
// confirm rule. The dialog classes below give the holder of the buttons and what a
// confirmation leads to.
class GameChoice {
 public:
  bool isReselect = false;
  RedeemGameType curSelectGame = RedeemGameType::Error;
  std::map<RedeemGameType, ui::Ref<ui::Object>> gameBtns;
  ui::Ref<ui::Object> btnConfirm, btnReconfirm;

  void Start(const Orvane::Args& args);
  void UpdateConfirmBtn();
  // Sets "select" on every button; false when `game` was already picked.
  bool Pick(RedeemGameType game);
  // SetFirstSelectGame and the tracking; false (after the toast) when refused.
  bool Confirm();
  void TrackOpen();
  void TrackClose();
};

class SelectGameDialogV3 : public Orvane::SDialogX<SelectGameDialogV3> {
 public:
  const GameChoice& choice() const { return _c; }
  void OnClickGameBtn(RedeemGameType game) {
    if (_c.Pick(game)) _c.UpdateConfirmBtn();
  }
  void OnConfirm();
  void OnCancel();

 protected:
  float modalLayerAlpha() const override { return 0.9f; }
  void InitData(const Orvane::Args& args) override { _c.Start(args); }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;
  void OnClose() override { _c.TrackClose(); }

 private:
  GameChoice _c;
};

class SelectGameDialogV5 : public Orvane::SDialogX<SelectGameDialogV5> {
 public:
  const GameChoice& choice() const { return _c; }
  void OnClickGameBtn(RedeemGameType game) {
    if (_c.Pick(game)) _c.UpdateConfirmBtn();
  }
  void OnConfirm();
  void OnCancel();
  // Slides the sheet out and closes; answers the slide's length in seconds.
  float OnCloseCliclk();

 protected:
  bool useContentAnimation() const override { return true; }
  void InitData(const Orvane::Args& args) override { _c.Start(args); }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override {}
  void OnClose() override { _c.TrackClose(); }

 private:
  GameChoice _c;
  ui::Ref<ui::Component> _com;
  bool _closing = false;
};

class SelectGameDialogV6 : public Orvane::SDialogXRedeemV6<SelectGameDialogV6> {
 public:
  const GameChoice& choice() const { return _c; }
  int curSelectIndex() const { return _curSelectIndex; }
  void OnClickGameBtn(RedeemGameType game, int index);
  void OnConfirm();
  // The account dialog's back button: the choice is open again.
  void AccountBack();

 protected:
  int useContentAnimationType() const override { return 2; }
  float modalLayerAlpha() const override { return 0.9f; }
  void InitData(const Orvane::Args& args) override { _c.Start(args); }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;
  void OnClose() override { _c.TrackClose(); }

 private:
  void BannerFlight();
  GameChoice _c;
  ui::Ref<ui::Component> _node, _bannerCom, _maskCom;
  ui::Ref<ui::List> _list;
  int _curSelectIndex = -1;
};

}  // namespace Redeem
