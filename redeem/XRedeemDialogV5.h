#pragma once

// The redeem home of layout 5: the main game's rows from the version-5 item table (one row
// per currency line, with a grade to choose on the Gold and Diamond lines), the account box,
// a ticker of generated example lines and the page of this device's own redeem records.
//
// Nothing here pays anyone. The ticker's lines are made up on the device (an id from the
// configuration, an amount from the item table) and the box says so on screen; the records
// page lists what was recorded on this device.

#include <functional>
#include <string>
#include <vector>

#include "framework/SDialogManager.h"
#include "framework/STimer.h"
#include "framework/Session.h"
#include "game/RedeemGameType.h"
#include "redeem/XRedeemPresenter.h"
#include "ui/Component.h"
#include "ui/Ref.h"
#include "ui/Widgets.h"

namespace ui {
class List;
class TextField;
}  // namespace ui

namespace Redeem {

// One row: a currency line with its grade buttons, or a Task or Key item.
class XRedeemItemV5 : public ui::Button {
 public:
  static constexpr const char* ITEMURL = "ui://XRedeemV5/兑换itemV5";

  void Init(RedeemGameType gameType, const RedeemShowEntry& redeemEntry, std::vector<RedeemShowEntry> redeemEntries);
  void UpdateUi();
  void UpdateDescText();
  void UpdateGrad(int index);
  void ResetGrad();
  void DoRedeem();

  const RedeemShowEntry& redeemEntry() const { return _redeemEntry; }
  int redeemId() const { return _redeemId; }
  int selectGradIndex() const { return selectGrad_index; }
  // The grade button at `index` of the grade list, or nullptr.
  ui::Component* GradButton(int index) const;
  ui::Object* applyButton() const { return _applyBtn; }

 private:
  bool isCurrencyLine() const;

  RedeemGameType _gameType = RedeemGameType::Error;
  RedeemShowEntry _redeemEntry;
  std::vector<RedeemShowEntry> _redeemEntries;
  int selectGrad_index = -1;
  int _redeemId = 0;
  ui::TextField* _rewardText = nullptr;
  ui::Object* _ico = nullptr;
  ui::Object* _iconBig = nullptr;
  ui::Component* _barNode = nullptr;
  ui::ProgressBar* _bar = nullptr;
  ui::Component* _barTitle = nullptr;
  ui::Component* _barNode2 = nullptr;
  ui::ProgressBar* _bar2 = nullptr;
  ui::Component* _barTitle2 = nullptr;
  ui::Object* _applyBtn = nullptr;
  ui::Object* _iconBig_type = nullptr;
  ui::List* _gradList = nullptr;
  bool _inited = false;
};

// The ticker: every 12 s one generated example line enters each lane from the right and
// crosses it.
class RecordBoxV5 : public ui::Component {
 public:
  static constexpr const char* kUrl = "ui://XRedeemV5/V5提现弹幕";
  static constexpr const char* kLineRes = "V5提现弹幕栏";
  static constexpr const char* timerKey = "UpdateRecord";
  static constexpr float updateDt = 12.f;
  static constexpr float recordDt = 15.f;

  // How long a line `width` wide takes from `offset` beyond the lane's right end to the
  // left of it: the base crossing plus one base crossing for every width of extra offset.
  static float CrossingTime(float offset, float width) { return recordDt + offset / (width / recordDt); }

  void Init(RedeemGameType mainGame);
  void UpdateUi();
  void UpdateMainGame(RedeemGameType mainGame);
  void UpdateText();

  RedeemGameType mainGame() const { return _mainGame; }
  const std::vector<RedeemShowEntry>& entries() const { return redeemEntries; }
  ui::List* lanes() const { return list; }

 private:
  void Step();
  std::vector<RedeemShowEntry> redeemEntries;
  RedeemGameType _mainGame = RedeemGameType::Error;
  Orvane::STimer _timer;
  ui::List* list = nullptr;
  bool _inited = false;
};

class XRedeemDialogV5 : public Orvane::SDialogX<XRedeemDialogV5> {
 public:
  // The home most recently made (nullptr when none is open).
  static XRedeemDialogV5* instance();

  RedeemGameType mainGame() const { return _mainGame; }
  RecordBoxV5* recordBox() const { return _recordBox.get(); }
  std::vector<XRedeemItemV5*> rows() const;

  void UpdateTopRewardUi();
  void UpdateRedeemItems();
  void CheckRedeemGuide();
  void OnSelectGameChanged();

 protected:
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;
  void OnClose() override;

 private:
  void InitTopRewardUi();
  void InitTest();

  RedeemGameType _mainGame = RedeemGameType::Error;
  ui::Ref<ui::Object> _btnBack, _goldLabel, _diamondLabel;
  ui::Ref<RecordBoxV5> _recordBox;
};

// The page of this device's own redeem records, oldest first.
class RecordDialogV5 : public Orvane::SDialogX<RecordDialogV5> {
 public:
  void UpdateText();

 protected:
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

 private:
  ui::List* list = nullptr;
  std::vector<RedeemRecordData> datas;
};

}  // namespace Redeem
