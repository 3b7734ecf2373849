#include "sdk/AdFilter.h"

#include <gtest/gtest.h>

#include "sdk/AdPosition.h"
#include "sdk/DefaultProxy.h"
#include "support/AdFixture.h"

namespace {

using namespace sdk::ad::filter;
using sdk::ad::position::FullAd;
using testsupport::AdFixture;

struct FilterTest : ::testing::Test {
  void SetUp() override { f.StartSdk(); }
  AdFixture f;
  FullAd slot{"fl_1", 2};
};

TEST_F(FilterTest, CountFilterRefusesTheNChecksAfterEachShow) {
  AdFilterCount filter("fl_1", "", "", 2, false);
  const std::string key = "AdFilter_Count__fl_1";
  // Before the first show every check passes and nothing is stored.
  EXPECT_TRUE(filter.Filter(slot));
  EXPECT_TRUE(filter.Filter(slot));
  EXPECT_FALSE(f.prefs().HasKey(key));

  filter.OnShow(slot);
  struct Step {
    bool pass;
    int stored;
  };
  for (const Step step : {Step{false, 1}, Step{false, 2}, Step{true, 2}, Step{true, 2}}) {
    EXPECT_EQ(filter.Filter(slot), step.pass);
    EXPECT_EQ(f.prefs().GetInt(key, -9), step.stored);
  }
  EXPECT_FALSE(f.prefs().HasUnsavedChanges());  // each change was flushed
}

TEST_F(FilterTest, NumbersBelowOnePassEveryCheck) {
  AdFilterCount count("k", "", "", 0, false);
  AdFilterTime time("k", "", "", -1, false);
  AdFilterFirstNoShow first("k", "", "", 0, false);
  count.OnShow(slot);
  time.OnShow(slot);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(count.Filter(slot));
    EXPECT_TRUE(time.Filter(slot));
    EXPECT_TRUE(first.Filter(slot));
  }
  EXPECT_EQ(f.prefs().GetInt("AdFilter_Count__k", -9), 0);
  // The first-chances filter counts its checks even when it has nothing to skip.
  EXPECT_EQ(f.prefs().GetInt("AdFilter_First__k", -9), 3);
}

TEST_F(FilterTest, FirstChancesFilterSkipsItsChancesAndKeepsCounting) {
  AdFilterFirstNoShow filter("fl_0", "", "", 1, false);
  EXPECT_FALSE(filter.Filter(slot));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(filter.Filter(slot));
  EXPECT_EQ(f.prefs().GetInt("AdFilter_First__fl_0"), 4);
  filter.OnShow(slot);  // shows do not touch it
  EXPECT_EQ(f.prefs().GetInt("AdFilter_First__fl_0"), 4);
}

TEST_F(FilterTest, TimeFilterMeasuresTheDistanceToTheLastShowOnTheDeviceClock) {
  AdFilterTime filter("split_time_all", "", "", 45, false);
  EXPECT_TRUE(filter.Filter(slot));  // never shown
  filter.OnShow(slot);
  EXPECT_EQ(f.prefs().GetString("AdFilter_Time__split_time_all"), "1700000000000");
  f.SetNow(1700000000000 + 44999);
  EXPECT_FALSE(filter.Filter(slot));
  f.SetNow(1700000000000 + 45000);
  EXPECT_TRUE(filter.Filter(slot));
  // A clock set back counts the distance, not the direction.
  f.SetNow(1700000000000 - 10000);
  EXPECT_FALSE(filter.Filter(slot));
  f.SetNow(1700000000000 - 50000);
  EXPECT_TRUE(filter.Filter(slot));
}

TEST_F(FilterTest, DamagedStoredTimeIsLoggedAndReadsAsNeverShown) {
  AdFilterTime filter("t", "", "", 45, false);
  f.prefs().SetString("AdFilter_Time__t", "12abc");
  engine::LogCapture capture;
  EXPECT_TRUE(filter.Filter(slot));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "\"12abc\" under \"AdFilter_Time__t\""));
  EXPECT_EQ(f.prefs().GetString("AdFilter_Time__t"), "12abc");  // left for the next show to replace
}

TEST_F(FilterTest, AbValueOverridesTheNumberAndStaysWhenTheMemberVanishes) {
  AdFilterCount filter("fl_1", "ab_ad_interval", "full_level_interval", 1, false);
  sdk::bridge::proxy::DefaultProxy::SetTestJson({{"full_level_interval", 5}});
  filter.OnShow(slot);
  EXPECT_FALSE(filter.Filter(slot));
  EXPECT_EQ(filter.number(), 5);
  sdk::bridge::proxy::DefaultProxy::SetTestJson(nlohmann::ordered_json::object());
  EXPECT_FALSE(filter.Filter(slot));
  EXPECT_EQ(filter.number(), 5);
}

TEST_F(FilterTest, DailyResetActsOnlyWithItsFlag) {
  AdFilterCount kept("a", "", "", 2, false);
  AdFilterCount reset("b", "", "", 2, true);
  AdFilterFirstNoShow first("c", "", "", 2, true);
  AdFilterTime time("d", "", "", 2, true);
  kept.OnShow(slot);
  reset.OnShow(slot);
  first.Filter(slot);
  time.OnShow(slot);
  for (IAdFilter* filter : std::initializer_list<IAdFilter*>{&kept, &reset, &first, &time}) filter->Reset();
  EXPECT_EQ(f.prefs().GetInt("AdFilter_Count__a"), 0);
  EXPECT_EQ(f.prefs().GetInt("AdFilter_Count__b"), -1);
  EXPECT_EQ(f.prefs().GetInt("AdFilter_First__c", -9), 0);
  EXPECT_EQ(f.prefs().GetString("AdFilter_Time__d"), "0");
}

TEST_F(FilterTest, VipAndCustomFiltersRefuseOnTheirCallback) {
  bool vip = false;
  AdFilterVip filter([&] { return vip; });
  EXPECT_TRUE(filter.Filter(slot));
  vip = true;
  engine::LogCapture capture;
  EXPECT_FALSE(filter.Filter(slot));
  EXPECT_TRUE(capture.Contains("[FullAd,name:fl_1,pId:2]is VIP,cannot LoadAd/Show"));
  EXPECT_FALSE(AdFilterCustom([] { return true; }).Filter(slot));
  EXPECT_EQ(filter.GetRecordKey(), "vip");

  try {
    AdFilterVip missing(nullptr);
    FAIL() << "a VIP filter without a callback was accepted";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("no VIP callback"), std::string::npos);
  }
}

TEST_F(FilterTest, CheckLinesCarryTheSlotTagAndTheCounts) {
  AdFilterCount count("fl_1", "", "", 2, false);
  AdFilterTime time("t", "", "", 45, false);
  count.OnShow(slot);
  time.OnShow(slot);
  f.SetNow(1700000000000 + 3500);
  engine::LogCapture capture;
  count.Filter(slot);
  time.Filter(slot);
  EXPECT_TRUE(capture.Contains("SdkMgr:[FullAd,name:fl_1,pId:2]---AdFilterCount:NO---hasCount:0---target:2"));
  EXPECT_TRUE(capture.Contains("SdkMgr:[FullAd,name:fl_1,pId:2]---AdFilterTime:NO---hasTime:3s---target：45s"));
}

}  // namespace
