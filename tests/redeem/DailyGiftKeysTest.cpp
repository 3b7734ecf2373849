/*
 * Drives the redeem presenter through the daily gift, the key counter, the layout 5 grades and the
 * ticker, and compares each answer with the shipped or an edited configuration. The tests build a
 * fixture first, since the presenter, wallet, switches and configuration are shared state that the
 * static fixture helpers then change in place. Inside a test the steps build on each other: flags,
 * counts and balances left by one step are the input of the next. The day change is called by hand
 * in the first test and comes from the clock in the last one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/SDateManager.h"
#include "framework/SPlayer.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemPresenter.h"
#include "support/FrameworkFixture.h"
#include "support/RedeemFixture.h"

namespace {

using testsupport::RedeemFixture;
using Json = nlohmann::ordered_json;

// Shipped gift amounts: first claim 500 diamonds, later 300 x the diamond coefficient, gold
// 20000 x the gold coefficient from 9000 basis points of the diamond target (10000) on.
TEST(RedeemDailyGift, DaysOfClaimsFromTheFirstToTheGoldGift) {
  RedeemFixture f;
  XRedeemPresenter& p = RedeemFixture::redeem();
  auto& wallet = RedeemFixture::wallet();
  struct Day {
    const char* what;
    std::int64_t diamondsBefore;
    GameOutType kind;
    double reward;
  };
  const Day days[] = {
      {"day 1, the guided claim", 0, GameOutType::Diamond, 500},
      {"day 2, coefficient 1 at 500 diamonds", 500, GameOutType::Diamond, 300.000001},
      {"day 3, coefficient 0.7 at 5000 diamonds", 5000, GameOutType::Diamond, 210.000001},
      {"day 4, at the limit the gift is gold", 9000, GameOutType::Gold, 0},
  };
  // The days share one fixture, so the claim flag set at the end of a pass is what OnNewDay has to
  // clear at the start of the next.
  for (const Day& day : days) {
    SCOPED_TRACE(day.what);
    p.OnNewDay();
    EXPECT_FALSE(p.hasGetDailyDiamond());
    // Add works on top of the balance, so it is emptied first to make the balance exactly the
    // row's.
    wallet.Clear(RewardItemType::Diamond);
    wallet.Add(RewardItemType::Diamond, day.diamondsBefore);
    const auto gift = p.GetDailyRewardDiamondV3();
    EXPECT_EQ(gift.type, day.kind);
    if (day.kind == GameOutType::Diamond) {
      // The later gifts carry 0.000001 on top of the product: 300 x 0.7 = 210 is expected as
      // 210.000001, and the tolerance is fine enough to notice if that part is lost.
      EXPECT_NEAR(gift.reward, day.reward, 1e-9);
    } else {
      const double coef = XRedeemHelper::configAdapter().goldRewardCoef();
      // The gold row holds no amount of its own; the expected one is worked out from the live
      // coefficient, cut to a whole number and raised to at least 1.
      EXPECT_EQ(gift.reward, std::max(1.0, std::trunc(coef * 20000)));
    }
    p.set_hasGetDailyDiamond(true);
    p.set_isReceiveGuideVal(true);  // the first claim goes with the new-player gift
  }
}

TEST(RedeemDailyGift, TheGoldGiftIsAtLeastOneAndTheFirstClaimIgnoresTheCoefficient) {
  RedeemFixture f;
  RedeemFixture::UseRedeems([](Json& r) {
    r["dailyDiamondGold"] = 3;
    r["dailyDiamond1"] = 5;
    r["dailyDiamondLimit"] = 9000;
  });
  XRedeemPresenter& p = RedeemFixture::redeem();
  // 3 x 0.000001 cuts to 0, which is the case the lower bound of 1 exists for.
  RedeemFixture::Balances(3000000, 0);  // gold at its target: coefficient 0.000001
  EXPECT_EQ(p.GetDailyRewardDiamondV3().reward, 5);
  // 9500 of 10000 passes the limit of 9000. The guide flag is still unset, so the limit decides
  // before the first-claim amount does.
  RedeemFixture::Balances(3000000, 9500);
  const auto gold = p.GetDailyRewardDiamondV3();
  EXPECT_EQ(gold.type, GameOutType::Gold);
  EXPECT_EQ(gold.reward, 1);
}

TEST(RedeemKeys, ProgressRatioAndGrantsFollowTheKeyTable) {
  RedeemFixture f(Json{{"open_key", 1}});
  XRedeemPresenter& p = RedeemFixture::redeem();
  EXPECT_EQ(p.KeyTarget(), 10);
  // Shipped key table: 0 -> 0, 5000 -> 20, 8000 -> 50, 10000 -> 100.
  const std::pair<std::int64_t, std::int64_t> rows[] = {{0, 0},  {4, 0},    {5, 20},  {7, 20},
                                                        {8, 50}, {10, 100}, {25, 100}};
  // Progress is in basis points of the target of 10, so one key is 1000. The ratio is that of the
  // highest row reached, without interpolation: 7 keys give 7000 and stay at 20. Past the target
  // the progress runs on, 25 keys giving 25000, while the ratio stays at 100.
  for (auto [keys, ratio] : rows) {
    p.set_curKeyCount(keys);
    EXPECT_EQ(p.GetKeyProgress(), keys * 1000) << keys;
    EXPECT_EQ(p.GetKeyRatio(), ratio) << keys;
  }
  engine::LogCapture log;
  p.set_curKeyCount(2);
  p.AddKeyV5(3);
  EXPECT_EQ(p.curKeyCount(), 5);
  // The tracked number is the total after the grant, 2 + 3 = 5, not the 3 keys added.
  EXPECT_TRUE(log.Contains(testsupport::TrackLine("get_key", "eb_key1,5#")));
  // Key redeeming is on for the value 1 alone; with 2 the grant is dropped.
  RedeemFixture::SetAb(Json{{"open_key", 2}});
  p.AddKeyV5(3);
  EXPECT_EQ(p.curKeyCount(), 5);

  int resets = 0;
  p.listener.OnResetGrad(&resets, [&] { ++resets; });
  // 0.55 of the target of 10 is 5.5 keys, held as 5 whole ones.
  p.test_SetKeyProgressAll(0.55);
  EXPECT_EQ(p.curKeyCount(), 5);
  p.test_ClearKeyData();
  EXPECT_EQ(p.curKeyCount(), 0);
  EXPECT_EQ(resets, 2);
  // The callback refers to a local of this test, so it has to leave the presenter's listener
  // before the local goes.
  p.listener.Remove(&resets);

  // A target of 0 has to give a progress of 0 and not a division by it.
  RedeemFixture::SetAb(Json{{"collect_key", 0}});
  EXPECT_EQ(p.GetKeyProgress(), 0);
}

TEST(RedeemGrades, DaysLinesRecordsAndStoredGradesPastTheList) {
  RedeemFixture f;
  XRedeemPresenter& p = RedeemFixture::redeem();
  // The last digit of the id picks the entry of the day list for its kind: 502 takes the second of
  // 5,10,15 and 513 the third of 3,6,9.
  EXPECT_EQ(p.GetRedeemTimeStrV5(502), "10");
  EXPECT_EQ(p.GetRedeemTimeStrV5(513), "9");
  EXPECT_EQ(p.GetRedeemTimeStrV5(520), "");  // a Task item has no days line
  EXPECT_EQ(p.GetRedeemTimeStrV5(12345), "");
  RedeemFixture::UseRedeems([](Json& r) {
    r["redeemListV5"]["504"] = {{"id", 504}, {"outType", 1}, {"collectTarget", 4}, {"timeStr", "own 4"}};
    r["redeemListV5"]["500"] = {{"id", 500}, {"outType", 1}, {"collectTarget", 4}, {"timeStr", "own 0"}};
  });
  // The last digits 4 and 0 have no entry in a list of three, so the item's own timeStr is shown.
  EXPECT_EQ(p.GetRedeemTimeStrV5(504), "own 4");
  EXPECT_EQ(p.GetRedeemTimeStrV5(500), "own 0");
  RedeemFixture::SetAb(Json{{"coin_show_day", "1,2"}});
  EXPECT_EQ(p.GetRedeemTimeStrV5(502), "2");
  EXPECT_EQ(p.GetRedeemTimeStrV5(503), "15");

  std::vector<int> ticker;
  // The ticker keeps the order of the configuration object, so 504 and 500, added last, come last
  // whatever their ids.
  for (const auto& row : p.GetRecordShowListV5()) ticker.push_back(row.redeemId);
  EXPECT_EQ(ticker, (std::vector<int>{501, 502, 503, 511, 512, 513, 504, 500}));

  p.set_selectGrad_gold(2);
  EXPECT_EQ(p.SelectedGrade(GameOutType::Gold, 3), 2);
  engine::LogCapture log;
  // A stored grade is an index from 0: 2 fits three grades, but with two it reads as no selection
  // (-1) and leaves a warning.
  EXPECT_EQ(p.SelectedGrade(GameOutType::Gold, 2), -1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "lies past the 2 grades"));
  EXPECT_EQ(p.SelectedGrade(GameOutType::Diamond, 3), -1);

  RedeemFixture::Balances(0, 3000);
  ASSERT_EQ(p.DoRedeemV5(511, RedeemGameType::FF, "acc"), ResultCode::Ok);
  int resets = 0;
  p.listener.OnResetGrad(&resets, [&] { ++resets; });
  p.test_ClearDataV5();
  EXPECT_TRUE(p.GetCashOutRecords().empty());
  EXPECT_EQ(p.selectGrad_gold(), -1);
  EXPECT_EQ(resets, 1);
  p.listener.Remove(&resets);
}

TEST(RedeemGrades, TheTickerIdIsDrawnFromTheListAndEmptyWithoutOne) {
  RedeemFixture f;
  XRedeemPresenter& p = RedeemFixture::redeem();
  const auto& ids = XRedeemPresenter::redeemConfig()->idV5;
  for (int i = 0; i < 20; ++i) EXPECT_NE(std::find(ids.begin(), ids.end(), p.RandomIDV5()), ids.end());
  RedeemFixture::UseRedeems([](Json& r) { r["idV5"] = Json::array(); });
  engine::LogCapture log;
  EXPECT_EQ(p.RandomIDV5(), "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "idV5 is empty"));
}

}  // namespace

namespace {

// Several days of the real clock at UTC+8: each local midnight clears the daily gift flag
// (with its event), and keys and grades stay as they were.
TEST(RedeemDays, EachLocalMidnightReopensTheDailyGiftAndKeepsKeysAndGrades) {
  // 2023-11-14 23:00:00 at UTC+8.
  constexpr std::int64_t kStartMs = (1699920000LL + 15 * 3600) * 1000;
  testsupport::FrameworkFixture f({}, kStartMs, 8 * 3600);
  Orvane::SPlayer::instance().CheckInit();
  f.Frames(2, 1.f);
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  int changes = 0;
  p.listener.OnDailyDiamondChanged(&changes, [&] { ++changes; });
  p.set_curKeyCount(4);
  p.set_selectGrad_gold(1);
  for (int day = 1; day <= 3; ++day) {
    SCOPED_TRACE(day);
    // Setting the flag raises the event once and the midnight that clears it raises it again,
    // hence 2 x day in total, 6 after the third day.
    p.set_hasGetDailyDiamond(true);
    // The network time a day on: across the next local midnight.
    Orvane::SDateManager::instance().OnTimeResponse(kStartMs / 1000 + day * 86400);
    f.Frames(2, 1.f);
    EXPECT_FALSE(p.hasGetDailyDiamond());
    EXPECT_EQ(changes, 2 * day);
    f.Frames(2, 1.f);
    EXPECT_EQ(changes, 2 * day) << "one new day per midnight";
    EXPECT_EQ(p.curKeyCount(), 4);
    EXPECT_EQ(p.selectGrad_gold(), 1);
  }
  p.listener.Remove(&changes);
}

}  // namespace
