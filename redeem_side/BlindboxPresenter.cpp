/*
 * Turns collected play seconds into a fill percentage and a count of earned boxes, and resets the
 * fill when a box is opened. An amount enters through SetCollect or AddCollect, is capped at the
 * target, becomes a percentage in SetProgress, and AddProgress awards one box when that reaches
 * 100. The state sits in the stored record behind `data`, and the mutating methods mark it dirty.
 * OnInit must run before any other method, because they dereference `data` and `option` unchecked.
 */
#include "redeem_side/BlindboxPresenter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "framework/CsText.h"
#include "game/SettingDialog.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem_side/BlindboxTestModeDialog.h"
#include "redeem_side/SkinUtil.h"
#include "sdk/Track.h"

namespace {

constexpr std::int64_t kMaxCount = static_cast<std::int64_t>(BlindboxData::kMaxCount);

// The upper bound of 1e9 fits an int, so callers can narrow the result with a plain cast.
std::int64_t Clamped(std::int64_t v) { return std::clamp<std::int64_t>(v, 0, kMaxCount); }

}  // namespace

void BlindboxPresenter::OnInit() {
  option = &Orvane::SDataManager::GetOption<BlindboxData>();
  data = &option->data;
  // The settings pages' test button opens the blind-box panel (a stand-in a test put there
  // first stays).
  if (!SettingDialog::OpenBlindboxTestMode.get()) {
    SettingDialog::OpenBlindboxTestMode = std::function<void()>([] { BlindboxTestModeDialog::OpenDialog(); });
  }
}

void BlindboxPresenter::SetCollectTarget(std::int64_t value) {
  data->collectTarget = Clamped(value);
  MarkDirty();
  BlindboxUtil::LogTag({std::string("盲盒目标数：") + std::to_string(data->collectTarget)});
  listener.EmitEvent(EventType::OnProgressChange);
}

void BlindboxPresenter::SetCollect(std::int64_t value) {
  data->curCollect = 0;
  MarkDirty();
  AddCollect(value);
}

void BlindboxPresenter::AddCollect(std::int64_t value) {
  // Bounding the amount both ways first keeps the two 64-bit sums below from overflowing.
  value = std::clamp<std::int64_t>(value, -kMaxCount, kMaxCount);
  data->curCollect =
      std::clamp<std::int64_t>(data->curCollect + value, 0, std::max<std::int64_t>(data->collectTarget, 0));
  // The remainder modulo 5 in one step: a large amount must not loop once per five.
  std::int64_t track = data->collectTrack + value;
  // With 3 stored and 9 added, 12 becomes 2. A negative amount can take the sum below 0, and the
  // next line then stores 0.
  if (track > 4) track %= 5;
  data->collectTrack = static_cast<int>(std::max<std::int64_t>(track, 0));
  MarkDirty();
  BlindboxUtil::LogTag({std::string("盲盒物品收集：") + std::to_string(data->curCollect) + "  目标：" +
                        std::to_string(data->collectTarget)});
  // No target is no fill: 0/0 would store NaN, which the record cannot hold.
  const double percent = data->collectTarget > 0
                             ? static_cast<double>(data->curCollect) / static_cast<double>(data->collectTarget) * 100.0
                             : 0.0;
  SetProgress(percent);
}

void BlindboxPresenter::SetProgress(double percent) {
  // A box that is already full stays as it is, so further seconds neither award a second box nor
  // raise an event. This reads curCollect, which AddCollect has to update before calling here.
  if (data->curProgress >= 100 && isFull()) return;
  data->curProgress = 0;
  AddProgress(percent);
}

void BlindboxPresenter::AddProgress(double percent) {
  if (data->curProgress >= 100) return;
  if (!std::isfinite(percent)) percent = 0;
  data->curProgress += percent;
  // A fill of nothing also drops the collected amount, which keeps the two values in step.
  if (data->curProgress <= 0) {
    data->curProgress = 0;
    data->curCollect = 0;
  }
  BlindboxUtil::LogTag({std::string("盲盒物品进度：") + Orvane::CsText(data->curProgress)});
  if (data->curProgress >= 100) {
    data->curProgress = 100;
    AddNum(1);
    BlindboxUtil::LogTag({std::string("盲盒进度已满！增加1次开盒次数。")});
    BlindboxEventTrack::TrackGetBoxEventV6();
  }
  BlindboxUtil::LogTag({std::string("更新物品收集数：") + std::to_string(data->curCollect)});
  MarkDirty();
  listener.EmitEvent(EventType::OnProgressChange);
}

// The sum is formed in 64 bits because two ints could overflow before StoreNum clamps the result.
void BlindboxPresenter::AddNum(int value) { StoreNum(static_cast<std::int64_t>(data->blindBoxNum) + value); }

void BlindboxPresenter::SetNum(int value) { StoreNum(value); }

void BlindboxPresenter::StoreNum(std::int64_t value) {
  data->blindBoxNum = static_cast<int>(Clamped(value));
  MarkDirty();
  BlindboxUtil::LogTag({std::string("盲盒次数：") + std::to_string(data->blindBoxNum)});
}

void BlindboxPresenter::CostNum() {
  // Setting the amount to 0 makes isFull false, which lets SetProgress get past its early return
  // and empty the bar.
  SetCollect(0);
  listener.EmitEvent(EventType::OnCost);
}

bool BlindboxPresenter::Cost() {
  if (data->curProgress < 100 || data->blindBoxNum <= 0) return false;
  // OnCost is raised in here, before openNum goes up.
  CostNum();
  data->openNum = static_cast<int>(Clamped(static_cast<std::int64_t>(data->openNum) + 1));
  MarkDirty();
  BlindboxUtil::LogTag({std::string("盲盒已开启次数：") + std::to_string(data->openNum)});
  return true;
}

void BlindboxPresenter::ClearData() {
  data->openNum = 0;
  data->curCollect = 0;
  data->curProgress = 0;
  data->blindBoxNum = 0;
  data->collectTrack = 0;
  MarkDirty();
  listener.EmitEvent(EventType::OnProgressChange);
}

void BlindboxUtil::LogTag(const Orvane::Args& values) { SkinUtil::Log(Tag, values); }

void BlindboxEventTrack::TrackGetBoxEventV6() { RedeemEventTrack::Track512("get_blind"); }

void BlindboxEventTrack::Track_ClickBlindbox() { RedeemEventTrack::Track512("c_index", std::string("12")); }
