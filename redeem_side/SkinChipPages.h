#pragma once

// The skin-chip pages of the redeem layouts. Each lists the skins of the redeem games with
// the player's chip progress; a complete skin is redeemed through the redeem submit dialog,
// which spends its chips on this device (nothing is delivered to any other game).
//
//   layout 1  SkinChipDialog    one tab per game, pooled rows with a video claim
//   layout 2  SkinChipDialogV2  one tab per offered game, rows with a video claim, marquee
//   layout 3  SkinChipDialogV3  the main game's skins as cards a tap redeems, account box
//   layout 5  SkinChipDialogV5  one bar of universal chips and one redeem button
//   layout 6  SkinChipDialogV6  as layout 3, with the game's banner
//
// Pages only show state and forward taps: counts, progress, cooldowns and spends are the
// skin-chip presenter's. Pictures named by the configuration are looked up by name in the
// package's own item index, so a configured text can never name another item or package.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/SDialogManager.h"
#include "framework/Session.h"
#include "game/RedeemGameType.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem_side/SkinChipPresenter.h"
#include "ui/Ref.h"
#include "ui/Widgets.h"

namespace ui {
class List;
class TextField;
class RichTextField;
}  // namespace ui

// [SECTION] Shared rules

struct SkinChipPages {
  static constexpr const char* kPkgV1 = "XSkinChipV1";
  static constexpr int kPreloadRows = 15;

  // "ui://<package>/<item>" when the loaded package holds an item of exactly that name,
  // else "" (logged once per call). Names come from configuration text.
  static std::string ItemUrl(std::string_view package, std::string_view item);
  // The bar text of a skin: "15/30" for 150000 of 300000 units.
  static std::string BarText(std::int64_t cur, std::int64_t max);
  // The redeem of one skin: toast 36 below a complete skin, else the submit dialog.
  static void DoRedeem(RedeemGameType game, int skinId);
  // The video claim of one skin: toast 34 past the daily count, 35 during the cooldown,
  // else the chip reward dialog (through OpenVideoClaim) with the cards flying to `endNode`.
  static void DoVideoClaim(RedeemGameType game, const SkinChipShowEntry& entry, ui::Object* endNode);
  // The claim button's state: "limit", "title" (claimable) or "cooling", and the seconds
  // of cooldown left (0 once ended).
  static std::string ClaimState(RedeemGameType game, const SkinChipShowEntry& entry, std::int64_t* secondsLeft);
  // Fills the row's "testList" with the chip and cooldown buttons in test mode; hides it
  // otherwise (and while the redeem test panel hid test buttons).
  static void SetupRowTestButtons(ui::Component* row, std::function<SkinChipShowEntry()> entry);
  // Binds the page's "btnTest" to the redeem test panel.
  static void SetupPageTestButton(Orvane::SDialog& page);

  // Opens the chip reward dialog of a video claim (the reward dialogs provide it); unset,
  // a claim that passes its checks logs and opens nothing.
  static inline Orvane::SessionValue<std::function<void(RedeemGameType, const SkinChipShowEntry&, ui::Object* endNode)>>
      OpenVideoClaim{nullptr};

  // Fills the redeem entry's layout-1 preload; called by the skin-chip presenter at start.
  static void Install();
  // Loads the layout-1 package, binds its row class and pools rows ahead of time.
  static void PreloadRowsV1();
};

// [SECTION] Layout 1

class SkinChipItem : public ui::Label {
 public:
  static constexpr const char* UI_URL = "ui://XSkinChipV1/皮肤兑换列表-item";

  void Init(const SkinChipShowEntry& entry);
  void UpdateUI();
  void UpdateAllDataUI();
  void OnSecondTick();

  const SkinChipShowEntry& showEntry() const { return _showEntry; }
  bool hasInit() const { return _hasInit; }
  ui::Button* btnRedeem() const { return _btnRedeem; }
  ui::Button* btnClaim() const { return _btnClaim; }
  ui::ProgressBar* progressBar() const { return _progressBar; }
  ui::TextField* progressTitle() const { return _progressTitle; }

 protected:
  void OnConstruct() override;

 private:
  void DoRedeem();
  void DoClaim();

  bool _hasInit = false;
  SkinChipShowEntry _showEntry;
  ui::Object* _gameIcon = nullptr;
  ui::TextField* _nameText = nullptr;
  ui::TextField* _infoText = nullptr;
  ui::ProgressBar* _progressBar = nullptr;
  ui::TextField* _progressTitle = nullptr;
  ui::Button* _btnRedeem = nullptr;
  ui::Button* _btnClaim = nullptr;
  ui::TextField* _btnClaimTime = nullptr;
};

class SkinChipDialog : public Orvane::SDialogX<SkinChipDialog> {
 public:
  void SetTopItemIndex(int index);
  void UpdateTopListItem();
  void InitRedeemList();
  void UpdateItemUi();

  int gameIndex() const { return _gameIndex; }
  const std::vector<RedeemGameType>& allGameTypes() const { return _allGameTypes; }
  const std::vector<ui::Ref<ui::Button>>& topItems() const { return _topItemList; }
  const std::vector<ui::Ref<SkinChipItem>>& rows() const { return _skinItemList; }

 protected:
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override;

 private:
  std::vector<RedeemGameType> _allGameTypes;
  ui::Ref<ui::List> _topList;
  ui::Ref<ui::Object> _banner;
  std::vector<ui::Ref<ui::Button>> _topItemList;
  std::vector<ui::Ref<SkinChipItem>> _skinItemList;
  int _gameIndex = 0;
};

// [SECTION] Layout 2

class SkinChipItemV2 : public ui::Component {
 public:
  static constexpr const char* ITEMURL = "ui://XRedeemV2/皮肤item";

  void Init(const SkinChipShowEntry& entry);
  void UpdateUi();
  void UpdateShowEntry();
  void OnSecondTick();

  int skinChipId() const { return _skinChipId; }
  const SkinChipShowEntry& showEntry() const { return _skinEntry; }
  ui::Button* btnRedeem() const { return _btnRedeem; }
  ui::Button* btnClaim() const { return _btnClaim; }
  ui::ProgressBar* progressBar() const { return _progressBar; }
  ui::TextField* progressTitle() const { return _progressTitle; }

 private:
  int _skinChipId = 0;
  SkinChipShowEntry _skinEntry;
  ui::Object* _iconLabel = nullptr;
  ui::TextField* _nameText = nullptr;
  ui::ProgressBar* _progressBar = nullptr;
  ui::TextField* _progressTitle = nullptr;
  ui::Button* _btnRedeem = nullptr;
  ui::Button* _btnClaim = nullptr;
  ui::TextField* _btnClaimTime = nullptr;
};

class SkinChipDialogV2 : public Orvane::SDialogX<SkinChipDialogV2> {
 public:
  static constexpr const char* kMarqueeUrl = "ui://XRedeemV2/广播飘字";

  void InitGameEntries();
  void OnSwitchGameTab(const GameShowEntry& entry);
  RedeemGameType shownGame() const { return _shownGame; }
  ui::List* itemList() const;
  ui::List* gameList() const { return _gameList.get(); }

 protected:
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

 private:
  ui::Ref<ui::Button> _btnBack, _btnRule;
  ui::Ref<ui::List> _gameList;
  RedeemGameType _shownGame = RedeemGameType::Error;
};

// [SECTION] Layouts 3 and 6

// A skin card: a tap on the whole card redeems the skin. The card keeps the game of the
// page that made it and refreshes with that game.
class SkinCardItem : public ui::Button {
 public:
  void Init(RedeemGameType game, const SkinChipShowEntry& entry);
  void UpdateUi();

  int skinChipId() const { return _skinChipId; }
  RedeemGameType gameType() const { return _gameType; }
  const SkinChipShowEntry& showEntry() const { return _skinEntry; }
  ui::ProgressBar* progressBar() const { return _progressBar; }
  ui::TextField* progressTitle() const { return _progressTitle; }

 private:
  void ShowName();
  RedeemGameType _gameType = RedeemGameType::Error;
  int _skinChipId = 0;
  SkinChipShowEntry _skinEntry;
  ui::Object* _iconLabel = nullptr;
  ui::TextField* _nameText = nullptr;
  ui::Component* _barNode = nullptr;
  ui::ProgressBar* _progressBar = nullptr;
  ui::TextField* _progressTitle = nullptr;
};

class SkinChipItemV3 : public SkinCardItem {
 public:
  static constexpr const char* ITEMURL = "ui://XRedeemV3/皮肤itemV3";
};

class SkinChipItemV6 : public SkinCardItem {
 public:
  static constexpr const char* ITEMURL = "ui://XRedeemV6/皮肤itemV6";
};

class SkinChipDialogV3 : public Orvane::SDialogX<SkinChipDialogV3> {
 public:
  void UpdateSkinItems();
  void OnSelectGameChanged();
  RedeemGameType mainGame() const { return _mainGame; }
  ui::List* list() const;

 protected:
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void OnClose() override;
  void InitTouchListener() override;

 private:
  RedeemGameType _mainGame = RedeemGameType::Error;
};

class SkinChipDialogV6 : public Orvane::SDialogXRedeemV6<SkinChipDialogV6> {
 public:
  void UpdateSkinItems();
  void OnSelectGameChanged();
  RedeemGameType mainGame() const { return _mainGame; }
  ui::List* list() const;

 protected:
  int useContentAnimationType() const override { return 2; }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void OnClose() override;
  void InitTouchListener() override;

 private:
  void ShowBanner();
  RedeemGameType _mainGame = RedeemGameType::Error;
  ui::Ref<ui::Object> _btnBack, _btnRule;
};

// [SECTION] Layout 5

class SkinChipDialogV5 : public Orvane::SDialogX<SkinChipDialogV5> {
 public:
  void UpdateBarNode();
  void UpdateSkinItems();
  void OnSelectGameChanged();
  void DoRedeem();

  RedeemGameType mainGame() const { return _mainGame; }
  ui::ProgressBar* progressBar() const { return _progressBar.get(); }
  ui::TextField* progressTitle() const { return _progressTitle.get(); }
  ui::Object* btnApply() const { return _btnApply.get(); }

 protected:
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

 private:
  RedeemGameType _mainGame = RedeemGameType::Error;
  ui::Ref<ui::RichTextField> _tipsText;
  ui::Ref<ui::Label> _barNode;
  ui::Ref<ui::ProgressBar> _progressBar;
  ui::Ref<ui::TextField> _progressTitle;
  ui::Ref<ui::Object> _btnApply;
};
