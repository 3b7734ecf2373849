#pragma once

// The daily number lottery. Coupons come from the coupon bubble that sometimes crosses the
// main screen when a level loads; each coupon buys one pick of a number from 1 to 9 for the
// day. At every new day the presenter draws the day's number among the numbers the player
// did NOT pick and clears the picks: a pick can never be the drawn number, and the lottery
// pays nothing. The machine dialog shows the draw on its first opening of the next day.
//
// The day of a time is the local day of the game clock (the zone's standard offset, as
// SDateManager turns days), so "took part yesterday" and the draw share one day boundary.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "framework/RecordFields.h"
#include "framework/SDataManager.h"
#include "framework/SPresenter.h"

namespace LOTTERY {

struct LotteryData {
  static constexpr const char* kStoreName = "LOTTERY.LotteryData";

  bool finishFirstGuide = false;      // the machine dialog was opened with a coupon in hand
  int dailyOpenDialogTimes = 0;       // machine dialog openings today; 0 after the draw
  std::vector<int> selectNums;        // today's picks in pick order, 1..9, no repeats
  int couponCount = 0;                // coupons held, kept across days
  int lastWinNum = 1;                 // the last drawn number
  std::int64_t lastInvolvedTime = 0;  // clock time (Unix seconds) of the last pick; 0: never

  static void DeclareFields(Orvane::RecordFields<LotteryData>& f) {
    f.Field("finishFirstGuide", &LotteryData::finishFirstGuide)
        .Field("dailyOpenDialogTimes", &LotteryData::dailyOpenDialogTimes)
        .Within(0, 1e9)
        .Field("selectNums", &LotteryData::selectNums)
        .Within(1, 9)
        .AtMost(9)
        .Field("couponCount", &LotteryData::couponCount)
        .Within(0, 1e6)
        .Field("lastWinNum", &LotteryData::lastWinNum)
        .Within(1, 9)
        .Field("lastInvolvedTime", &LotteryData::lastInvolvedTime)
        .Within(0, 4102444800.0);
  }
};

}  // namespace LOTTERY

class LotteryPresenter : public Orvane::Presenter<LotteryPresenter> {
 public:
  enum class EventType { OnCouponCountChanged = 0 };

  class Listener : public Orvane::SEventDispatch<EventType> {
   public:
    void OnCouponCountChanged(const void* owner, std::function<void()> cb) {
      Add(owner, EventType::OnCouponCountChanged, std::move(cb));
    }
  };

  static constexpr int kLowestNum = 1;
  static constexpr int kHighestNum = 9;

  void OnInit() override;
  void OnNewDay() override;
  std::string logTag() const override { return "LotteryPresenter"; }
  Orvane::ISRemoveAbleContainer* listenerContainer() override { return &_listener; }
  Listener& listener() { return _listener; }

  // Money mode, the A/B list's "3" and a lottery price other than 0.
  static bool OpenLottery();

  int couponCount() const { return _data->couponCount; }
  bool finishFirstGuide() const { return _data->finishFirstGuide; }
  void set_finishFirstGuide(bool value);
  int dailyOpenTimes() const { return _data->dailyOpenDialogTimes; }
  void set_dailyOpenTimes(int value);
  int yesterdayWinNum() const { return _data->lastWinNum; }
  std::int64_t lastInvolvedTime() const { return _data->lastInvolvedTime; }
  // The last pick fell on the local day before the clock's current one.
  bool isInvolvedYesterday() const;

  // Today's picks plus the coupons held stay below the daily limit.
  bool AllowAddCoupon() const;
  bool AddCoupon(int cnt);
  bool CostCoupon(int cnt);
  bool AllowSelectNumber() const { return _data->couponCount > 0; }
  // Spends a coupon on `num` (1..9); nothing without a coupon or for a number picked today.
  void SubmitSelectNumber(int num);
  bool IsSelected(int num) const;
  std::vector<int> GetSelectedNumbers() const { return _data->selectNums; }

  // Whether a coupon bubble is to be shown at this level load; the chance grows after every
  // load without one and falls back after a bubble.
  bool CheckLotteryCouponAppear();
  // Time left until the next draw (the next local midnight), or "NetworkError" before the
  // clock has a time.
  std::string GetNextOpenTimeStr() const;

  // The prize line's amount for the chosen main game: its `scales` entry times the lottery
  // price. None while no main game is chosen or `scales` has no entry for it.
  static std::optional<std::int64_t> PrizeAmount();

  void ClearCoupon_Test();
  void ClearDailyOpenTimes_Test();

  // The chance of a bubble at the next level load; below 0 until the first ask of the run.
  double curAppearChance() const { return _curAppearChance; }

  // The generator of the day's number and of the bubble's chance: the lottery's own (seeded
  // from the device clock when the presenter starts), so a feature that runs in the
  // background never shifts the numbers the levels and rewards draw. Tests hand in theirs;
  // nullptr goes back to the own one.
  void UseRandom(engine::Random* random) { _random = random != nullptr ? random : &_ownRandom; }

 private:
  Orvane::SDataOption<LOTTERY::LotteryData>* _option = nullptr;
  LOTTERY::LotteryData* _data = nullptr;
  Listener _listener;
  double _curAppearChance = -1;
  engine::Random _ownRandom;
  engine::Random* _random = &_ownRandom;
};
