/*
 * Keeps the lottery's saved state and decides its coupons, picks and daily draw. A bubble check
 * may allow a coupon, AddCoupon stores it, and SubmitSelectNumber turns it into one of today's
 * picks. OnNewDay then draws from the numbers not picked and empties the picks, so the next day
 * starts with the last number and whatever coupons remain. Changes go straight into the record
 * behind _data and mark it dirty, and coupon changes also raise an event for the listeners. OnInit
 * must come first, because nearly everything else reads through the pointers it sets.
 */
#include "economy/LotteryPresenter.h"

#include <algorithm>

#include "economy/LotteryDialog.h"
#include "engine/Log.h"
#include "framework/EngineAccess.h"
#include "framework/SDateManager.h"
#include "framework/SPlayer.h"
#include "framework/TimeUtil.h"
#include "framework/Util.h"
#include "game/BottomView.h"
#include "game/CoreDataPresenter.h"
#include "game/GameAbData.h"
#include "game/ResultCode.h"
#include "redeem/XRedeemPresenter.h"
#include "sdk/Track.h"

namespace {

// Gives "[3,7]" for the picks 3 and 7, and "[]" for none.
std::string JoinNums(const std::vector<int>& nums) {
  // Appended piece by piece: GCC 12 at -O2 takes the literal-plus-string form for an overlap.
  std::string out = "[";
  for (size_t i = 0; i < nums.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(nums[i]);
  }
  out += ']';
  return out;
}

}  // namespace

void LotteryPresenter::OnInit() {
  _option = &Orvane::SDataManager::GetOption<LOTTERY::LotteryData>();
  _data = &_option->data;
  // The cast keeps the low 32 bits of the millisecond clock, which still differ from one start to
  // the next.
  _ownRandom.Seed(static_cast<uint32_t>(Orvane::EngineAccess::Device().UnixTimeMilliseconds()));
  // A stand-in entry a test gave before start-up keeps its place.
  if (BottomView::Feature(ButtonType::Lottery) != nullptr) return;
  BottomFeature f;
  // The callbacks fetch the presenter through Instance() when they run, so none of them holds a
  // pointer to this object.
  f.isOpen = [] { return OpenLottery(); };
  f.open = [] { LotteryDialog::OpenDialog(); };
  f.markCount = [] { return Instance().couponCount(); };
  f.wantsFinger = [] { return !Instance().finishFirstGuide(); };
  f.onMarkChange = [](const void* owner, std::function<void()> cb) {
    Instance().listener().OnCouponCountChanged(owner, std::move(cb));
  };
  f.removeListeners = [](const void* owner) { Instance().listener().RemoveGone(owner); };
  BottomView::ProvideFeature(ButtonType::Lottery, std::move(f));
}

bool LotteryPresenter::OpenLottery() {
  // Missing A/B data counts as closed, so the lottery stays off until that data is there.
  const auto ab = CoreDataPresenter::GameAbData();
  if (ab == nullptr || !ab->openMoney() || !ab->openLottery()) return false;
  return CoreDataPresenter::GameCoreConfig().lotteryPrice != 0;
}

void LotteryPresenter::set_finishFirstGuide(bool value) {
  if (_data->finishFirstGuide == value) return;
  _data->finishFirstGuide = value;
  _option->SetDirty(true);
}

void LotteryPresenter::set_dailyOpenTimes(int value) {
  if (_data->dailyOpenDialogTimes == value) return;
  _data->dailyOpenDialogTimes = value;
  _option->SetDirty(true);
}

bool LotteryPresenter::isInvolvedYesterday() const {
  const std::int64_t now = Orvane::SPlayer::curTime;
  const std::int64_t today = Orvane::SDateManager::LocalDayNumber(now);
  const std::int64_t picked = Orvane::SDateManager::LocalDayNumber(_data->lastInvolvedTime);
  LogDebug(std::string("摇奖机 上次选号时间=") + std::to_string(_data->lastInvolvedTime), picked,
           std::string("当前天=") + std::to_string(now), today,
           std::string("间隔天数=") + std::to_string(today - picked));
  // The test for 0 keeps a player who never picked from being matched by day number. If today is
  // day 100, a pick on day 99 counts, while one on day 98 or 100 does not.
  return _data->lastInvolvedTime > 0 && today - picked == 1;
}

bool LotteryPresenter::AllowAddCoupon() const {
  const int limit = CoreDataPresenter::GameCoreConfig().lotteryDailyLimit;
  // Spending a coupon on a pick moves one from the second term to the first, so picking frees no
  // room. With a limit of 3, one pick and one coupon still allow another; two picks and one coupon
  // do not.
  return static_cast<int>(_data->selectNums.size()) + _data->couponCount < limit;
}

bool LotteryPresenter::AddCoupon(int cnt) {
  if (cnt <= 0 || !AllowAddCoupon()) return false;
  sdk::SdkTrack::Track512Commit("get_ticket", cnt);
  _data->couponCount += cnt;
  _option->SetDirty(true);
  _listener.EmitEvent(EventType::OnCouponCountChanged);
  return true;
}

bool LotteryPresenter::CostCoupon(int cnt) {
  // All or nothing: when fewer than cnt coupons are held, none are taken and no event is raised.
  if (cnt <= 0 || _data->couponCount < cnt) return false;
  _data->couponCount -= cnt;
  _option->SetDirty(true);
  _listener.EmitEvent(EventType::OnCouponCountChanged);
  return true;
}

bool LotteryPresenter::IsSelected(int num) const {
  return std::find(_data->selectNums.begin(), _data->selectNums.end(), num) != _data->selectNums.end();
}

void LotteryPresenter::SubmitSelectNumber(int num) {
  if (num < kLowestNum || num > kHighestNum) {
    engine::Log::Warning("LotteryPresenter: pick " + std::to_string(num) + " is not a number from 1 to 9; ignored");
    return;
  }
  if (!AllowSelectNumber() || IsSelected(num)) return;
  _data->lastInvolvedTime = Orvane::SPlayer::curTime;
  // The pick is stored before the coupon is spent, so a listener woken by the coupon event already
  // finds it in the list.
  _data->selectNums.push_back(num);
  CostCoupon(1);  // dirties the record and raises the coupon event
  _option->SetDirty(true);
  sdk::SdkTrack::Track512Commit("submit_number", static_cast<int32_t>(_data->selectNums.size()));
}

void LotteryPresenter::OnNewDay() {
  Orvane::SPresenter::OnNewDay();
  // Used for the log below only; the draw takes place whether or not the player took part.
  const bool involved = isInvolvedYesterday();
  _data->dailyOpenDialogTimes = 0;
  std::vector<int> candidates;
  for (int n = kLowestNum; n <= kHighestNum; ++n) {
    if (!IsSelected(n)) candidates.push_back(n);
  }
  // A copy, because the list is cleared before the log prints it.
  const std::vector<int> picks = _data->selectNums;
  if (candidates.empty()) {
    // Every number was picked (a record no dialog can make): drawing one of them would let a
    // pick win, so the day has no draw and the last number stays.
    engine::Log::Warning("LotteryPresenter: every number was picked yesterday " + JoinNums(picks) +
                         "; no draw, the last number " + std::to_string(_data->lastWinNum) + " stays");
  } else {
    // The upper bound is exclusive, so the index stays inside the list. With 2 and 5 picked the
    // candidates are 1, 3, 4, 6, 7, 8, 9, and index 3 draws 6.
    _data->lastWinNum = candidates[static_cast<size_t>(_random->Range(0, static_cast<int>(candidates.size())))];
  }
  // Must follow the building of the candidates, which reads these picks through IsSelected.
  // Coupons are left alone and carry over.
  _data->selectNums.clear();
  _option->SetDirty(true);
  if (Orvane::Util::IsLog) {
    const std::string when = Orvane::EngineAccess::Device().FormatLocal(_data->lastInvolvedTime, "%Y-%m-%d %H:%M:%S");
    LogDebug(std::string("昨天是否参与=") + (involved ? "True" : "False"), std::string("上次选号时间=") + when,
             std::string("昨天选号=") + JoinNums(picks),
             std::string("昨天中奖号码=") + std::to_string(_data->lastWinNum));
  }
}

bool LotteryPresenter::CheckLotteryCouponAppear() {
  if (!OpenLottery()) {
    LogDebug(std::string("摇奖机代券，不生成，开关=false"));
    return false;
  }
  if (!AllowAddCoupon()) {
    LogDebug(std::string("摇奖机代券，不生成，今日已选号码数=") + std::to_string(_data->selectNums.size()),
             std::string("剩余代券数=") + std::to_string(_data->couponCount),
             std::string("每日限制数") + std::to_string(CoreDataPresenter::GameCoreConfig().lotteryDailyLimit));
    return false;
  }
  const auto& config = CoreDataPresenter::GameCoreConfig();
  const double base = config.lotteryKeyChance / 100.0;
  // The chance is not part of the saved record, so each run of the game begins again at the base.
  // The two refusals above return before it is touched, so they do not raise it.
  if (_curAppearChance < 0) _curAppearChance = base;
  const double used = _curAppearChance;
  // As RandomUtil::IsInChance: a whole number below a million against the chance in millionths.
  const bool hit = used >= 1.0 || (used > 0.0 && _random->Range(0, 1000000) < static_cast<int>(used * 1000000.0));
  // With a base of 20 and a step of 10 percent, misses lead from 0.2 to 0.3 to 0.4, and a hit goes
  // back to 0.2. The cap at 1.0 makes the next bubble certain.
  _curAppearChance = hit ? base : std::min(1.0, _curAppearChance + config.lotteryKeyAddChance / 100.0);
  LogDebug(std::string("摇奖机代券，当前出现概率=") + std::to_string(used),
           std::string("中奖结果=") + (hit ? "True" : "False"),
           std::string("下次概率=") + std::to_string(_curAppearChance));
  return hit;
}

std::string LotteryPresenter::GetNextOpenTimeStr() const {
  const std::int64_t now = Orvane::SPlayer::curTime;
  // A clock of 0 means no time is known yet, and a countdown from it would be meaningless.
  if (now == 0) return ResultCodeName(ResultCode::NetworkError);
  return GameBase::TimeUtil::FormatSecondsWithDay(Orvane::SDateManager::GetNextNewDayWithLocalTime(now) - now);
}

std::optional<std::int64_t> LotteryPresenter::PrizeAmount() {
  const int game = static_cast<int>(XRedeemPresenter::Instance().firstSelectGame());
  const RedeemConfig* config = XRedeemPresenter::redeemConfig();
  // Games count from 1 while scales is indexed from 0, so game 2 reads entry 1 and needs at least
  // two entries.
  if (game < 1 || config == nullptr || !config->scales || static_cast<size_t>(game) > config->scales->size()) {
    return std::nullopt;
  }
  const double scale = (*config->scales)[static_cast<size_t>(game - 1)];
  // The small addition keeps the cut to a whole number from losing a unit to rounding: 0.29 times
  // 100 comes out just under 29 in a double and would otherwise give 28.
  return static_cast<std::int64_t>(scale * CoreDataPresenter::GameCoreConfig().lotteryPrice + 0.0001);
}

void LotteryPresenter::ClearCoupon_Test() {
  _data->couponCount = 0;
  _option->SetDirty(true);
  // Raised even when the count was already 0, so views refresh after each call.
  _listener.EmitEvent(EventType::OnCouponCountChanged);
}

void LotteryPresenter::ClearDailyOpenTimes_Test() { set_dailyOpenTimes(0); }
