#pragma once

// The redeem homes of layouts 1, 2 and 3 (a stored 4 shows layout 1's), their rows and the
// layout-3 daily-gift popup. They only show state and forward taps: items, checks, refusal
// codes, orders and the daily gift belong to the redeem presenter, balances change only
// through XRedeemRewardUtil.
//
// Layout 1: one tab per chosen game (three in practice), each tab with a box of rows scaled
// for that game; rows come from the UI object pool and go back to it when the home closes.
// Layout 2: one tab per offered game over a single item list, and the example marquee.
// Layout 3: the main game's rows, the daily box and the home's account box.
//
// Screens not built here are opened through RedeemScreens (guides, test panel); the
// double-payout dialog and the layout-3 account box are reached through the session values
// below until their owners provide them.

#include <functional>
#include <string>
#include <vector>

#include "framework/SDialogManager.h"
#include "framework/Session.h"
#include "game/RedeemGameType.h"
#include "redeem/XRedeemPresenter.h"
#include "ui/Ref.h"
#include "ui/Widgets.h"

namespace ui {
class List;
class TextField;
}  // namespace ui

namespace Redeem {

// [SECTION] Layout 1

class XRedeemItem : public ui::Label {
 public:
  static constexpr const char* UI_URL = "ui://XRedeemV1/兑换-item-diamond-";

  void Init(const RedeemShowEntry& showEntry, RedeemGameType game);
  void UpdateAllData();
  void UpdateUi();
  void DoRedeem();

  const RedeemShowEntry& showEntry() const { return _showEntry; }
  RedeemGameType gameType() const { return _gameType; }
  ui::Button* btnRedeem() const { return _btnRedeem; }
  ui::ProgressBar* bar() const { return _bar; }
  float iconWidth() const { return _iconWidth; }

 protected:
  void OnConstruct() override;

 private:
  ui::Button* _btnRedeem = nullptr;
  RedeemShowEntry _showEntry;
  RedeemGameType _gameType = RedeemGameType::Error;
  ui::ProgressBar* _bar = nullptr;
  ui::TextField* _barTitle = nullptr;
  float _iconWidth = 80.f;
};

class XRedeemDialog : public Orvane::SDialogX<XRedeemDialog> {
 public:
  static constexpr float kTabScroll = 358.f;
  // The "tabGame" page of a home without games.
  static constexpr const char* kNoGamePage = "none";

  struct TopItem {
    RedeemGameType game = RedeemGameType::Error;
    int index = 0;
    ui::Ref<ui::Button> obj;
  };

  void SetTopItemGameId(RedeemGameType game);
  void DoSpecialEffect();
  void UpdateTopListItem();
  void UpdateAllItem();

  const std::vector<TopItem>& topItems() const { return _topItemList; }
  const std::vector<ui::Ref<XRedeemItem>>& items() const { return _itemList; }
  RedeemGameType selectedGame() const { return _selectedRedeemGameId; }
  ui::List* topList() const;

 protected:
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void OnClose() override;
  void InitTouchListener() override;

 private:
  void InitGameList();
  void InitRedeemList();
  void InitTopRewardUi();
  void UpdateTopRewardUi();
  void CheckRedeemGuide();
  void InitTest();

  ui::Ref<ui::List> _topList;
  std::vector<TopItem> _topItemList;
  std::vector<ui::Ref<XRedeemItem>> _itemList;
  RedeemGameType _selectedRedeemGameId = RedeemGameType::Error;
  ui::Ref<ui::Label> _goldLabel, _diamondLabel;
  std::vector<GameShowEntry> _gameList;
  int _selectedItem = -1;  // position in _topItemList
  ui::Ref<ui::Button> _btnBack;
};

// [SECTION] Layout 2

class XRedeemItemV2 : public ui::Component {
 public:
  static constexpr const char* ITEMURL = "ui://XRedeemV2/兑换item";

  void Init(RedeemGameType gameType, const RedeemShowEntry& redeemEntry);
  void UpdateUi();
  void DoRedeem();

  int redeemId() const { return _redeemId; }
  RedeemGameType gameType() const { return _gameType; }
  ui::Button* btnRedeem() const { return _btnRedeem; }

 private:
  RedeemGameType _gameType = RedeemGameType::Error;
  RedeemShowEntry _redeemEntry;
  int _redeemId = 0;
  ui::Object* _iconBig = nullptr;
  ui::TextField* _rewardText = nullptr;
  ui::Object* _ico = nullptr;
  ui::Label* _collectTarget = nullptr;
  ui::Button* _btnRedeem = nullptr;
};

class GameSelectItemV2 : public ui::Button {
 public:
  static constexpr const char* ITEMURL = "ui://XRedeemV2/游戏选择item";
  void Init(const GameShowEntry& entry);
  const GameShowEntry& entry() const { return _entry; }

 private:
  void ShowName();
  GameShowEntry _entry;
  ui::TextField* _nameText = nullptr;
  ui::Label* _iconLabel = nullptr;
};

class XRedeemDialogV2 : public Orvane::SDialogX<XRedeemDialogV2> {
 public:
  static constexpr const char* kMarqueeUrl = "ui://XRedeemV2/广播飘字";

  void OnSwitchGameTab(const GameShowEntry& gameEntry);
  // The first tab, or nullptr without tabs (the guide points at it).
  ui::Object* firstGameBtn() const;
  RedeemGameType shownGame() const { return _shownGame; }
  ui::List* itemList() const;

 protected:
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void OnClose() override;
  void InitTouchListener() override;

 private:
  void InitGameEntries();
  void InitTopRewardUi();
  void UpdateTopRewardUi();
  void CheckRedeemGuide();
  void InitTest();

  ui::Ref<ui::Button> _btnBack, _btnRule;
  ui::Ref<ui::Label> _goldLabel, _diamondLabel;
  ui::Ref<ui::List> _gameList;
  RedeemGameType _shownGame = RedeemGameType::Error;
};

// [SECTION] Layout 3

class XRedeemItemV3 : public ui::Button {
 public:
  static constexpr const char* ITEMURL = "ui://XRedeemV3/兑换itemV3";

  void Init(RedeemGameType gameType, const RedeemShowEntry& redeemEntry);
  void UpdateUi();
  void UpdateDescText();
  void DoRedeem();

  const RedeemShowEntry& RedeemEntry() const { return _redeemEntry; }
  RedeemGameType gameType() const { return _gameType; }

 private:
  RedeemGameType _gameType = RedeemGameType::Error;
  RedeemShowEntry _redeemEntry;
  int _redeemId = 0;
};

class XRedeemDialogV3 : public Orvane::SDialogX<XRedeemDialogV3> {
 public:
  // While set, the counters keep what they show (the daily popup counts them up itself);
  // clearing it writes the balances into the open home's counters at once.
  static bool stopUpdateReward() { return _stopUpdateReward.get(); }
  static void set_stopUpdateReward(bool value);

  void UpdateTopRewardUi();
  void UpdateDailyBox();
  void UpdateRedeemItems();
  void OnSelectGameChanged();

  RedeemGameType mainGame() const { return _mainGame; }
  ui::List* list() const;
  ui::Label* goldLabel() const { return _goldLabel.get(); }
  ui::Label* diamondLabel() const { return _diamondLabel.get(); }

 protected:
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void OnClose() override;
  void InitTouchListener() override;

 private:
  void InitTopRewardUi();
  void CheckRedeemGuide();
  void InitTest();
  void OpenDaily();

  static inline Orvane::SessionValue<bool> _stopUpdateReward{false};

  ui::Ref<ui::Component> dailyBox;
  ui::Ref<ui::Button> btnDailyOpen;
  RedeemGameType _mainGame = RedeemGameType::Error;
  ui::Ref<ui::Button> _btnBack, _btnRule;
  ui::Ref<ui::Label> _goldLabel, _diamondLabel;
};

class DailyRewardDialogV3 : public Orvane::SDialogX<DailyRewardDialogV3> {
 public:
  static constexpr float kClaimInterval = 1.f;
  void Claim();
  const XRedeemPresenter::DailyDiamondReward& reward() const { return _reward; }
  bool isGuide() const { return _isGuide; }

 protected:
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

 private:
  void CheckGuide();
  ui::Ref<ui::Button> btnClaim;
  bool _isGuide = false;
  XRedeemPresenter::DailyDiamondReward _reward;
};

}  // namespace Redeem
