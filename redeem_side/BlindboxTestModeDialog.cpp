/*
 * Builds a panel of test buttons and number inputs that drive the level, lottery, lucky box, skin
 * chip and blind-box code directly. AddRows lays out the sections in order, and the rows call the
 * presenters' singletons when used, so the panel keeps no game state of its own. Typed numbers
 * share one path through AddIntegerInput, and blind-box percentages are first converted to a
 * collected amount by CollectForPercent.
 */
#include "redeem_side/BlindboxTestModeDialog.h"

#include <cmath>

#include "economy/LotteryPresenter.h"
#include "economy/LuckyBoxPresenter.h"
#include "game/BigTips.h"
#include "game/CoreDataPresenter.h"
#include "game/MainScene.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemTestModeDialog.h"
#include "redeem_side/BlindboxHelper.h"
#include "redeem_side/BlindboxPresenter.h"
#include "redeem_side/SkinChipPresenter.h"

BlindboxTestModeDialog::BlindboxTestModeDialog() : TestPanelX(XRedeemHelper::commonPkg) {}

std::int64_t BlindboxTestModeDialog::CollectForPercent(std::int64_t target, int percent) {
  // The product is taken in 64 bits: a stored target of at most 1e9 times any int still fits. A
  // target of 300 at 50 per cent gives 15000, then 150.
  const float product = static_cast<float>(target * static_cast<std::int64_t>(percent));
  return static_cast<std::int64_t>(std::floor(product * 0.01f));
}

bool BlindboxTestModeDialog::JumpToLevel(int index) {
  MainScene* scene = MainScene::Instance;
  // Without a scene the jump fails silently; the toast is kept for a place missing from the table.
  if (scene == nullptr) return false;
  // The table answers id 0 for a place it does not hold: no template has that id.
  if (CoreDataPresenter::LevelConfig().GetLevelID(index) == 0) {
    BigTips::ShowTips("关卡表没有第" + std::to_string(index) + "关");
    return false;
  }
  scene->LoadTargetLevel(index);
  return true;
}

void BlindboxTestModeDialog::AddRows() {
  AddLevelRows();
  AddLotteryRows();
  AddLuckyBoxRows();
  AddSkinChipRows();
  AddBlindboxRows();
}

void BlindboxTestModeDialog::AddIntegerInput(const std::string& prompt, std::function<void(int)> apply) {
  ui::TextInput* input = AddTestInput(prompt);
  ui::Ref<ui::TextInput> ref(input);
  // The callback can run after the input is gone, so it holds a Ref and checks it rather than
  // keeping the raw pointer.
  auto submit = [ref, apply = std::move(apply)] {
    ui::TextInput* in = ref.get();
    if (in == nullptr) return;
    const auto value = XRedeemTestModeDialog::ParseInteger(in->text());
    if (!value) return;
    apply(*value);
    // Clearing the text after applying matters because the same callback serves submit and focus
    // loss: the focus loss that follows a submit must not find the number again and apply it
    // twice.
    in->SetText("");
  };
  input->onSubmit().Add(submit);
  input->onFocusOut().Add(submit);
}

void BlindboxTestModeDialog::AddLevelRows() {
  AddLine("===========关卡进度===========");
  AddIntegerInput("输入关卡=", [](int index) { JumpToLevel(index); });
}

void BlindboxTestModeDialog::AddLotteryRows() {
  AddLine("===========摇奖机===========");
  AddTestBtn(
      "清除摇奖机打开次数", [] { LotteryPresenter::Instance().ClearDailyOpenTimes_Test(); }, true);
  AddTestBtn(
      "清除摇奖机奖券", [] { LotteryPresenter::Instance().ClearCoupon_Test(); }, true);
  AddTestBtn("摇奖机奖券+1", [] { LotteryPresenter::Instance().AddCoupon(1); });
}

void BlindboxTestModeDialog::AddLuckyBoxRows() {
  AddLine("===========幸运礼盒===========");
  AddTestBtn(
      "幸运礼盒任务", [] { LuckyBoxPresenter::Instance().SetTaskCnt(30); }, true);
  AddTestBtn(
      "幸运礼盒状态重制", [] { LuckyBoxPresenter::Instance().SetBoxState(LuckyBoxState::UnReserve); }, true);
}

void BlindboxTestModeDialog::AddSkinChipRows() {
  AddLine("===========皮肤碎片===========");
  for (float fraction : {0.5f, 0.8f, 0.9f, 0.95f, 0.99f, 0.999f, 1.f}) {
    AddTestBtn(
        "碎片=" + XRedeemTestModeDialog::ShortestText(fraction * 100.f) + "%",
        [fraction] {
          // The small addition makes up for float rounding: 0.9f widens to about 0.89999998, and
          // with 0.000001 added it lies above 0.9.
          SkinChipPresenter::Instance().test_SetRewardChipProgressAll(static_cast<double>(fraction) + 0.000001);
        },
        true);
  }
  AddTestBtn(
      "清除皮肤数据", [] { SkinChipPresenter::Instance().test_ClearData(); }, true);
  for (int seconds : {240, 60, 10}) {
    AddTestBtn("减少冷却" + std::to_string(seconds),
               [seconds] { SkinChipPresenter::Instance().test_allCoolingTime(seconds); });
  }
}

void BlindboxTestModeDialog::AddBlindboxRows() {
  AddLine("===========V6盲盒系统===========");
  // Goes through SetCollect so that the fill, the award and the events follow as in play. With a
  // target of 600, 20 per cent becomes 120 collected and a fill of 20. Above 100 per cent
  // AddCollect caps the amount at the target, and a target of 0 leaves the box empty.
  auto setPercent = [](int percent) {
    BlindboxPresenter& box = BlindboxPresenter::Instance();
    box.SetCollect(CollectForPercent(box.CollectTarget(), percent));
  };
  AddIntegerInput("输入盲盒进度=", setPercent);
  for (int percent : kPercents) {
    AddTestBtn("盲盒进度=" + std::to_string(percent) + "%", [setPercent, percent] { setPercent(percent); });
  }
  // The percentage list is reused here as plain amounts: +50 adds 50 to the collected amount, not
  // half the target.
  for (int n : kPercents) {
    AddTestBtn("收集数 +" + std::to_string(n), [n] { BlindboxPresenter::Instance().AddCollect(n); });
  }
  AddTestBtn("清除收集数", [] { BlindboxPresenter::Instance().SetCollect(0); });
  // Changing the count leaves the fill alone, so BlindboxPresenter::Cost still refuses until the
  // bar is at 100.
  AddIntegerInput("输入盲盒次数=", [](int n) { BlindboxPresenter::Instance().SetNum(n); });
  for (int n : kCounts) {
    AddTestBtn("盲盒次数=" + std::to_string(n), [n] { BlindboxPresenter::Instance().SetNum(n); });
  }
  for (int n : kCounts) {
    AddTestBtn("盲盒次数 +" + std::to_string(n), [n] { BlindboxPresenter::Instance().AddNum(n); });
  }
  AddTestBtn("清除盲盒数据", [] { BlindboxPresenter::Instance().ClearData(); });
  AddTestBtn(
      "打开盲盒弹窗", [] { BlindboxHelper::OpenBlindbox(); }, true);
}
