/*
 * Drives SPlayer frame by frame with four recording presenters and checks start-up order, second
 * ticks, update callbacks, pausing, network time and saving. PlayerFixture installs the presenter
 * table before CheckInit builds the presenters from it. The presenters write their calls to one
 * shared log, which Take copies and empties, so a test takes once after start-up to discard that
 * noise. Listeners are registered under an owner's address, and removal goes by that address.
 */
#include "framework/SPlayer.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "framework/Base64.h"
#include "framework/SDataManager.h"
#include "framework/SDateManager.h"
#include "framework/SPresenter.h"
#include "framework/Session.h"
#include "sdk/Sdk.h"
#include "support/FrameworkFixture.h"
#include "support/RecordingPresenters.h"

namespace {

using Orvane::SPlayer;
using testsupport::PresenterCalls;
using testsupport::RecordingPresenter;
using testsupport::Registration;

using Low1 = RecordingPresenter<1, 0>;
using Ad = RecordingPresenter<2, 1000>;
using Low2 = RecordingPresenter<3, 0>;
using Core = RecordingPresenter<4, 100>;

// A function-local static, because SPlayer keeps the address and the table must outlive each
// fixture. The rows are deliberately not in priority order, so the start-up test can see them
// sorted.
const std::vector<Orvane::PresenterRegistration>& Table() {
  static const std::vector<Orvane::PresenterRegistration> table = {Registration<Low1>(), Registration<Ad>(),
                                                                   Registration<Low2>(), Registration<Core>()};
  return table;
}

// The member f is constructed before the constructor body runs, so the framework is up when the
// table is set and the SDK starts. Start is a separate call so that a test can first register
// listeners, create a presenter or fill the preferences.
struct PlayerFixture {
  PlayerFixture() {
    SPlayer::presenterTable = &Table();
    engine::LogCapture quiet;
    sdk::Sdk::OnGameInit();
  }
  void Start() { SPlayer::instance().CheckInit(); }
  std::vector<std::string> Take() {
    auto calls = PresenterCalls();
    PresenterCalls().clear();
    return calls;
  }
  testsupport::FrameworkFixture f;
};

TEST(SPlayer, StartUpRunsThreePassesInPriorityOrder) {
  PlayerFixture p;
  // Start-up must adopt an instance that already exists; a second one would split the presenter's
  // state and listeners.
  Low2& early = Low2::Instance();  // created before the start-up
  p.Start();
  EXPECT_EQ(&early, &Low2::Instance());
  EXPECT_EQ(SPlayer::presenters().size(), 4u);
  // Each pass ends for all presenters before the next begins, so an OnInit can count on the others
  // having had OnAwake. Within a pass the higher priority goes first: 1000, then 100, then the two
  // with 0.
  EXPECT_EQ(p.Take(), (std::vector<std::string>{"P2.OnAwake", "P4.OnAwake", "P3.OnAwake", "P1.OnAwake", "P2.OnInit",
                                                "P4.OnInit", "P3.OnInit", "P1.OnInit", "P2.OnEnter", "P4.OnEnter",
                                                "P3.OnEnter", "P1.OnEnter"}));
  EXPECT_TRUE(SPlayer::instance().isInitAllPresenter());
  SPlayer::instance().CheckInit();  // again: nothing
  EXPECT_TRUE(p.Take().empty());
  EXPECT_NE(engine::GameObject::Find("[GPlayer]"), nullptr);
  EXPECT_NE(engine::GameObject::Find("Loom"), nullptr);
}

TEST(SPlayer, OneSecondTickPerFrameAtMost) {
  PlayerFixture p;
  int ticks = 0;
  int owner = 0;
  SPlayer::listener().OnSecondTick(&owner, [&] { ++ticks; });
  p.Start();
  p.Take();
  // A frame of 2.5 s is worth two ticks but gives one; the surplus is kept, so the next short
  // frame gives the second at once.
  p.f.Frames(1, 2.5f);
  EXPECT_EQ(ticks, 1);
  p.f.Frames(1, 0.1f);
  EXPECT_EQ(ticks, 2);
  p.f.Frames(3, 0.1f);  // 0.5 + 0.3 left over
  EXPECT_EQ(ticks, 2);
  // The frames so far add up to 2.9 s with two ticks given; these two bring the sum to 3.1 s and
  // earn the third.
  p.f.Frames(2, 0.1f);
  EXPECT_EQ(ticks, 3);
  auto calls = p.Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "P2.OnSecondTick"), 3);
}

TEST(SPlayer, UpdateCallbacksAreHeldOnce) {
  PlayerFixture p;
  p.Start();
  int calls = 0;
  // The returned callback is the identity used for adding and removing, so a caller must keep it
  // to be able to remove it.
  auto cb = SPlayer::MakeUpdateCallback([&] { ++calls; });
  SPlayer::AddUpdate(cb);
  SPlayer::AddUpdate(cb);
  SPlayer::AddUpdate(nullptr);
  // Removing a callback that was never added leaves the list alone, and the null added above is
  // ignored.
  SPlayer::RemoveUpdate(SPlayer::MakeUpdateCallback([] {}));
  p.f.Frames(1, 0.1f);
  EXPECT_EQ(calls, 1);
  SPlayer::RemoveUpdate(cb);
  p.f.Frames(1, 0.1f);
  EXPECT_EQ(calls, 1);
}

TEST(SPlayer, RunningStateAndPauseCount) {
  PlayerFixture p;
  int changes = 0;
  int owner = 0;
  SPlayer::listener().OnRunningChange(&owner, [&] { ++changes; });
  // The pause count is not held at zero. An unmatched CostPauseGame takes it to -1, and the next
  // AddPauseGame makes up for that instead of pausing the game.
  SPlayer::CostPauseGame();
  EXPECT_EQ(SPlayer::pauseCount(), -1);
  EXPECT_TRUE(SPlayer::isRunning());
  SPlayer::AddPauseGame();
  EXPECT_TRUE(SPlayer::isRunning());
  SPlayer::SetRunning(true);
  EXPECT_EQ(changes, 0);
  // Listeners hear of changes, not of calls: the first false counts, the repeat does not. The
  // later true and the pause tag make it three.
  SPlayer::SetRunning(false);
  SPlayer::SetRunning(false);
  EXPECT_EQ(changes, 1);
  SPlayer::SetRunning(true);
  SPlayer::SetPauseGameOtherTag(true);
  EXPECT_FALSE(SPlayer::isRunning());
  EXPECT_EQ(changes, 3);
}

TEST(SPlayer, GameInitFinishAndListenerRemoval) {
  PlayerFixture p;
  p.Start();
  int owner = 0;
  int late = 0, early = 0, presenterEvents = 0;
  SPlayer::listener().OnGameInitFinish(&owner, [&] { ++early; });
  Ad::Instance().listener.Add(&owner, Ad::EventType::Changed,
                              Orvane::SEventDispatch<Ad::EventType>::Callback([&] { ++presenterEvents; }));
  SPlayer::instance().OnGameInitFinish();
  // Registered after the event has passed, this callback still runs once without another emit, so
  // late listeners do not miss start-up.
  SPlayer::listener().OnGameInitFinish(&owner, [&] { ++late; });
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 1);
  int stranger = 0;
  // Removal reaches into the presenters' own listeners too, but takes just those of the given
  // owner; the stranger's address matches none.
  SPlayer::RemoveAllListener(&stranger);
  Ad::Instance().listener.EmitEvent(Ad::EventType::Changed);
  EXPECT_EQ(presenterEvents, 1);
  SPlayer::RemoveAllListener(&owner);
  Ad::Instance().listener.EmitEvent(Ad::EventType::Changed);
  EXPECT_EQ(presenterEvents, 1);
}

TEST(SPlayer, NetworkTimeOffLeavesTheClockStill) {
  PlayerFixture p;
  // Set before Start, so that start-up already finds network time turned off.
  SPlayer::useNetworkTime = false;
  p.Start();
  p.f.Frames(5, 1.f);
  EXPECT_EQ(SPlayer::curTime, 0);
  EXPECT_FALSE(SPlayer::isTimeOk());
}

TEST(SPlayer, NetworkTimeReachesCurTimeAndPresenters) {
  PlayerFixture p;
  p.Start();
  p.Take();
  // The time is not known at Start; a frame has to pass before the answer is applied. The first
  // known time also counts as a new day, reported once.
  p.f.Frames(1, 1.f);
  EXPECT_EQ(SPlayer::curTime, 1700000000);  // the stub answers the device clock
  EXPECT_TRUE(SPlayer::isTimeOk());
  auto calls = p.Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "P1.OnNewDay"), 1);
}

// The network time comes in milliseconds and counts in whole seconds: the presenters hear
// of an absence only once it is more than ten whole seconds.
TEST(SPlayer, OfflineTimeReachesThePresentersPastTenSeconds) {
  constexpr int64_t kSaved = 1700000000;  // the clock's last write, seconds
  struct Case {
    int64_t awayMs;
    int64_t offline;
    bool reported;
  };
  // The rows straddle the limit: 10990 ms is cut to 10 whole seconds, which is not more than ten,
  // while 11000 ms gives 11 and is reported. Rounding would turn 10990 into 11 and report it too
  // early.
  for (const Case& c : {Case{9990, 9, false}, Case{10000, 10, false}, Case{10010, 10, false}, Case{10990, 10, false},
                        Case{11000, 11, true}, Case{11010, 11, true}}) {
    // Declared ahead of the fixture, so it is destroyed after it and the fixture is taken down
    // inside its own session.
    Orvane::Session session;  // each case a run of its own
    PlayerFixture p;
    const std::string saved = std::to_string(kSaved) + "," + std::to_string(kSaved) + ",0,0";
    // The last write and the present time are set before Start, so that the clock has a past to
    // measure the absence from.
    p.f.prefs->SetString(Orvane::SDateManager::kPrefKey, Orvane::Base64Encode(saved));
    p.f.SetNow(kSaved * 1000 + c.awayMs);
    p.Start();
    p.Take();
    p.f.Frames(1, 1.f);
    EXPECT_EQ(SPlayer::offlineTime(), static_cast<float>(c.offline)) << c.awayMs;
    const auto calls = p.Take();
    int ticks = 0;
    for (const std::string& call : calls) {
      // The frame logs other calls as well; just the offline ones are counted, and each must carry
      // the whole seconds.
      if (call.find("OnOfflineTimeTick") == std::string::npos) continue;
      ++ticks;
      EXPECT_NE(call.find("OnOfflineTimeTick(" + std::to_string(c.offline) + ")"), std::string::npos) << call;
    }
    // Every presenter of the table once, or none.
    EXPECT_EQ(ticks, c.reported ? static_cast<int>(Table().size()) : 0) << c.awayMs;
  }
}

// A record for the two saving tests. Its store name ends the preference key they look for, and
// DeclareFields ties the stored name "v" to the member.
struct PauseData {
  static constexpr const char* kStoreName = "PauseData";
  int v = 0;
  static void DeclareFields(Orvane::RecordFields<PauseData>& f) { f.Field("v", &PauseData::v); }
};

TEST(SPlayer, BackgroundWritesDirtyRecordsAndSaves) {
  PlayerFixture p;
  p.Start();
  p.f.Frames(1, 0.1f);
  auto& opt = Orvane::SDataManager::GetOption<PauseData>();
  opt.data.v = 3;
  opt.SetDirty();
  // No frame runs after the record is marked dirty, so pausing itself must both write the record
  // and flush the preferences.
  p.f.engine->SetPaused(true);
  EXPECT_TRUE(p.f.prefs->HasKey("__Option_PauseData"));
  EXPECT_FALSE(p.f.prefs->HasUnsavedChanges());
}

TEST(SPlayer, ARecordDirtiedAfterTheUpdatesIsCommittedInItsFrame) {
  PlayerFixture p;
  p.Start();
  p.f.Frames(1, 0.1f);
  auto& opt = Orvane::SDataManager::GetOption<PauseData>();
  // As a tween's completion does: after every behaviour's Update.
  const int id = p.f.engine->AddFrameCallback(engine::FramePhase::AfterUpdate, [&opt] {
    opt.data.v = 9;
    opt.SetDirty();
  });
  // The callback marks the record after the updates have run, so a commit made during Update would
  // leave it dirty until the next frame. A single frame is run to catch that.
  p.f.Frames(1, 0.1f);
  // The callback holds a reference to the record and would mark it dirty again on later frames.
  p.f.engine->RemoveFrameCallback(id);
  EXPECT_FALSE(opt.isDirty);
  EXPECT_TRUE(p.f.prefs->HasKey("__Option_PauseData"));
  EXPECT_FALSE(p.f.prefs->HasUnsavedChanges());
}

TEST(SPresenter, LogLineEndsWithTheSeparator) {
  struct Plain : Orvane::SPresenter {
    void OnInit() override {}
  } presenter;
  engine::LogCapture capture;
  Orvane::Util::IsLog = false;
  presenter.LogDebug(1, std::any());
  EXPECT_TRUE(capture.Entries().empty());
  Orvane::Util::IsLog = true;
  presenter.LogDebug(1, std::any());
  // The switch is static, so it goes back before the ASSERT, which would leave the test early on
  // failure.
  Orvane::Util::IsLog = false;
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].text, "Presenter->1, null->");
}

}  // namespace
