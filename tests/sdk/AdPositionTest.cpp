/*
 * Drives single ad slots and checks when they ask their filters, what they log and which counters
 * move. Each test gets a fresh fixture that starts the SDK first, because a slot's show goes on to
 * a bridge that answers inside the call. Outcomes are read from return values, from captured
 * "SdkMgr:" lines and from the preferences, where filter state and daily counts are kept under
 * keys that end in the slot name.
 */
#include "sdk/AdPosition.h"

#include <gtest/gtest.h>

#include "sdk/AdFilter.h"
#include "support/AdFixture.h"

namespace {

using namespace sdk::ad::position;
using namespace sdk::ad::filter;
using testsupport::AdFixture;
using testsupport::LinesWith;

struct PositionTest : ::testing::Test {
  void SetUp() override { f.StartSdk(); }
  AdFixture f;
};

// The predicate says whether to refuse: returning true makes the slot's check fail.
std::shared_ptr<IAdFilter> Refusing() {
  return std::make_shared<AdFilterCustom>([] { return true; });
}

TEST_F(PositionTest, FirstRefusalStopsTheWalkSoLaterFiltersKeepTheirState) {
  auto slot = std::make_shared<FullAd>("fl_1", 2);
  auto count = std::make_shared<AdFilterCount>("fl_1", "", "", 2, false);
  // The refusing filter has to come first; a walk that went on after it would reach the count
  // filter and change its stored 0.
  slot->AddAdFilter({Refusing(), count});
  f.prefs().SetInt("AdFilter_Count__fl_1", 0);  // just shown: the count filter would advance
  EXPECT_FALSE(slot->CheckFilter4Show());
  EXPECT_EQ(f.prefs().GetInt("AdFilter_Count__fl_1"), 0);
}

TEST_F(PositionTest, InterstitialPreShowReportsThePageAndLoadsPastNonVipFilters) {
  auto slot = std::make_shared<FullAd>("fl_1", 2);
  slot->AddAdFilter(Refusing());
  engine::LogCapture capture;
  EXPECT_TRUE(slot->PreShow(nullptr));
  EXPECT_EQ(LinesWith(capture, "SdkMgr:--"), (std::vector<std::string>{"SdkMgr:--AdPageShow,2", "SdkMgr:--loadFullAd"}));
  // Showing does ask every filter.
  EXPECT_FALSE(slot->CheckShow(nullptr, nullptr));

  // A VIP filter is asked at the pre-show already. The page line is still logged, but no load
  // follows and PreShow returns false.
  auto vipSlot = std::make_shared<FullAd>("fl_3", 2);
  vipSlot->AddAdFilter(std::make_shared<AdFilterVip>([] { return true; }));
  capture.Clear();
  EXPECT_FALSE(vipSlot->PreShow(nullptr));
  EXPECT_EQ(LinesWith(capture, "SdkMgr:--"), (std::vector<std::string>{"SdkMgr:--AdPageShow,2"}));
}

TEST_F(PositionTest, InterstitialShowCountsAndCallsFiltersOnShow) {
  // Seeded before the slot exists, so the slot starts from 7 and the single show below brings it
  // to 8.
  f.prefs().SetInt("Daily_Count_fl_1", 7);
  auto slot = std::make_shared<FullAd>("fl_1", 2);
  EXPECT_EQ(slot->dailyCount(), 7);
  slot->AddAdFilter(std::make_shared<AdFilterCount>("fl_1", "", "", 1, false));
  int closed = 0;
  sdk::ad::AdEvent event;
  event.Put("from", "level");
  EXPECT_TRUE(slot->CheckShow([&] { ++closed; }, &event));  // the desktop stub shows at once
  EXPECT_EQ(closed, 1);
  // The slot adds its own name to the caller's event under ext_key1; the text form ends each
  // key,value pair with #.
  EXPECT_EQ(event.ToString(), "from,level#ext_key1,fl_1#");
  EXPECT_EQ(f.prefs().GetInt("AdFilter_Count__fl_1", -9), 0);
  // The show counter keeps growing; nothing clears it at the day change.
  EXPECT_EQ(slot->dailyCount(), 8);
  EXPECT_EQ(f.prefs().GetInt("Daily_Count_fl_1"), 8);
  EXPECT_FALSE(slot->CheckShow(nullptr, nullptr));  // the count filter's interval
}

TEST_F(PositionTest, AppOpenShowsOnlyAfterAPassedPreShowAndDoesNotAskAgain) {
  auto refused = std::make_shared<OpenAd>("fl_0", 1);
  // With a limit of 1 the first question is refused and the stored counter goes from 0 to 1. With
  // a limit of 0, as for fl_0b below, the first question passes and the counter still ends at 1.
  refused->AddAdFilter(std::make_shared<AdFilterFirstNoShow>("fl_0", "", "", 1, false));
  EXPECT_FALSE(refused->PreShow());
  // The filter would pass now, but the refused pre-show decides.
  EXPECT_FALSE(refused->CheckShow(nullptr, nullptr));
  EXPECT_EQ(f.prefs().GetInt("AdFilter_First__fl_0"), 1);

  auto passed = std::make_shared<OpenAd>("fl_0b", 1);
  passed->AddAdFilter(std::make_shared<AdFilterFirstNoShow>("fl_0b", "", "", 0, false));
  EXPECT_TRUE(passed->PreShow());
  EXPECT_TRUE(passed->CheckShow(nullptr, nullptr));
  // A show does not use up the passed pre-show, so a second one goes through without a new
  // question.
  EXPECT_TRUE(passed->CheckShow(nullptr, nullptr));
  EXPECT_EQ(f.prefs().GetInt("AdFilter_First__fl_0b"), 1);  // asked once, at the pre-show
  EXPECT_EQ(passed->dailyCount(), 2);
}

TEST_F(PositionTest, RewardedClickIsReportedOnlyAfterAPreShow) {
  auto slot = std::make_shared<RewardAd>("ji_1", 3);
  int rewards = 0;
  engine::LogCapture capture;
  slot->PreShow(nullptr);
  slot->Load2ShowRewardAd([&] { ++rewards; }, nullptr, nullptr);
  slot->Load2ShowRewardAd([&] { ++rewards; }, nullptr, nullptr);
  // The first show after the pre-show uses up the click report; the second logs none but still
  // pays.
  EXPECT_EQ(LinesWith(capture, "--AdPageClick").size(), 1u);
  EXPECT_EQ(rewards, 2);  // the stub pays inside the call
}

TEST_F(PositionTest, BannerLoadsOnceAndThenOnlySwitchesVisibility) {
  auto banner = std::make_shared<BannerAd>("bn_1", 4);
  engine::LogCapture capture;
  banner->SetVisible(true, nullptr);
  banner->SetVisible(true, nullptr);
  banner->SetVisible(false, nullptr);
  banner->SetVisible(true, nullptr);
  // Four calls give one load and three visibility lines.
  EXPECT_EQ(LinesWith(capture, "--Load2ShowBanner").size(), 1u);
  EXPECT_EQ(LinesWith(capture, "--setBannerVisible,").size(), 3u);
  EXPECT_TRUE(capture.Contains("SdkMgr:[BannerAd,name:bn_1,pId:4]visible:True,hasVisible:True"));
  EXPECT_TRUE(banner->hasVisible());
}

TEST_F(PositionTest, NullFilterIsAProgrammingError) {
  auto slot = std::make_shared<FullAd>("fl_1", 2);
  EXPECT_THROW(slot->AddAdFilter(std::shared_ptr<IAdFilter>()), std::logic_error);
  // The throw comes before anything is stored, so the list is still unset and not merely empty.
  EXPECT_FALSE(slot->AdFilters().has_value());
}

}  // namespace
