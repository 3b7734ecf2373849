// The daily lottery: coupons against the daily limit, picks, the bubble's chance, the draw
// at a new day (never a picked number), taking part yesterday by the local day of the game
// clock, the countdown and the prize amount.
#include "economy/LotteryPresenter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/SPlayer.h"
#include "game/CoreDataPresenter.h"
#include "game/GameCoreConfig.h"
#include "sdk/Mgr.h"
#include "support/RedeemFixture.h"

namespace {

using testsupport::RedeemFixture;
using Json = nlohmann::ordered_json;

Json LotteryOn() { return Json{{"lucky_gold_switch", 1}, {"function_switch", "1,3"}}; }

struct LotteryTest : ::testing::Test {
  void SetUp() override {
    p.OnInit();
    p.UseRandom(&rng);
    p.listener().OnCouponCountChanged(this, [this] { ++couponEvents; });
  }
  void TearDown() override {
    p.listener().Remove(this);
    p.UseRandom(nullptr);
  }
  // The shipped configuration with the lottery's numbers replaced.
  static void Config(int limit, int chance, int addChance, int price = 100) {
    auto& core = CoreDataPresenter::Instance();
    for (auto* held : {&core.gameCoreConfig, &core.defaultCoreConfig}) {
      if (!held->has_value()) continue;
      (*held)->lotteryDailyLimit = limit;
      (*held)->lotteryKeyChance = chance;
      (*held)->lotteryKeyAddChance = addChance;
      (*held)->lotteryPrice = price;
    }
  }
  void Coupons(int n) {
    p.ClearCoupon_Test();
    if (n > 0) {
      ASSERT_TRUE(p.AddCoupon(n));
    }
  }

  RedeemFixture f{LotteryOn()};
  LotteryPresenter& p = LotteryPresenter::Instance();
  engine::Random rng;  // the lottery's draws, seeded by each test
  int couponEvents = 0;
};

TEST_F(LotteryTest, OpenOnlyWithMoneyModeTheSwitchAndAPrice) {
  struct Case {
    Json ab;
    int price;
    bool open;
  };
  const Case cases[] = {
      {LotteryOn(), 100, true},
      {Json{{"lucky_gold_switch", 0}, {"function_switch", "1,3"}}, 100, false},  // money mode off
      {Json{{"lucky_gold_switch", 1}, {"function_switch", "1,2"}}, 100, false},  // A/B switch off
      {LotteryOn(), 0, false},                                                   // no price
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ab.dump() + " price " + std::to_string(c.price));
    RedeemFixture::SetAb(c.ab);
    sdk::bridge::Mgr::Instance().PostAbListener("eid", false);
    Config(6, 5, 5, c.price);
    EXPECT_EQ(LotteryPresenter::OpenLottery(), c.open);
    // A closed lottery never offers a bubble.
    if (!c.open) {
      EXPECT_FALSE(p.CheckLotteryCouponAppear());
    }
  }
}

TEST_F(LotteryTest, CouponsStayWithinTheDailyLimitWithTodaysPicks) {
  Config(3, 100, 0);
  EXPECT_TRUE(p.AddCoupon(1));
  EXPECT_TRUE(p.AddCoupon(1));
  p.SubmitSelectNumber(4);
  EXPECT_EQ(p.couponCount(), 1);
  // Two coupons and one pick reach the limit of 3: no bubble, no coupon.
  EXPECT_TRUE(p.AddCoupon(1));
  EXPECT_FALSE(p.AllowAddCoupon());
  EXPECT_FALSE(p.CheckLotteryCouponAppear());
  EXPECT_FALSE(p.AddCoupon(1));
  EXPECT_EQ(p.couponCount(), 2);
  EXPECT_EQ(couponEvents, 4);  // three gains and the pick's spend; refusals raise nothing
  // Spending checks what is held.
  EXPECT_FALSE(p.CostCoupon(3));
  EXPECT_FALSE(p.CostCoupon(0));
  EXPECT_TRUE(p.CostCoupon(2));
  EXPECT_EQ(p.couponCount(), 0);
  // Coupons outlive the day; only the picks go.
  Config(9, 100, 0);
  Coupons(2);
  p.OnNewDay();
  EXPECT_EQ(p.couponCount(), 2);
  EXPECT_TRUE(p.GetSelectedNumbers().empty());
}

TEST_F(LotteryTest, PicksNeedACouponAndNeverRepeat) {
  Config(9, 100, 0);
  engine::LogCapture capture;
  p.SubmitSelectNumber(5);  // no coupon
  EXPECT_TRUE(p.GetSelectedNumbers().empty());
  Coupons(3);
  Orvane::SPlayer::curTime = RedeemFixture::kNow + 60;
  p.SubmitSelectNumber(5);
  p.SubmitSelectNumber(5);  // already picked: nothing
  p.SubmitSelectNumber(0);  // not a lottery number
  p.SubmitSelectNumber(10);
  p.SubmitSelectNumber(2);
  EXPECT_EQ(p.GetSelectedNumbers(), (std::vector<int>{5, 2}));
  EXPECT_TRUE(p.IsSelected(2));
  EXPECT_FALSE(p.IsSelected(3));
  EXPECT_EQ(p.couponCount(), 1);
  EXPECT_EQ(p.lastInvolvedTime(), RedeemFixture::kNow + 60);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "pick 10 is not a number from 1 to 9"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "submit_number--espands:eb_key1,2#"));
}

TEST_F(LotteryTest, BubbleChanceGrowsAfterAMissAndFallsBackAfterAHit) {
  Config(9, 20, 10);
  // A chance of 1 always hits, so a run of misses ends at the latest when the chance gets there.
  std::vector<double> used;
  rng.Seed(3);
  bool hitSeen = false;
  for (int i = 0; i < 40 && !hitSeen; ++i) {
    const double before = p.curAppearChance() < 0 ? 0.2 : p.curAppearChance();
    used.push_back(before);
    hitSeen = p.CheckLotteryCouponAppear();
    if (!hitSeen) {
      EXPECT_NEAR(p.curAppearChance(), std::min(1.0, before + 0.1), 1e-9);
    }
  }
  ASSERT_TRUE(hitSeen);
  EXPECT_LE(used.size(), 9u);  // 0.2, 0.3, ... 1.0
  EXPECT_NEAR(p.curAppearChance(), 0.2, 1e-9);
  // The chance in use goes back to the configured one at a hit: from 100 % on, every load
  // brings a bubble while one is allowed.
  Config(1, 100, 10);
  for (int i = 0; i < 20 && !p.CheckLotteryCouponAppear(); ++i) {
  }
  EXPECT_DOUBLE_EQ(p.curAppearChance(), 1.0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(p.CheckLotteryCouponAppear());
  Coupons(1);
  EXPECT_FALSE(p.CheckLotteryCouponAppear());
}

TEST_F(LotteryTest, TheDrawNeverGivesAPickedNumberAndCoversTheOthers) {
  Config(9, 100, 0);
  rng.Seed(17);
  std::set<int> drawn;
  for (int day = 0; day < 300; ++day) {
    Coupons(3);
    for (int n : {3, 5, 7}) p.SubmitSelectNumber(n);
    p.set_dailyOpenTimes(2);
    p.OnNewDay();
    drawn.insert(p.yesterdayWinNum());
    EXPECT_TRUE(p.GetSelectedNumbers().empty());
    EXPECT_EQ(p.dailyOpenTimes(), 0);
  }
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 4, 6, 8, 9}));
  // A day without picks draws among all nine.
  drawn.clear();
  for (int day = 0; day < 300; ++day) {
    p.OnNewDay();
    drawn.insert(p.yesterdayWinNum());
  }
  EXPECT_EQ(drawn.size(), 9u);
  // The same seed draws the same numbers.
  auto sequence = [&] {
    rng.Seed(99);
    std::vector<int> out;
    for (int i = 0; i < 5; ++i) {
      p.OnNewDay();
      out.push_back(p.yesterdayWinNum());
    }
    return out;
  };
  EXPECT_EQ(sequence(), sequence());
}

// The lottery runs in the background of every level load and new day: its draws must not
// move the numbers the game's own generator gives the levels and rewards.
TEST_F(LotteryTest, DrawsLeaveTheGamesOwnRandomNumbersAlone) {
  Config(9, 50, 10);
  engine::Random& game = f.fx.engine.GetRandom();
  game.Seed(5);
  const int expected = game.Range(0, 1000000);
  game.Seed(5);
  p.OnNewDay();
  for (int i = 0; i < 5; ++i) p.CheckLotteryCouponAppear();
  EXPECT_EQ(game.Range(0, 1000000), expected);
}

TEST_F(LotteryTest, ADayWithEveryNumberPickedKeepsTheLastNumber) {
  Config(20, 100, 0);
  Coupons(9);
  for (int n = 1; n <= 9; ++n) p.SubmitSelectNumber(n);
  const int before = p.yesterdayWinNum();
  engine::LogCapture capture;
  p.OnNewDay();
  EXPECT_EQ(p.yesterdayWinNum(), before);
  EXPECT_TRUE(p.GetSelectedNumbers().empty());
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no draw, the last number"));
}

TEST_F(LotteryTest, TakingPartYesterdayFollowsTheLocalDayOfTheGameClock) {
  Config(9, 100, 0);
  constexpr std::int64_t kHour = 3600;
  // 2023-11-14 00:00 UTC.
  constexpr std::int64_t kDayStartUtc = 1699920000;
  struct Case {
    int zoneHours;
    int pickHour;    // local
    int checkHours;  // after the pick
    bool yesterday;
  };
  const Case cases[] = {
      // UTC+8: a pick at 07:00 local is the previous UTC day, at 23:00 the same UTC day.
      {8, 7, 18, true},    // 01:00 local the next day
      {8, 7, 16, false},   // 23:00 local the same day
      {8, 23, 2, true},    // 01:00 local the next day, the same UTC day
      {8, 23, 26, false},  // two local days later
      // UTC-5: a pick at 23:00 local is the next UTC day.
      {-5, 23, 2, true},  // 01:00 local the next day, the same UTC day
      {-5, 23, 0, false},
      {-5, 7, 18, true},  // 01:00 local the next day
      {-5, 7, 16, false},
      {-5, 7, 41, false},  // 00:00 two local days later
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("UTC" + std::to_string(c.zoneHours) + ", pick at " + std::to_string(c.pickHour) + ":00 local, +" +
                 std::to_string(c.checkHours) + " h");
    f.fx.sdkSide.device.SetFixedZone(c.zoneHours * static_cast<int32_t>(kHour));
    const std::int64_t pick = kDayStartUtc - c.zoneHours * kHour + c.pickHour * kHour;
    Coupons(1);
    Orvane::SPlayer::curTime = pick;
    p.SubmitSelectNumber(p.IsSelected(1) ? 2 : 1);
    Orvane::SPlayer::curTime = pick + c.checkHours * kHour;
    EXPECT_EQ(p.isInvolvedYesterday(), c.yesterday);
    p.OnNewDay();
  }
  // Never picked: not taking part.
  f.fx.sdkSide.device.SetFixedZone(0);
  LOTTERY::LotteryData fresh;
  EXPECT_EQ(fresh.lastInvolvedTime, 0);
}

TEST_F(LotteryTest, CountdownRunsToTheNextLocalMidnight) {
  f.fx.sdkSide.device.SetFixedZone(8 * 3600);
  // 2023-11-14 23:59:50 at UTC+8.
  Orvane::SPlayer::curTime = 1699920000 + 16 * 3600 - 10;
  EXPECT_EQ(p.GetNextOpenTimeStr(), "00:00:10");
  Orvane::SPlayer::curTime += 11;
  EXPECT_EQ(p.GetNextOpenTimeStr(), "23:59:59");
  Orvane::SPlayer::curTime = 0;
  EXPECT_EQ(p.GetNextOpenTimeStr(), "NetworkError");
}

TEST_F(LotteryTest, PrizeAmountNeedsAMainGameAndItsScale) {
  Config(6, 5, 5, 100);
  // No main game chosen: no amount (not the element before the table).
  EXPECT_EQ(LotteryPresenter::PrizeAmount(), std::nullopt);
  ASSERT_EQ(RedeemFixture::redeem().SetFirstSelectGame(RedeemGameType::FF), ResultCode::Ok);
  EXPECT_EQ(LotteryPresenter::PrizeAmount(), 150);  // scales[1] = 1.5
  RedeemFixture::UseRedeems([](Json& r) { r["scales"] = Json::array({1.0}); });
  EXPECT_EQ(LotteryPresenter::PrizeAmount(), std::nullopt);  // no entry for game 2
  RedeemFixture::UseRedeems([](Json& r) { r.erase("scales"); });
  EXPECT_EQ(LotteryPresenter::PrizeAmount(), std::nullopt);
}

}  // namespace
