/*
 * Takes the ad presenter from start-up through shows, counting, caps and the day change, against
 * the desktop stub, a faked Android bridge and the empty fallback. Most tests call Start, which
 * runs OnAwake and OnInit on the shared presenter and then records its three events in the order
 * they fire. The platform has to be set before that, since the bridge is chosen during start-up.
 * The other tests build a presenter of their own to look at a single start-up step or a small
 * configuration.
 */
#include "sdk/AdSdkPresenter.h"

#include <gtest/gtest.h>

#include "framework/SPlayer.h"
#include "sdk/AndroidProxy.h"
#include "sdk/CrashReporter.h"
#include "sdk/Loom.h"
#include "sdk/Mgr.h"
#include "support/AdFixture.h"
#include "support/FakeHost.h"

namespace {

using Configure::Ad::SdkIdentify;
using GameSdk::AdSdkPresenter;
using UsedType = GameSdk::Bean::UsedType;
using engine::LogCapture;
using testsupport::AdFixture;
using testsupport::LinesWith;

// The ad presenter through its start-up passes on the shipped ad configuration, with a
// recorder of its three events.
struct AdPresenterTest : ::testing::Test {
  // Subscribes after OnInit, so the vector holds only events raised by the test's own calls. All
  // three subscriptions have the fixture as owner, which lets one RemoveAllListener call drop them
  // together. The local capture ends with this method and keeps start-up lines out of later
  // captures.
  void Start() {
    LogCapture quiet;
    p.OnAwake();
    p.OnInit();
    p.listener().OnRewardAdFinish(this, [this] { events.push_back("OnRewardAdFinish"); });
    p.listener().OnFullAdFinish(this, [this] { events.push_back("OnFullAdFinish"); });
    p.listener().OnVideoAdReward(this, [this](const SdkIdentify& id) { events.push_back("OnVideoAdReward:" + id.Name); });
  }
  void SetPlatform(engine::PlatformId platform) { f.framework.engine->GetDevice().SetPlatform(platform); }
  const Ad::Bean::AdData& data() { return Orvane::SDataManager::GetOption<Ad::Bean::AdData>().data; }

  // Declared before the presenter reference, so the fixture's environment is in place when
  // Instance is called.
  AdFixture f;
  AdSdkPresenter& p = AdSdkPresenter::Instance();
  std::vector<std::string> events;
};

TEST_F(AdPresenterTest, FreeVideoInTestModePaysAtOnceInOrder) {
  Start();
  ASSERT_TRUE(Orvane::Util::IsTestMode);  // the desktop stub's log flag, in the fixture's test mode
  EXPECT_TRUE(Orvane::Util::IsLog);
  // The switch works only together with test mode; then the reward is paid without a show.
  p.Test_FREE_VIDEO = true;
  LogCapture capture;
  p.CheckShowReward(SdkIdentify::ji_1, [this] { events.push_back("rewardAction"); });
  EXPECT_TRUE(LinesWith(capture, "Load2ShowRewsardAd").empty());  // no ad was asked for
  EXPECT_EQ(events, (std::vector<std::string>{"rewardAction", "OnRewardAdFinish", "OnVideoAdReward:ji_1"}));
  EXPECT_EQ(p.dailyRewardAdPlayCount(), 1);
  EXPECT_EQ(p.GetTotalCount(SdkIdentify::ji_1, UsedType::AD), 1);
  EXPECT_EQ(data().dailyCounts.at("AD_AD_ji_1"), 1);
  EXPECT_TRUE(Orvane::SDataManager::GetOption<Ad::Bean::AdData>().isDirty);

  // A slot that is not a rewarded video, or not configured, does nothing.
  events.clear();
  p.CheckShowReward(SdkIdentify::fl_1, [this] { events.push_back("rewardAction"); });
  p.CheckShowReward(SdkIdentify::Make("nope"), [this] { events.push_back("rewardAction"); });
  EXPECT_TRUE(events.empty());

  // Removing the owner drops its subscriptions from both tables.
  Orvane::SPlayer::RemoveAllListener(this);
  // The video still counts with no action and no listeners left: the daily count goes from 1 to 2.
  p.CheckShowReward(SdkIdentify::ji_1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(p.dailyRewardAdPlayCount(), 2);
}

TEST_F(AdPresenterTest, OnTheDeviceTheVideoPaysOnlyWhenTheSdkReportsTheReward) {
  std::shared_ptr<testsupport::FakeHostObject> bridge;
  auto host = testsupport::FakeHost::WithSdkBridge(bridge);
  bridge->AnswerValue("HadCache", true);
  bridge->AnswerValue("Is", false);
  // Only the app id has a stored text; each other getString key gets an empty one.
  bridge->Answer("getString", [](const engine::HostArgs& args) -> engine::HostValue {
    return std::get<std::string>(args[0]) == "CrashReportId" ? "app-123" : "";
  });
  SetPlatform(engine::PlatformId::Android);
  sdk::utils::Loom::Current();
  Start();
  EXPECT_FALSE(Orvane::Util::IsTestMode);
  EXPECT_EQ(sdk::CrashReporter::AppId(), "app-123");
  p.Test_FREE_VIDEO = true;  // not in test mode: ignored

  int fails = 0;
  // The cast to a reference throws if start-up fell back to another bridge, so the test cannot go
  // on against the wrong one.
  auto& proxy = dynamic_cast<sdk::bridge::proxy::AndroidProxy&>(*sdk::bridge::Mgr::Instance().getBridge());
  // Plays one report of the SDK for position 3, the position of the rewarded slots. The callback
  // only queues its work, so the Loom update is what lets the presenter see it.
  auto sdkSays = [&](const char* method) {
    proxy.AdCallbackOf(3)->Call(method, {int32_t{3}});
    sdk::utils::Loom::Current().Update(0.0);
  };
  p.CheckShowReward(SdkIdentify::ji_2, [this] { events.push_back("rewardAction"); }, [&] { ++fails; });
  EXPECT_TRUE(events.empty());
  sdkSays("OnAdShow");
  EXPECT_EQ(f.prefs().GetInt("Daily_Count_ji_2"), 1);  // the slot counts the show on screen
  EXPECT_TRUE(events.empty());
  sdkSays("OnRewarded");
  sdkSays("OnAdClosed");
  // Two reports, one payout: the caller's action runs first, then the general event, then the one
  // that names the slot.
  EXPECT_EQ(events, (std::vector<std::string>{"rewardAction", "OnRewardAdFinish", "OnVideoAdReward:ji_2"}));

  events.clear();
  p.CheckShowReward(SdkIdentify::ji_2, [this] { events.push_back("rewardAction"); }, [&] { ++fails; });
  // A failed ad runs only the fail action. Nothing is paid, and the total stays at the 1 of the
  // first video.
  sdkSays("OnAdFail");
  EXPECT_EQ(fails, 1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(p.totalRewardAdPlayCount(), 1);
}

TEST_F(AdPresenterTest, LogFlagOfTheSdkTestConfigurationIsHandedBackAndSetsBothSwitches) {
  struct Row {
    const char* testConfig;
    const char* unitylogSent;  // nullptr: the flag is not handed back
    bool switches;
  };
  // Only a JSON true switches the log on. The text "yes" has the wrong type and the last row does
  // not parse; both count as off and do not stop the start-up.
  for (const Row& row : {Row{R"({"log": true})", "1", true}, Row{R"({"log": "yes"})", nullptr, false},
                         Row{"not json", nullptr, false}}) {
    std::shared_ptr<testsupport::FakeHostObject> bridge;
    auto host = testsupport::FakeHost::WithSdkBridge(bridge);
    bridge->AnswerValue("Is", false);
    const std::string config = row.testConfig;
    bridge->Answer("getString", [config](const engine::HostArgs& args) -> engine::HostValue {
      return std::get<std::string>(args[0]) == "TestConfig" ? config : "";
    });
    SetPlatform(engine::PlatformId::Android);
    // This flag belongs to a singleton that outlives the row; without the reset the true of the
    // first row would leak into the next two.
    sdk::TestMgr::Instance().NeedLog = false;
    // A new presenter for each row, so that OnAwake reads the configuration of that row.
    AdSdkPresenter presenter;
    {
      LogCapture quiet;
      presenter.OnAwake();
    }
    // Start-up sends some key in each row. Only the name of the last one tells whether the log
    // flag was handed back, so the name is compared before the value.
    const auto* sent = bridge->Last("SetKeyVal");
    ASSERT_NE(sent, nullptr);
    const bool handedBack = std::get<std::string>(sent->args[0]) == "unitylog";
    EXPECT_EQ(handedBack, row.unitylogSent != nullptr) << row.testConfig;
    if (handedBack) {
      EXPECT_EQ(std::get<std::string>(sent->args[1]), row.unitylogSent);
    }
    EXPECT_EQ(Orvane::Util::IsLog, row.switches) << row.testConfig;
    EXPECT_EQ(Orvane::Util::IsTestMode, row.switches) << row.testConfig;
  }
}

TEST_F(AdPresenterTest, EmptyBridgeKeepsRecordsApartAndPaysRewardsAtOnce) {
  SetPlatform(engine::PlatformId::IPhone);  // no native bridge there: the empty fallback
  Start();
  EXPECT_TRUE(Orvane::SPlayer::IsEmptyPackage);
  // Under the fallback the option gets a prefixed name, which keeps its records apart from those
  // written with a working bridge.
  EXPECT_EQ(Orvane::SDataManager::GetOption<Ad::Bean::AdData>().name, "__PlaceOption_Ad.Bean.AdData");
  EXPECT_FALSE(Orvane::Util::IsLog);
  EXPECT_FALSE(Orvane::Util::IsTestMode);

  // Neither test mode nor the free switch is on here; the payout comes from the empty bridge
  // itself.
  p.CheckShowReward(SdkIdentify::ji_1);
  EXPECT_EQ(events, (std::vector<std::string>{"OnRewardAdFinish", "OnVideoAdReward:ji_1"}));
  // The empty bridge closes an interstitial at once but reports it as not shown.
  int closed = 0;
  EXPECT_FALSE(p.CheckShowFull(SdkIdentify::fl_3, [&] { ++closed; }));
  EXPECT_EQ(closed, 1);
  // The count follows the returned false, not the close action that ran.
  EXPECT_EQ(p.totalFullAdPlayCount(), 0);
}

TEST_F(AdPresenterTest, InterstitialsCountTheirShowsAndShareTheTimeInterval) {
  Start();
  int closed = 0;
  p.Test_FREE_FULL = true;
  // A free interstitial returns false and leaves the close action alone, yet it counts as a show
  // and raises the finish event.
  EXPECT_FALSE(p.CheckShowFull(SdkIdentify::fl_1, [&] { ++closed; }));
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(p.dailyFullAdPlayCount(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"OnFullAdFinish"}));

  p.Test_FREE_FULL = false;
  EXPECT_TRUE(p.CheckShowFull(SdkIdentify::fl_3, [&] { ++closed; }));
  EXPECT_EQ(closed, 1);
  // One free show plus the real one on fl_3.
  EXPECT_EQ(p.totalFullAdPlayCount(), 2);
  // fl_4 waits out the interval that the show on fl_3 started.
  EXPECT_FALSE(p.CheckShowFull(SdkIdentify::fl_4));
  f.SetNow(1700000000000 + 45000);
  // With the clock 45000 past the base value the interval is over, and the total goes from 2 to 3.
  // The unknown slot after it is refused and adds nothing.
  EXPECT_TRUE(p.CheckShowFull(SdkIdentify::fl_4));
  EXPECT_FALSE(p.CheckShowFull(SdkIdentify::Make("nope")));
  EXPECT_EQ(p.totalFullAdPlayCount(), 3);
}

TEST_F(AdPresenterTest, DailyCapsAndTheNewDayReset) {
  Start();
  p.Test_FREE_VIDEO = true;
  p.CheckShowReward(SdkIdentify::ji_1);
  p.CheckShowReward(SdkIdentify::ji_1);
  p.AddForceCount(SdkIdentify::ji_3, UsedType::AD, 12);  // over its cap of 10
  p.AddCount(SdkIdentify::ji_1, UsedType::AD, 5);         // AD counts only through videos
  p.AddCount(SdkIdentify::ji_1, UsedType::BUY, 2);        // no BUY cap configured
  const SdkIdentify skin = SdkIdentify::MakeRewardAd("ji_skin");

  // Holds a pointer to the id, so the ids made in this test are named locals that live through
  // both checks.
  struct Row {
    const SdkIdentify* id;
    Ad::Bean::ValidAdCountResult expected;
  };
  const SdkIdentify nope = SdkIdentify::Make("nope");
  // Compares the six numbers as one list, so a mismatch prints the whole result together with the
  // slot name.
  auto check = [&](std::initializer_list<Row> rows) {
    for (const Row& row : rows) {
      const auto got = p.GetValidAdCountResult(*row.id);
      const auto& e = row.expected;
      EXPECT_EQ((std::vector<int>{got.maxFreeCount, got.maxAdCount, got.maxBuyCount, got.validFreeCount,
                                  got.validAdCount, got.validBuyCount}),
                (std::vector<int>{e.maxFreeCount, e.maxAdCount, e.maxBuyCount, e.validFreeCount, e.validAdCount,
                                  e.validBuyCount}))
          << row.id->Name;
    }
  };
  // The order is the free, ad and buy caps, then what is left of each. For ji_1 two videos leave
  // 20 - 2 = 18, since the AddCount of 5 was ignored. For ji_3 the forced 12 exceeds the cap of 10
  // and leaves 0, not -2. The skin slot is unused and keeps its full 3 and 10, and an unknown slot
  // has zeros throughout.
  check({{&SdkIdentify::ji_1, {0, 20, 0, 0, 18, 0}},
         {&SdkIdentify::ji_3, {0, 10, 0, 0, 0, 0}},
         {&skin, {3, 10, 0, 3, 10, 0}},
         {&nope, {0, 0, 0, 0, 0, 0}}});

  // Written just before the day change, so that the last line can tell a filter left alone from
  // one that was reset.
  f.prefs().SetInt("AdFilter_Count__fl_3", 0);
  p.OnNewDay();
  EXPECT_EQ(p.dailyRewardAdPlayCount(), 0);
  EXPECT_EQ(p.dailyFullAdPlayCount(), 0);
  EXPECT_EQ(p.totalRewardAdPlayCount(), 14);  // the forced count went to the totals too
  EXPECT_EQ(p.GetDailyCount(SdkIdentify::ji_1, UsedType::AD), 0);
  EXPECT_EQ(p.GetDailyCount(SdkIdentify::ji_1, UsedType::BUY), 2);  // no reset asked for that usage
  EXPECT_EQ(p.GetTotalCount(SdkIdentify::ji_1, UsedType::AD), 2);
  // The daily AD counts are back at 0, so the whole caps of 20 and 10 are open again.
  check({{&SdkIdentify::ji_1, {0, 20, 0, 0, 20, 0}}, {&SdkIdentify::ji_3, {0, 10, 0, 0, 10, 0}}});
  EXPECT_EQ(f.prefs().GetInt("AdFilter_Count__fl_3", -9), 0);  // filters are never reset
}

TEST_F(AdPresenterTest, FirstCountCapOfAUsageIsTheCap) {
  AdSdkPresenter presenter;
  presenter.BuildConfigure(SdkConfigure::FromText(R"({"AdConfigures": [{"StatictKey": "ji_9", "SdkAdConfigureType": 2,
    "AdCountConfigures": [{"UsedType": 0, "MaxCount": 4}, {"UsedType": 0, "MaxCount": 9}]}]})",
                                                  "t"));
  // Both entries are for the same usage. The first one counts, so the cap is 4 and not 9 or their
  // sum of 13; a usage without an entry has a cap of 0.
  EXPECT_EQ(presenter.GetMaxCount(SdkIdentify::Make("ji_9"), UsedType::AD), 4);
  EXPECT_EQ(presenter.GetMaxCount(SdkIdentify::Make("ji_9"), UsedType::FREE), 0);
}

TEST_F(AdPresenterTest, FirstStartShowsNoAppOpenAdAndTheBannerGoesUp) {
  Start();
  // The preferences start without this key, so the filter refuses its first question and stores 1.
  // That refusal is why entering the main scene below shows no app-open ad.
  EXPECT_EQ(f.prefs().GetInt("AdFilter_First__fl_0"), 1);  // the pre-show at start-up asked
  LogCapture capture;
  p.OnEnterMainScene();
  EXPECT_EQ(p.totalFullAdPlayCount(), 0);
  EXPECT_TRUE(events.empty());
  // The entry line comes before the loads and the banner that the scene change sets off.
  EXPECT_EQ(LinesWith(capture, "SdkMgr:--").front(), "SdkMgr:--OnGameEnter");
  EXPECT_EQ(LinesWith(capture, "--loadFullAd").size(), 2u);
  EXPECT_EQ(LinesWith(capture, "--Load2ShowBanner").size(), 1u);
  EXPECT_TRUE(capture.Contains("SdkMgr:--setBannerVisible,True"));

  capture.Clear();
  p.SetBannerVisible(false);
  EXPECT_EQ(LinesWith(capture, "SdkMgr:--setBannerVisible,"), (std::vector<std::string>{"SdkMgr:--setBannerVisible,False"}));
}

TEST_F(AdPresenterTest, LaterStartShowsTheAppOpenAdAtMainSceneEntry) {
  // Has to be stored before Start, because the pre-show asks the filter during start-up.
  f.prefs().SetInt("AdFilter_First__fl_0", 1);  // an earlier start used up the skipped chance
  Start();
  p.OnEnterMainScene();
  EXPECT_EQ(p.totalFullAdPlayCount(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"OnFullAdFinish"}));
}

TEST_F(AdPresenterTest, NoConfigurationMeansNoSlots) {
  AdSdkPresenter presenter;
  // Without a configuration no slot is created. The three calls below then do nothing, which the
  // empty capture confirms, and the cap lookup gives 0.
  presenter.BuildConfigure(std::nullopt);
  LogCapture capture;
  presenter.SetBannerVisible(false);
  presenter.PreShow(SdkIdentify::ji_1);
  presenter.PreloadAd<sdk::ad::position::OpenAd>();
  EXPECT_TRUE(capture.Entries().empty());
  EXPECT_EQ(presenter.GetMaxCount(SdkIdentify::ji_1, UsedType::AD), 0);
  // Caught by hand because the message matters too: it has to name the missing OnInit.
  try {
    presenter.AddRealCount(SdkIdentify::ji_1, UsedType::AD, 1);
    FAIL() << "counting before OnInit was accepted";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("before OnInit"), std::string::npos);
  }
}

}  // namespace
