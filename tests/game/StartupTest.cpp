// The framework start-up end to end on the desktop stub bridge, across a restart of the
// program (a second session in the same process) on a real SQLite file.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "framework/SDataManager.h"
#include "framework/SDateManager.h"
#include "framework/SPlayer.h"
#include "framework/SPresenter.h"
#include "framework/Session.h"
#include "framework/Util.h"
#include "game/PresenterRegistry.h"
#include "sdk/DefaultProxy.h"
#include "sdk/Mgr.h"
#include "sdk/Sdk.h"
#include "sdk/SdkAb.h"
#include "support/FrameworkFixture.h"
#include "support/RecordingPresenters.h"
#include "support/ScratchDir.h"

namespace {

using Orvane::SPlayer;
using testsupport::PresenterCalls;

struct StartData {
  static constexpr const char* kStoreName = "Test.StartData";
  int starts = 0;
  static void DeclareFields(Orvane::RecordFields<StartData>& f) { f.Field("starts", &StartData::starts); }
};

// Keeps a record; the ad presenter ahead of it has started the bridge.
class BridgePresenter : public Orvane::Presenter<BridgePresenter> {
 public:
  int Priority() override { return 1000; }
  void OnAwake() override {
    PresenterCalls().push_back("bridge.OnAwake");
    record = &Orvane::SDataManager::GetOption<StartData>();
  }
  void OnInit() override {
    PresenterCalls().push_back("bridge.OnInit");
    ++record->data.starts;
    record->SetDirty();
  }
  void OnEnter() override { PresenterCalls().push_back("bridge.OnEnter"); }
  void OnNewDay() override { ++newDays; }

  Orvane::SDataOption<StartData>* record = nullptr;
  int newDays = 0;
};

using Other = testsupport::RecordingPresenter<7, 0>;

const std::vector<Orvane::PresenterRegistration>& Table() {
  // The game's table first (it lists the presenters built so far), then the test's own.
  static const std::vector<Orvane::PresenterRegistration> table = [] {
    std::vector<Orvane::PresenterRegistration> t = PresenterRegistry();
    t.push_back(testsupport::Registration<Other>());
    t.push_back(testsupport::Registration<BridgePresenter>());
    return t;
  }();
  return table;
}

// 2023-11-14 23:59:50 at UTC+8.
constexpr int64_t kStartMs = (1699920000LL + 16 * 3600 - 10) * 1000;
constexpr int32_t kZone = 8 * 3600;

// One run of the program: start-up, `seconds` frames of one second, then quit.
void RunSession(const std::filesystem::path& db, int seconds, int64_t startMs) {
  testsupport::FrameworkFixture f(db, startMs, kZone);
  SPlayer::presenterTable = &Table();
  SPlayer::instance().CheckInit();
  f.Frames(seconds, 1.f);
  f.engine->Quit();
}

TEST(Startup, RunsOnTheStubBridgeAndKeepsRecordsAcrossARestart) {
  bt_test::ScratchDir dir;
  const auto db = dir.path();  // the data folder: prefs.db inside

  {
    // The first run of the program, in a session of its own.
    Orvane::Session first;
    RunSession(db, 15, kStartMs);
    auto& bridge = BridgePresenter::Instance();
    EXPECT_EQ(bridge.record->data.starts, 1);
    // A player's run: the stub reports its log flag off, so no test mode.
    EXPECT_FALSE(Orvane::Util::IsTestMode);
    // The first network time is a new day for a new installation, the local midnight ten
    // seconds later is the second.
    EXPECT_EQ(bridge.newDays, 2);
    EXPECT_EQ(*SPlayer::curTime, 1699920000LL + 16 * 3600 + 4);
    EXPECT_EQ(Orvane::SDateManager::instance().countdownNewDay(), 86400 - 4);
  }

  // The second run: a new session on the same data folder, in test mode (--test-mode).
  Orvane::Session second;
  sdk::bridge::proxy::DefaultProxy::SetTestSwitchesOn(true);
  // 30 hours later: the first run ended at 00:00:04 local, the second starts at 05:59:50 a day on.
  RunSession(db, 2, kStartMs + 108000 * 1000);
  // Every presenter got its three passes in priority order, then the time away and the new
  // day with the first network time.
  EXPECT_EQ(PresenterCalls(), (std::vector<std::string>{"bridge.OnAwake", "P7.OnAwake", "bridge.OnInit", "P7.OnInit",
                                                        "bridge.OnEnter", "P7.OnEnter", "P7.OnOfflineTimeTick(107986)",
                                                        "P7.OnNewDay", "P7.OnSecondTick", "P7.OnSecondTick"}));
  // The record written at quit in the first run was read back; the presenter itself is new.
  EXPECT_EQ(BridgePresenter::Instance().record->data.starts, 2);
  EXPECT_EQ(BridgePresenter::Instance().newDays, 1);
  EXPECT_GT(Orvane::SDateManager::instance().data().playTime, 10);
  EXPECT_FALSE(SPlayer::IsEmptyPackage);
  // In test mode the stub's test configuration turns logging on, and test mode follows it.
  EXPECT_TRUE(Orvane::Util::IsTestMode);
  // The A/B record's built-in test values, handed to the stub at start-up, reach the A/B
  // reader and switch money mode on.
  EXPECT_EQ(sdk::SdkAb::GetFunAb<int32_t>("eid", "lucky_gold_switch", 0), 1);
  EXPECT_EQ(sdk::SdkAb::GetFunAb<std::string>("ab_ad_interval", "function_switch", ""), "1,2,3");
  EXPECT_TRUE(sdk::SdkAb::AllowGameFun());
}

}  // namespace
