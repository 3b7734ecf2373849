#pragma once

// The collection page of the mystery items (layout 6): the main game's banner and currency,
// what the set is shown as, a bar of the items held and one tile per item, shown once held.
// Its claim button pays nothing: a toast says how many items are missing.

#include "framework/SDialogManager.h"
#include "game/RedeemGameType.h"
#include "redeem_side/MysteryItemPresenter.h"
#include "ui/List.h"
#include "ui/Ref.h"
#include "ui/Text.h"
#include "ui/Widgets.h"

class MysteryItemDialog : public Orvane::SDialogXRedeemV6<MysteryItemDialog> {
 public:
  static constexpr const char* kPkg = "XRedeemV6";
  static constexpr const char* kPage = "神秘物品收集页面";
  static constexpr const char* kTileUrl = "ui://XRedeemV6/MysteryTileV6";
  static constexpr const char* kTipsKey = "MysteryRedeemTipsKey";

  RedeemGameType mainGame() const { return _mainGame; }
  const MysteryRedeemShowEntry& gameEntry() const { return _gameEntry; }
  ui::List* gameList() const { return _list.get(); }
  // The claim button's toast text.
  std::string ClaimTipsText() const;

  void UpdateUi();
  void UpdateBar();
  void InitRedeemList();
  void UpdateRedeemList();

 protected:
  int useContentAnimationType() const override { return 2; }
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override;

 private:
  RedeemGameType _mainGame = RedeemGameType::Error;
  MysteryRedeemShowEntry _gameEntry;
  ui::Ref<ui::TextField> _redeemTitle;
  ui::Ref<ui::ProgressBar> _bar;
  ui::Ref<ui::Object> _ico, _iconBig, _btnRule, _btnClose, _claimBtn;
  ui::Ref<ui::List> _list;
  int _tiles = 0;
};
