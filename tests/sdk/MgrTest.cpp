/*
 * Checks the SDK manager and the bridges behind it: which bridge start-up picks, what each call
 * sends or logs, and how answers come back. The manager is a singleton that forwards to the chosen
 * bridge; on Android that bridge calls a host object by method name and receives reports through
 * callback objects. Such reports come in on another thread and reach the game's listeners only
 * when the main-thread queue is drained. The Android tests therefore report, drain and then check.
 */
#include "sdk/Mgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "sdk/AndroidProxy.h"
#include "sdk/Sdk.h"
#include "support/FakeHost.h"
#include "support/SdkFixture.h"

namespace {

using namespace sdk::bridge;
using engine::HostArgs;
using engine::HostRef;
using engine::HostValue;
using engine::LogCapture;
using engine::LogLevel;
using Kind = engine::PlatformId;
using testsupport::FakeHost;
using testsupport::FakeHostObject;

TEST(Mgr, DesktopChoosesTheDefaultStub) {
  // Set up before the fixture, because the lines looked for are logged while the fixture starts
  // the SDK.
  LogCapture capture;
  testsupport::SdkFixture sdk;
  EXPECT_FALSE(Mgr::Instance().IsEmptyPackage());
  EXPECT_EQ(Mgr::Instance().getBridge()->TypeName(), "sdk.bridge.proxy.DefaultProxy");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "SdkMgr:bridge:sdk.bridge.proxy.DefaultProxy"));
  // In test mode (the fixture's) the stub's test configuration switches the SDK log on.
  EXPECT_TRUE(sdk::Sdk::NeedLog());
}

// A player's desktop session: the stub's test configuration is all off, so the SDK log
// (the game's test mode) stays off; the bridge's own start-up warning still shows.
TEST(Mgr, DesktopStubIsOutOfTestModeUnlessAskedFor) {
  // Built by hand because the shared fixture would turn test mode on. The engine access keeps a
  // pointer to this local device, so it is cleared at the end before the device goes away.
  engine::Device device;
  device.SetPlatform(Kind::Desktop);
  Orvane::EngineAccess::Use(nullptr, &device);
  sdk::utils::Loom::Current();
  LogCapture capture;
  sdk::Sdk::OnGameInit();
  EXPECT_FALSE(sdk::Sdk::NeedLog());
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "SdkMgr:bridge:sdk.bridge.proxy.DefaultProxy"));
  EXPECT_EQ(capture.Count(LogLevel::Info), 0u);
  Orvane::EngineAccess::Use(nullptr, nullptr);
}

TEST(Mgr, IPhoneFallsBackToTheEmptyProxy) {
  LogCapture capture;
  testsupport::SdkFixture sdk(Kind::IPhone);
  EXPECT_TRUE(Mgr::Instance().IsEmptyPackage());
  EXPECT_TRUE(capture.Contains(LogLevel::Info, "SdkMgr->Init Failed Use EmptyProxy:"));
  EXPECT_FALSE(sdk::Sdk::NeedLog());
}

TEST(Mgr, AndroidHostFaultsFallBackToTheEmptyProxy) {
  struct Row {
    const char* activityText;
    const char* cause;
  };
  // Each row gets one step further before it fails: the text does not parse, it parses but lacks
  // the key, or it names a class the host does not have.
  const Row rows[] = {
      {"not json", "not a JSON object"},
      {R"({"iad":"x"})", "no \"bridge\""},
      {R"({"bridge":"com.missing.Bridge"})", "bridge class not found"},
  };
  engine::Device device;
  device.SetPlatform(Kind::Android);
  Orvane::EngineAccess::Use(nullptr, &device);
  for (const Row& row : rows) {
    FakeHost host(row.activityText);
    LogCapture capture;
    // The same manager starts again for each row and has to choose its bridge anew. A failure is
    // logged and does not throw.
    Mgr::Instance().OnGameInit();
    EXPECT_TRUE(Mgr::Instance().IsEmptyPackage()) << row.activityText;
    EXPECT_TRUE(capture.Contains(LogLevel::Info, row.cause)) << row.activityText;
    auto entries = capture.Entries();
    ASSERT_GE(entries.size(), 2u);
    // A find at position 0 tests for a prefix. The line naming the chosen bridge comes last, after
    // the one with the cause, hence the two entries asked for above.
    EXPECT_EQ(entries.back().text.rfind("SdkMgr:bridge:sdk.bridge.proxy.EmptyProxy", 0), 0u);
  }
  Orvane::EngineAccess::Use(nullptr, nullptr);
}

TEST(Mgr, ForwardedCallsLogTheirLineAndAskForTheCacheFirst) {
  testsupport::SdkFixture sdk;
  LogCapture capture;
  Mgr::Instance().Load2ShowAd(2, nullptr, nullptr);
  Mgr::Instance().GetInt("FullAdTimes");
  // This key prints its value as it is, without the "SdkMgr:" prefix of the other forwarding
  // lines.
  Mgr::Instance().SetKeyVal("PrintLog", "hello");
  Mgr::Instance().SetBannerVisible(false);
  std::vector<std::string> texts;
  for (const auto& e : capture.Entries()) texts.push_back(e.text);
  // The show logs two lines, since it asks for the cache first and then reports the answer it got.
  EXPECT_EQ(texts, (std::vector<std::string>{"SdkMgr:--HadCache,2", "SdkMgr:--load2ShowFullAd--hadCache:True",
                                             "SdkMgr:--getInt-FullAdTimes:1", "hello",
                                             "SdkMgr:--setBannerVisible,False"}));
}

TEST(Mgr, AppCurrencyJson) {
  testsupport::SdkFixture sdk;
  LogCapture capture;
  // An empty currency unit stops the call early: nothing is sent and nothing is logged.
  Mgr::Instance().SetAppCurrency("", 1.f, 2);
  EXPECT_TRUE(capture.Entries().empty());
  Mgr::Instance().SetAppCurrency("USD", 1.5f, 2);
  // The whole text is compared, so the two-space indent, the key order and the spelling of the
  // keys are all fixed here.
  EXPECT_TRUE(capture.Contains(
      "SdkMgr:--SetKeyVal-AppCurrency:{\n  \"currenyUnit\": \"USD\",\n  \"currencyRate\": 1.5,\n  \"decimalPoint\": 2\n}"));
}

TEST(Mgr, AbListenersAreDeliveredOverACopy) {
  testsupport::SdkFixture sdk;
  std::vector<std::string> calls;
  // Created before the first listener, whose body needs this handle: a listener is removed by the
  // same object it was added with.
  AbAction second = MakeAbAction([&](bool) { calls.push_back("second"); });
  AbAction first = MakeAbAction([&](bool cache) {
    calls.push_back(cache ? "first-cache" : "first");
    Mgr::Instance().RemoveAbListener("grp", second);  // must not disturb this delivery
    Mgr::Instance().AddAbListener("grp", MakeAbAction([&](bool) { calls.push_back("late"); }));
  });
  Mgr::Instance().AddAbListener("grp", first);
  Mgr::Instance().AddAbListener("grp", second);
  Mgr::Instance().AddAbListener("grp", first);  // held once
  Mgr::Instance().PostAbListener("grp", true);
  // The delivery began with first and second. Removing second during it does not take away its
  // turn, and the listener added meanwhile has to wait.
  EXPECT_EQ(calls, (std::vector<std::string>{"first-cache", "second"}));
  calls.clear();
  Mgr::Instance().PostAbListener("grp", false);
  EXPECT_EQ(calls[0], "first");
  // By now the list holds first and the late listener from the delivery before; second is gone.
  EXPECT_EQ(calls[1], "late");
}

TEST(Mgr, NtpListenerRunsAtOnceWhenTimeIsKnown) {
  testsupport::SdkFixture sdk;
  int calls = 0;
  // The desktop stub reports the time as known, so the listener runs inside the add call and needs
  // no drain.
  Mgr::Instance().AddNtpListener(MakeNtpAction([&] { ++calls; }));
  EXPECT_EQ(calls, 1);
}

// [SECTION] AndroidProxy against the fake host

struct AndroidFixture {
  // The answers are scripted before the SDK fixture is made, because start-up already calls the
  // bridge.
  AndroidFixture() {
    host = FakeHost::WithSdkBridge(bridgeObject);
    bridgeObject->AnswerValue("HadCache", true);
    bridgeObject->AnswerValue("Load2ShowAd", true);
    bridgeObject->AnswerValue("Is", false);
    // A default-made value answers each text query; GetString has to turn it into an empty string.
    bridgeObject->AnswerValue("getString", HostValue{});
    sdkFixture = std::make_unique<testsupport::SdkFixture>(Kind::Android);
  }
  // Shuts the SDK down while the fake host and the bridge object still exist.
  ~AndroidFixture() { sdkFixture.reset(); }

  proxy::AndroidProxy& proxy() { return dynamic_cast<proxy::AndroidProxy&>(*Mgr::Instance().getBridge()); }
  HostRef AdCallback(int32_t position) { return proxy().AdCallbackOf(position); }
  // The SDK reports from one of its own threads.
  void FromSdkThread(const HostRef& target, const std::string& method, HostArgs args) {
    // Joining at once keeps the reports in the order they are written. Only the call is finished
    // then; what it queued still waits for a drain.
    std::thread([&] { target->Call(method, args); }).join();
  }

  std::shared_ptr<FakeHostObject> bridgeObject;
  std::unique_ptr<FakeHost> host;
  std::unique_ptr<testsupport::SdkFixture> sdkFixture;
};

TEST(AndroidProxy, StartsThroughTheHostClassTable) {
  AndroidFixture f;
  EXPECT_FALSE(Mgr::Instance().IsEmptyPackage());
  auto calls = f.bridgeObject->Calls();
  ASSERT_FALSE(calls.empty());
  // The game-start notice has to be the first thing the host hears, ahead of any query or key.
  EXPECT_EQ(calls[0].method, "On");
  EXPECT_EQ(std::get<std::string>(calls[0].args[0]), "GameInit");
  // No stored test configuration: the log flag stays off, "testMode" goes out as "0".
  EXPECT_FALSE(sdk::Sdk::NeedLog());
  const auto* setKey = f.bridgeObject->Last("SetKeyVal");
  ASSERT_NE(setKey, nullptr);
  EXPECT_EQ(std::get<std::string>(setKey->args[1]), "0");
  EXPECT_EQ(Mgr::Instance().GetString("Anything", ""), "");
}

// What the native side receives for each query of the game: the bridge method and its
// exact key (and the second argument where there is one).
TEST(AndroidProxy, EachQuerySendsItsKey) {
  AndroidFixture f;
  // The common setup scripts no number queries, so the two kinds used here get their answers
  // first.
  f.bridgeObject->AnswerValue("getInt", int32_t{0});
  f.bridgeObject->AnswerValue("getLong", int64_t{0});
  struct Row {
    const char* query;
    std::function<void()> ask;
    const char* method;
    std::vector<std::string> args;
  };
  using sdk::Sdk;
  // The Is, getInt and getLong methods take the key alone. The getString method takes a second
  // text as well, which is empty unless the query has something to add, such as the group name for
  // AbContent.
  const std::vector<Row> rows = {
      {"IsSdkReady", [] { Sdk::IsSdkReady(); }, "Is", {"LoadingReady"}},
      {"IsNetworkOk", [] { Sdk::IsNetworkOk(); }, "Is", {"NetworkOk"}},
      {"HadInitNtpTime", [] { Sdk::HadInitNtpTime(); }, "Is", {"InitNtpTime"}},
      {"IsUpdateUser", [] { Sdk::IsUpdateUser(); }, "Is", {"UpdateUser"}},
      {"HasAmazon", [] { Sdk::HasAmazon(); }, "Is", {"HasAmazon"}},
      {"GetCurrentNtpTime", [] { Sdk::GetCurrentNtpTime(); }, "getLong", {"CurrentNtpTime"}},
      {"GetAbContent", [] { Sdk::GetAbContent("game_core"); }, "getString", {"AbContent", "game_core"}},
      {"GetTestConfig", [] { Sdk::GetTestConfig(); }, "getString", {"TestConfig", ""}},
      {"GetAppName", [] { Sdk::GetAppName(); }, "getString", {"AppName", ""}},
      {"GetSysLanguageCode", [] { Sdk::GetSysLanguageCode(); }, "getString", {"SysLanguageCode", ""}},
      {"GetNetCountryCode", [] { Sdk::GetNetCountryCode(); }, "getString", {"NetCountryCode", ""}},
      {"GetHost", [] { Sdk::GetHost(); }, "getString", {"Host", ""}},
      {"GetHeader", [] { Sdk::GetHeader(); }, "getString", {"Header", ""}},
      {"GetSysCountryCode", [] { Sdk::GetSysCountryCode(); }, "getString", {"SysCountryCode", ""}},
      {"GetEmail", [] { Sdk::GetEmail(); }, "getString", {"Email", ""}},
      {"GetGaId", [] { Sdk::GetGaId(); }, "getString", {"GaId", ""}},
      {"GetMediaSource", [] { Sdk::GetMediaSource(); }, "getString", {"MediaSource", ""}},
      {"GetMediaSourceAdSet", [] { Sdk::GetMediaSourceAdSet(); }, "getString", {"MediaSourceAdSet", ""}},
      {"GetFullAdTimes", [] { Sdk::GetFullAdTimes(); }, "getInt", {"FullAdTimes"}},
      {"GetRewardAdTimes", [] { Sdk::GetRewardAdTimes(); }, "getInt", {"RewardAdTimes"}},
      {"GetNotchScreen", [] { Sdk::GetNotchScreen(); }, "getInt", {"NotchScreen"}},
  };
  LogCapture quiet;  // one forwarding line per query
  for (const Row& row : rows) {
    // Cleared before each query, so the count of exactly one below also shows that the query makes
    // no side calls.
    f.bridgeObject->ClearCalls();
    row.ask();
    const auto calls = f.bridgeObject->Calls();
    ASSERT_EQ(calls.size(), 1u) << row.query;
    EXPECT_EQ(calls[0].method, row.method) << row.query;
    std::vector<std::string> args;
    for (const HostValue& a : calls[0].args) {
      // A value of another type becomes a marker, so it shows up as a plain mismatch instead of an
      // exception from std::get.
      args.push_back(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : "<not text>");
    }
    EXPECT_EQ(args, row.args) << row.query;
  }
}

TEST(AndroidProxy, InterstitialWithoutCacheNeverRunsItsClose) {
  AndroidFixture f;
  // Replaces the true scripted by the setup, so that the show finds no ad ready.
  f.bridgeObject->AnswerValue("HadCache", false);
  int closed = 0;
  std::vector<AdType> heard;
  Mgr::Instance().AddAdListener(2, MakeAdAction([&](AdType t) { heard.push_back(t); }));
  Mgr::Instance().Load2ShowAd(2, nullptr, [&] { ++closed; });
  auto calls = f.bridgeObject->Methods();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "HadCache"), 2);  // the manager's and the proxy's
  f.FromSdkThread(f.AdCallback(2), "OnAdClosed", {int32_t{2}});
  EXPECT_TRUE(heard.empty());  // not before the main-thread drain
  f.sdkFixture->Drain();
  // The close action of the refused show was dropped, so a later close report does not run it. The
  // listener of the position is separate and still hears the event.
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(heard, (std::vector<AdType>{AdType::AdClose}));
}

TEST(AndroidProxy, RewardedShowPaysOnceAndIgnoresOtherPositions) {
  AndroidFixture f;
  int rewards = 0, fails = 0;
  std::vector<AdType> heard;
  Mgr::Instance().AddAdListener(3, MakeAdAction([&](AdType t) { heard.push_back(t); }));
  Mgr::Instance().Load2ShowRewardAd(3, nullptr, [&] { ++rewards; }, [&] { ++fails; });
  HostRef cb = f.AdCallback(3);
  f.FromSdkThread(cb, "OnAdShow", {int32_t{3}});
  f.FromSdkThread(cb, "OnRewarded", {int32_t{9}});  // another position: ignored entirely
  f.FromSdkThread(cb, "OnRewarded", {int32_t{3}});
  f.FromSdkThread(cb, "OnRewarded", {int32_t{3}});
  f.FromSdkThread(cb, "OnAdClosed", {int32_t{3}});
  f.sdkFixture->Drain();
  // Two reward reports arrive for position 3 but the action is used up by the first; the listener
  // hears both. The report for position 9 reaches neither.
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(fails, 0);
  EXPECT_EQ(heard, (std::vector<AdType>{AdType::AdShow, AdType::AdReward, AdType::AdReward, AdType::AdClose}));
}

TEST(AndroidProxy, SecondShowReplacesTheFirstCallbacks) {
  AndroidFixture f;
  std::vector<std::string> ran;
  Mgr::Instance().Load2ShowRewardAd(3, nullptr, [&] { ran.push_back("first"); }, nullptr);
  // A position holds one set of actions. This call replaces both of the first show's, so the
  // failure below runs fail2 and nothing from the first.
  Mgr::Instance().Load2ShowRewardAd(3, nullptr, [&] { ran.push_back("second"); }, [&] { ran.push_back("fail2"); });
  f.FromSdkThread(f.AdCallback(3), "OnAdFail", {int32_t{3}});
  f.sdkFixture->Drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"fail2"}));
}

TEST(AndroidProxy, AbGroupRegistersOnceAndDeliversToAll) {
  AndroidFixture f;
  std::vector<std::string> heard;
  Mgr::Instance().AddAbListener("eid_x", MakeAbAction([&](bool c) { heard.push_back(c ? "a-cache" : "a"); }));
  Mgr::Instance().AddAbListener("eid_x", MakeAbAction([&](bool) { heard.push_back("b"); }));
  auto methods = f.bridgeObject->Methods();
  // "eid" from the money-mode listener plus "eid_x" once.
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "AddAbListener"), 2);
  // There is one callback object per group, found by the group's name, and it serves both
  // listeners.
  HostRef cb = proxy::AndroidProxy::AbCallbackOf("eid_x");
  ASSERT_TRUE(cb);
  // The callback compares the reported name with its own group and drops this one, so each
  // listener is called once in the end.
  f.FromSdkThread(cb, "OnAbSuccess", {std::string("other"), true});
  f.FromSdkThread(cb, "OnAbSuccess", {std::string("eid_x"), true});
  f.sdkFixture->Drain();
  EXPECT_EQ(heard, (std::vector<std::string>{"a-cache", "b"}));
}

TEST(AndroidProxy, ShareCallbacksCarryTheValuesOfTheirArrival) {
  AndroidFixture f;
  std::vector<std::pair<ShareType, double>> got;
  Mgr::Instance().getBridge()->SetFissionListener(
      [&](ShareType t, int32_t, double rv, int32_t, bool, bool, double) { got.emplace_back(t, rv); });
  // The share callback reaches the host as an object under a key; the last such call holds it as
  // the second argument.
  const auto* set = f.bridgeObject->Last("SetObject");
  ASSERT_NE(set, nullptr);
  HostRef share = std::get<HostRef>(set->args[1]);
  f.FromSdkThread(share, "ShowFissionRewardAnimation", {int32_t{1}, 2.5});
  // This report brings no amount, so it goes out with the 2.5 kept from the report before it.
  f.FromSdkThread(share, "ShowIconAnimation", {int32_t{4}});
  f.sdkFixture->Drain();
  EXPECT_EQ(got, (std::vector<std::pair<ShareType, double>>{{ShareType::RewardAnim, 2.5}, {ShareType::IconAnim, 2.5}}));
}

}  // namespace
