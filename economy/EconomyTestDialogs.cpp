/*
 * Fills three test panels with rows that change sign-in, daily-task and badge state. The badge
 * buttons that change the play day, online time or badges then run CheckAllTask, so that the
 * badges follow the new numbers. Where an event is raised it comes last, so listeners read the
 * finished state. One method builds the balance rows for both diamonds and gold.
 */
#include "economy/EconomyTestDialogs.h"

#include <string>

#include "economy/AwardPresenter.h"
#include "economy/BadgePresenter.h"
#include "economy/RewardItemType.h"
#include "economy/RewardPresenter.h"
#include "game/GamePresenter.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemHelper.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemRewardUtil.h"
#include "redeem/XRedeemTestModeDialog.h"

namespace {

void RaiseUpdateRewardUi() {
  XRedeemPresenter::Instance().listener.EmitEvent(XRedeemPresenter::EventType::OnUpdateRewardUi);
}

BadgePresenter& Badges() { return BadgePresenter::Instance(); }

void RaiseChangePlayDay() { Badges().listener.EmitEvent(BadgePresenter::EventType::ChangePlayDay); }

}  // namespace

// [SECTION] Sign-in and daily tasks

void SignTestDialog::AddRows() {
  AddLine(EconomyTest::kGameLine);
  AddTestBtn(
      "清除签到数据", [] { Award::AwardPresenter::Instance().ClearSignData(); }, true);
  AddTestBtn(
      "重置签到", [] { Award::AwardPresenter::Instance().ClearNewSign(); }, true);
}

void DailyTaskTestDialog::AddRows() {
  AddLine(EconomyTest::kGameLine);
  AddTestBtn(
      "清除每日任务数据", [] { Award::AwardPresenter::Instance().ClearTaskData(); }, true);
}

// [SECTION] Badges

std::string Dialog_BadgeTest::StatusLine() {
  std::string line = "登录天数";
  line.append(std::to_string(Badges().PlayDay()))
      .append("//钻石")
      .append(XRedeemRewardUtil::diamondStr())
      .append("//金币")
      .append(XRedeemRewardUtil::goldStr())
      .append("//在线")
      .append(std::to_string(Badges().TotalOnlineTime()))
      .append("//通关数")
      .append(std::to_string(GamePresenter::Instance().TotalPassLevelCnt()))
      .append("//");
  return line;
}

void Dialog_BadgeTest::ResetBadgesAndData() {
  BadgePresenter& badges = Badges();
  // Day, balances and counters are set before the badges are reset and checked, so CheckAllTask
  // judges the fresh values and not the old progress.
  badges.SetPlayDay(1);
  Reward::RewardPresenter& wallet = Reward::RewardPresenter::Instance();
  wallet.Clear(RewardItemType::Diamond);
  wallet.Clear(RewardItemType::Gold);
  badges.SetTotalOnlineTime(0);
  GamePresenter::Instance().SetTotalPassLevelCnt(0);
  badges.ResetAllBadge();
  badges.CheckAllTask();
  // Set after the checks, so this value stands whatever they did.
  badges.SetIsOver(false);
  RaiseChangePlayDay();
}

void Dialog_BadgeTest::AddRows() {
  // Passes a function and not a text, so the line is worked out from the values at the time of the
  // call.
  AddLine([] { return StatusLine(); });
  AddTestBtn("重置徽章与数据", [] { ResetBadgesAndData(); });
  AddTestBtn("解锁所有徽章", [] {
    Badges().CompleteAllBadege();
    Badges().CheckAllTask();
    RaiseChangePlayDay();
  });
  AddTestBtn("增加在线天数", [] {
    Badges().SetPlayDay(Badges().PlayDay() + 1);
    Badges().CheckAllTask();
    RaiseChangePlayDay();
  });
  // Adds 30 to the online seconds, so 45 becomes 75. The play day stays the same, so ChangePlayDay
  // is not raised.
  AddTestBtn("增加在线时长30s", [] {
    Badges().SetTotalOnlineTime(Badges().TotalOnlineTime() + 30);
    Badges().CheckAllTask();
  });
  AddBalanceRows(false);
  AddBalanceRows(true);
}

// The flag picks the balance for the whole group: its status line, one add button per entry of
// kAmounts and the clearing button.
void Dialog_BadgeTest::AddBalanceRows(bool gold) {
  const GameOutType type = gold ? GameOutType::Gold : GameOutType::Diamond;
  AddLine([gold] {
    auto& adapter = XRedeemHelper::configAdapter();
    return gold ? "金币:" + XRedeemRewardUtil::goldStr() +
                      ", 万分比:" + XRedeemTestModeDialog::ShortestText(adapter.goldProgress())
                : "钻石:" + XRedeemRewardUtil::diamondStr() +
                      ", 万分比:" + XRedeemTestModeDialog::ShortestText(adapter.diamondProgress());
  });
  for (float amount : XRedeemTestModeDialog::kAmounts) {
    const std::string shown = gold ? XRedeemRewardUtil::ToGoldString(static_cast<double>(amount))
                                   : XRedeemTestModeDialog::ShortestText(amount);
    // type and amount are captured by value because the click comes after the loop has ended.
    AddTestBtn((gold ? "+金币: " : "+钻石: ") + shown, [type, amount] {
      XRedeemRewardUtil::AddRewardAtom(type, XRedeemTestModeDialog::ButtonAtoms(amount), false);
      RaiseUpdateRewardUi();
    });
  }
  AddTestBtn(gold ? "金币清零" : "钻石清零", [type, gold] {
    // A balance of 0 is left untouched; the screens are told either way.
    const std::int64_t atoms = gold ? XRedeemRewardUtil::goldAtom() : XRedeemRewardUtil::diamondAtom();
    // Adding the negated balance brings it to 0: 2500 atoms plus -2500.
    if (atoms != 0) XRedeemRewardUtil::AddRewardAtom(type, -atoms, false);
    RaiseUpdateRewardUi();
  });
}
