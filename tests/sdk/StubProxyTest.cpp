/*
 * Runs the same expectations against both stub bridges and marks where they differ. Callbacks
 * complete inside the call that takes them, so the tests read their counters at once without
 * stepping an engine. The test object and test switches are set through static functions, outside
 * the single stub a test creates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "sdk/DefaultProxy.h"
#include "sdk/EmptyProxy.h"

namespace {

using namespace sdk::bridge;
using namespace sdk::bridge::proxy;

template <class P>
class StubProxyTest : public ::testing::Test {};
using Stubs = ::testing::Types<EmptyProxy, DefaultProxy>;
TYPED_TEST_SUITE(StubProxyTest, Stubs);

TYPED_TEST(StubProxyTest, ShowsCompleteInsideTheCall) {
  auto stub = TypeParam::Create();
  int reward = 0, fail = 0, close = 0;
  stub->Load2ShowRewardAd(3, nullptr, [&] { ++reward; }, [&] { ++fail; });
  EXPECT_TRUE(stub->ShowRewardAd(3, nullptr, [&] { ++reward; }, [&] { ++fail; }));
  EXPECT_EQ(reward, 2);
  EXPECT_EQ(fail, 0);
  // Both ways of showing a reward ad count, hence 2 after one call of each.
  EXPECT_EQ(stub->GetInt("RewardAdTimes"), 2);

  const bool shown = stub->Load2ShowAd(2, nullptr, [&] { ++close; });
  // The return value differs by stub, but the close callback runs for both, so false does not mean
  // that the callback was skipped.
  EXPECT_EQ(shown, (std::is_same_v<TypeParam, DefaultProxy>));
  EXPECT_EQ(close, 1);
  EXPECT_EQ(stub->GetInt("FullAdTimes"), 1);
  EXPECT_FALSE(stub->ShowOpenAd(1, nullptr, [&] { ++close; }));
  EXPECT_EQ(close, 2);
  EXPECT_TRUE(stub->HadCache(7));
}

TYPED_TEST(StubProxyTest, FixedAnswers) {
  auto stub = TypeParam::Create();
  for (const char* key : {"NetworkOk", "LoadingReady", "InitNtpTime", "AllowGameFun"}) EXPECT_TRUE(stub->Is(key)) << key;
  EXPECT_FALSE(stub->Is("UpdateUser"));
  EXPECT_FALSE(stub->Is(""));
  EXPECT_EQ(stub->GetString("SysLanguageCode", ""), "en");
  EXPECT_EQ(stub->GetString("NetCountryCode", ""), "US");
  // The second argument is not a fallback: "x" does not come back for an empty key. With
  // "AbContent" it names the group, and an empty group gives empty text.
  EXPECT_EQ(stub->GetString("", "x"), "");
  EXPECT_EQ(stub->GetString("AbContent", ""), "");
  EXPECT_EQ(stub->GetString("AbContent", "eid"), stub->GetString("AbContent", "audit_mode"));
  // Both sides are compared as nlohmann::json, which sorts object keys, so the order of members in
  // the text does not matter.
  EXPECT_EQ(nlohmann::json::parse(stub->GetString("AbContent", "eid")), nlohmann::json(TypeParam::GetTestJson()));

  const bool on = std::is_same_v<TypeParam, DefaultProxy>;
  // The desktop stub's test switches follow the session's test mode; the empty one's stay off.
  auto config = nlohmann::json::parse(stub->GetString("TestConfig", ""));
  EXPECT_EQ(config, (nlohmann::json{{"log", false}, {"testmode", false}, {"adtest", false}}));
  // Called in the EmptyProxy run too, to show that the desktop switches leave that stub's answers
  // unchanged.
  DefaultProxy::SetTestSwitchesOn(true);
  config = nlohmann::json::parse(stub->GetString("TestConfig", ""));
  EXPECT_EQ(config, (nlohmann::json{{"log", on}, {"testmode", on}, {"adtest", on}}));
  EXPECT_EQ(stub->GetString("GaId", ""), on ? "test" : "");
  EXPECT_EQ(stub->GetString("Header", "").empty(), !on);

  int ntp = 0;
  stub->AddNtpListener([&] { ++ntp; });
  EXPECT_EQ(ntp, 1);

  std::vector<ShareType> shares;
  stub->SetFissionListener([&](ShareType t, int32_t rt, double, int32_t, bool, bool cross, double bal) {
    shares.push_back(t);
    if (t == ShareType::StateChage) {
      EXPECT_EQ(rt, -1);
      EXPECT_FALSE(cross);
      EXPECT_DOUBLE_EQ(bal, 10.0);
    }
  });
  stub->Jump("EnterShare", "");
  // DefaultProxy answers the page jump with a second callback, making 2; EmptyProxy stays at 1.
  EXPECT_EQ(shares.size(), on ? 2u : 1u);
}

TEST(StubProxy, InitialTestObjects) {
  // The initial objects are read before SetTestJson replaces the desktop one.
  EXPECT_EQ(EmptyProxy::GetTestJson()["lucky_gold_switch"], 0);
  EXPECT_EQ(DefaultProxy::GetTestJson()["lucky_gold_switch"], 2);
  EXPECT_EQ(DefaultProxy::GetTestJson()["game_gold_switch"], 1);
  // nlohmann reads a list of pairs that start with a string as an object, so this is
  // {"eid_switch":1} and not a nested array.
  DefaultProxy::SetTestJson({{"eid_switch", 1}});
  EXPECT_EQ(DefaultProxy::Create()->GetString("AbContent", "g"), R"({"eid_switch":1})");
}

}  // namespace
