/*
 * Checks how configuration text becomes the SDK's log flag, what that flag lets the logger write,
 * the click debounce and a few plain queries. Tests that replace the host bridge or capture
 * start-up lines must do so before creating SdkFixture, because its construction starts the SDK.
 */
#include "sdk/Sdk.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "sdk/Mgr.h"
#include "support/FakeHost.h"
#include "support/SdkFixture.h"

namespace {

using sdk::TestMgr;

TEST(TestMgr, LogFlagFromTheTestConfiguration) {
  const std::pair<const char*, bool> rows[] = {
      {R"({"unitylog": true})", true},
      {R"({"unitylog": false, "log": true})", true},
      {R"({"log": 1})", true},
      {R"({"log": "true"})", true},
      {"plain text", false},
      {"", false},
  };
  for (auto [config, expected] : rows) {
    TestMgr t;
    t._testConfig = config;
    // "log" is consulted only when "unitylog" gives false, so {"unitylog": false, "log": true}
    // ends as true. Text that is not JSON falls back to the default.
    bool log = t.GetTest<bool>("unitylog", false);
    if (!log) log = t.GetTest<bool>("log", false);
    EXPECT_EQ(log, expected) << config;
  }
}

TEST(Sdk, AndroidTestConfigDrivesTheLogFlag) {
  std::shared_ptr<testsupport::FakeHostObject> bridge;
  auto host = testsupport::FakeHost::WithSdkBridge(bridge);
  bridge->Answer("getString", [](const engine::HostArgs& args) -> engine::HostValue {
    if (std::get<std::string>(args[0]) == "TestConfig") return std::string(R"({"unitylog": true})");
    return std::string();
  });
  bridge->AnswerValue("Is", false);
  testsupport::SdkFixture sdk(engine::PlatformId::Android);
  EXPECT_TRUE(sdk::Sdk::NeedLog());
  const auto* set = bridge->Last("SetKeyVal");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(std::get<std::string>(set->args[0]), "testMode");
  // Test mode is sent as "0" although logging is on: "unitylog" does not switch it.
  EXPECT_EQ(std::get<std::string>(set->args[1]), "0");
}

TEST(Sdk, LoggerIsSilentWithoutTheFlagButStartUpLinesRemain) {
  engine::LogCapture capture;
  testsupport::SdkFixture sdk(engine::PlatformId::IPhone);  // empty stub: log off
  EXPECT_FALSE(sdk::Sdk::NeedLog());
  sdk::SdkLog::Line("hidden");
  EXPECT_FALSE(capture.Contains("hidden"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "SdkMgr:bridge:"));
  sdk::Sdk::SetNeedLog(true);
  // An empty std::any adds no text, so the three parts join as "a3".
  sdk::SdkLog::Log({std::string("a"), std::any(), 3});
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "SdkMgr:a3"));
}

TEST(QuickUtils, OneSecondDebounce) {
  engine::Engine e;
  e.Step(1.f);
  EXPECT_TRUE(sdk::QuickUtils::IsValid());
  EXPECT_FALSE(sdk::QuickUtils::IsValid());
  e.Step(0.5f);
  EXPECT_FALSE(sdk::QuickUtils::IsValid());
  // Two half-second steps make exactly one second since the accepted call, which is enough. The
  // refused calls in between do not restart the wait; otherwise only half a second would have
  // passed here.
  e.Step(0.5f);
  EXPECT_TRUE(sdk::QuickUtils::IsValid());
}

TEST(Sdk, QueriesUseTheirKeys) {
  testsupport::SdkFixture sdk;
  EXPECT_TRUE(sdk::Sdk::HadInitNtpTime());
  EXPECT_EQ(sdk::Sdk::GetCurrentNtpTime(), 1700000000000);
  EXPECT_EQ(sdk::Sdk::GetSysLanguageCode(), "en");
  EXPECT_TRUE(sdk::Sdk::IsSdkReady());
  EXPECT_FALSE(sdk::Sdk::IsEmptyPackage());
}

}  // namespace
