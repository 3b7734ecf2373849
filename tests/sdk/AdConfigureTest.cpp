// Slot identities, the ad configuration text and how it becomes slots and filters.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sdk/AdSdkIdentify.h"
#include "sdk/AdSdkPresenter.h"
#include "sdk/SdkConfigure.h"
#include "support/AdFixture.h"

namespace {

using Configure::Ad::SdkIdentify;
using GameSdk::AdSdkIdInfo;
using GameSdk::AdSdkPresenter;
using namespace sdk::ad::position;
using namespace sdk::ad::filter;
using testsupport::AdFixture;

TEST(AdSdkIdInfo, EqualByNameOnly) {
  AdFixture f;  // a slot reads its show counter when made
  const SdkIdentify a = SdkIdentify::Make("ji_1");
  const SdkIdentify withSlot = SdkIdentify::MakeRewardAd("ji_1");
  const SdkIdentify other = SdkIdentify::Make("ji_2");
  EXPECT_TRUE(a == SdkIdentify::ji_1);
  EXPECT_TRUE(a == withSlot);  // the slot object is not compared
  EXPECT_FALSE(a == other);
  EXPECT_EQ(std::hash<AdSdkIdInfo>{}(a), std::hash<AdSdkIdInfo>{}(SdkIdentify::ji_1));
  EXPECT_EQ(a.ToString(), "ji_1");

  struct Row {
    const AdSdkIdInfo* left;
    const AdSdkIdInfo* right;
    bool equal;
  };
  for (const Row& row : {Row{&a, &a, true}, Row{&a, nullptr, false}, Row{nullptr, &a, false},
                         Row{nullptr, nullptr, true}, Row{&a, &other, false}}) {
    EXPECT_EQ(AdSdkIdInfo::Equals(row.left, row.right), row.equal);
  }
}

TEST(AdSdkIdentify, FactoriesBuildTheirSlots) {
  AdFixture f;
  const SdkIdentify reward = SdkIdentify::MakeRewardAd("ji_skin");
  ASSERT_NE(dynamic_cast<RewardAd*>(reward.AdPosition.get()), nullptr);
  EXPECT_EQ(reward.AdPosition->PositionId(), 3);
  EXPECT_FALSE(reward.AdPosition->AdFilters().has_value());

  SdkIdentify full = SdkIdentify::MakeFullAd("fl_skin", nullptr);
  full.AddAdFilter(std::make_shared<AdFilterCount>("fl_skin", "ab_ad_interval", "full_piece_bubble", 0, false))
      .AddAdFilter(std::make_shared<AdFilterTime>("split_time_all", "ab_ad_interval", "split_time", 45, false));
  EXPECT_EQ(full.AdPosition->PositionId(), 2);
  EXPECT_EQ(full.AdPosition->AdFilters()->size(), 2u);

  const SdkIdentify open = SdkIdentify::MakeOpenAd("fl_0");
  EXPECT_EQ(open.AdPosition->LogTag(), "[OpenAd,name:fl_0,pId:1]");
  EXPECT_EQ(open.AdPosition->AdFilters()->at(0)->GetRecordKey(), "AdFilter_First__fl_0");

  SdkIdentify named = SdkIdentify::Make("fl_1");
  EXPECT_THROW(named.AddAdFilter(std::make_shared<AdFilterCount>("x", "", "", 1, false)), std::logic_error);
}

// [SECTION] The configuration text

constexpr const char* kTwoInterstitials = R"({"AdConfigures": [
  {"StatictKey": "fl_1", "SdkAdConfigureType": 1, "AdFilterConfigures": [
     {"SdkFilterConfigureType": 2, "SaveKey": "split_time_all", "ControllerKey": "split_time", "DefaultContent": 45},
     {"SdkFilterConfigureType": 0, "SaveKey": "", "ControllerKey": "", "DefaultContent": 1},
     {"SdkFilterConfigureType": 1, "SaveKey": "", "ControllerKey": "", "DefaultContent": 2}]},
  {"StatictKey": "fl_3", "SdkAdConfigureType": 1, "AdFilterConfigures": [
     {"SdkFilterConfigureType": 2, "SaveKey": "split_time_all", "ControllerKey": "other", "DefaultContent": 90}]}
]})";

std::vector<std::string> RecordKeys(const AdPosition& position) {
  std::vector<std::string> keys;
  for (const auto& filter : *position.AdFilters()) keys.push_back(filter->GetRecordKey());
  return keys;
}

TEST(SdkConfigure, FiltersGoVipFirstThenByKindAndSharedKeysShareOneFilter) {
  AdFixture f;
  f.StartSdk();
  AdSdkPresenter presenter;
  presenter.BuildConfigure(SdkConfigure::FromText(kTwoInterstitials, "test"));
  auto fl1 = presenter.ConfiguredPosition("fl_1");
  auto fl3 = presenter.ConfiguredPosition("fl_3");
  ASSERT_TRUE(fl1 && fl3);
  // An empty save key falls back to the slot name.
  EXPECT_EQ(RecordKeys(*fl1), (std::vector<std::string>{"vip", "AdFilter_First__fl_1", "AdFilter_Count__fl_1",
                                                        "AdFilter_Time__split_time_all"}));
  EXPECT_EQ(fl1->AdFilters()->at(0), fl3->AdFilters()->at(0));  // one VIP filter for all
  const auto& shared = fl1->AdFilters()->at(3);
  EXPECT_EQ(shared, fl3->AdFilters()->at(1));
  // The earlier entry's numbers and A/B key win.
  EXPECT_EQ(static_cast<AdFilterTime&>(*shared).number(), 45);
  EXPECT_EQ(static_cast<AdFilterTime&>(*shared).abKey(), "split_time");

  // A show on one slot starts the interval for both.
  static_cast<FullAd&>(*fl3).OnFilterShow();
  f.SetNow(1700000000000 + 10000);
  EXPECT_FALSE(fl1->AdFilters()->at(3)->Filter(*fl1));
  EXPECT_EQ(presenter.filterDict().size(), 3u);
}

TEST(SdkConfigure, MalformedEntriesAreLoggedAndDropped) {
  engine::LogCapture capture;
  const SdkConfigure configure = SdkConfigure::FromText(R"({"AdConfigures": [
    {"StatictKey": "ji_1", "SdkAdConfigureType": 2, "AdCountConfigures": [{"UsedType": 0, "MaxCount": "ten"}]},
    {"StatictKey": "ji_1", "SdkAdConfigureType": 2},
    {"StatictKey": "", "SdkAdConfigureType": 2},
    7,
    {"StatictKey": "odd", "SdkAdConfigureType": 9, "AdFilterConfigures": {"not": "a list"}}
  ]})",
                                                         "SdkConfigure.json");
  ASSERT_EQ(configure.AdConfigures.size(), 2u);
  EXPECT_EQ(configure.AdConfigures[0].AdCountConfigures.at(0).MaxCount, 0);
  EXPECT_EQ(configure.AdConfigures[1].position(), 4);  // an unknown kind
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "SdkConfigure.json: AdConfigures[0] (ji_1).AdCountConfigures[0]: \"MaxCount\" is "
                               "\"ten\", must be a 32-bit integer; using 0"));
  EXPECT_TRUE(capture.Contains("AdConfigures[1] (ji_1): \"StatictKey\" repeats an earlier entry"));
  EXPECT_TRUE(capture.Contains("AdConfigures[2]: \"StatictKey\" is missing or empty"));
  EXPECT_TRUE(capture.Contains("AdConfigures[3]: is 7, must be an object"));
  EXPECT_TRUE(capture.Contains("\"AdFilterConfigures\" is {\"not\":\"a list\"}, must be a list"));

  AdFixture f;
  AdSdkPresenter presenter;
  presenter.BuildConfigure(configure);
  EXPECT_EQ(presenter.ConfiguredPosition("odd"), nullptr);
  EXPECT_TRUE(capture.Contains("slot \"odd\" has the unknown kind 9; slot skipped"));

  capture.Clear();
  EXPECT_TRUE(SdkConfigure::FromText("{oops", "x.json").AdConfigures.empty());
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "x.json: not valid JSON"));
}

TEST(SdkConfigure, EntryTextForLogs) {
  const SdkConfigure configure = SdkConfigure::FromText(R"({"AdConfigures": [
    {"StatictKey": "ji_skin", "SdkAdConfigureType": 2,
     "AdFilterConfigures": [{"SdkFilterConfigureType": 1, "SaveKey": "s", "ControllerKey": "c", "DefaultContent": 3}],
     "AdCountConfigures": [{"UsedType": 2, "NeedResetEverDay": true, "MaxCount": 3}]}]})",
                                                         "t");
  EXPECT_EQ(configure.ToString(),
            "StatictKey:ji_skin\nSdkAdConfigureType:Reward\nposition:3\nfilter:"
            "SdkFilterConfigureType:CountInterval\nNeedResetEverDay:False\nServerIdName:ab_ad_interval\nSaveKey:s\n"
            "ControllerKey:c\nDefaultContent:3\n\ncount:UsedType:FREE\nNeedResetEverDay:True\nMaxCount:3\n\n\n");
}

// [SECTION] The shipped asset

TEST(SdkConfigure, ShippedAssetConfiguresEveryNamedSlotWithTheKindItsCallersExpect) {
  AdFixture f;
  f.StartSdk();
  const std::optional<SdkConfigure> configure = SdkConfigure::Load();
  ASSERT_TRUE(configure.has_value());
  AdSdkPresenter presenter;
  presenter.BuildConfigure(configure);

  struct Row {
    const char* name;
    int32_t position;
  };
  for (const Row& row : {Row{"fl_0", 1}, Row{"fl_1", 2}, Row{"fl_3", 2}, Row{"fl_4", 2}, Row{"fl_skin", 2},
                         Row{"ji_1", 3}, Row{"ji_2", 3}, Row{"ji_3", 3}, Row{"ji_4", 3}, Row{"ji_skin", 3},
                         Row{"bn_1", 4}}) {
    auto position = presenter.ConfiguredPosition(row.name);
    ASSERT_NE(position, nullptr) << row.name;
    EXPECT_EQ(position->PositionId(), row.position) << row.name;
    for (const auto& entry : presenter.ConfiguredEntry(row.name)->AdFilterConfigures) {
      EXPECT_FALSE(entry.NeedResetEverDay) << row.name << ": the game never resets filters";
    }
  }
  // The interstitials share one time interval.
  EXPECT_EQ(presenter.ConfiguredPosition("fl_1")->AdFilters()->back(),
            presenter.ConfiguredPosition("fl_4")->AdFilters()->back());
  // Rewarded videos have daily caps that reset; the redeem video has a free cap.
  for (const char* name : {"ji_1", "ji_2", "ji_3", "ji_4"}) {
    const auto& counts = presenter.ConfiguredEntry(name)->AdCountConfigures;
    ASSERT_FALSE(counts.empty()) << name;
    EXPECT_EQ(counts[0].UsedType, GameSdk::Bean::UsedType::AD);
    EXPECT_GT(counts[0].MaxCount, 0);
    EXPECT_TRUE(counts[0].NeedResetEverDay);
  }
  EXPECT_EQ(presenter.ConfiguredEntry("ji_skin")->AdCountConfigures.at(0).UsedType, GameSdk::Bean::UsedType::FREE);
}

}  // namespace
