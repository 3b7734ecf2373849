/*
 * Exercises the A/B queries by replacing the desktop stub's JSON object and reading the answers
 * back. The money-mode flag is recomputed by an explicit call or by an "eid" arrival, while audit
 * mode and typed values are read straight after the object changes.
 */
#include "sdk/SdkAb.h"

#include <gtest/gtest.h>

#include "sdk/DefaultProxy.h"
#include "sdk/Mgr.h"
#include "support/SdkFixture.h"

namespace {

using sdk::SdkAb;
using sdk::bridge::proxy::DefaultProxy;

// The desktop stub answers every group with its test object.
void SetAb(const std::string& text) { DefaultProxy::SetTestJson(nlohmann::ordered_json::parse(text)); }

// A number and its text form count alike. JSON that is not an object gives false instead of an
// error; the inner quotes make "plain text" a JSON string that SetAb can parse.
TEST(SdkAb, MoneyModeFromTheEidSwitches) {
  testsupport::SdkFixture sdk;
  const std::pair<const char*, bool> rows[] = {
      {R"({"lucky_gold_switch": 0, "wz_state": 1})", true},
      {R"({"value_state": "1"})", true},
      {R"({"game_gold_switch": 2})", false},
      {R"({})", false},
      {R"("plain text")", false},
  };
  for (auto [content, expected] : rows) {
    SetAb(content);
    SdkAb::UpdateAllowGameFun();
    EXPECT_EQ(SdkAb::AllowGameFun(), expected) << content;
  }
}

TEST(SdkAb, DefaultProxyStartsWithMoneyModeOn) {
  testsupport::SdkFixture sdk;  // initial test object: game_gold_switch 1
  EXPECT_TRUE(SdkAb::AllowGameFun());
  // A second start registers no second listener and keeps the flag.
  SdkAb::OnGameInit();
  EXPECT_TRUE(SdkAb::AllowGameFun());
}

TEST(SdkAb, EidArrivalRecomputesTheFlag) {
  testsupport::SdkFixture sdk;
  SetAb(R"({"game_gold_switch": 0})");
  // The fixture starts with the flag on, so the false below shows that this arrival picked up the
  // new object.
  sdk::bridge::Mgr::Instance().PostAbListener("eid", false);
  EXPECT_FALSE(SdkAb::AllowGameFun());
}

// The switch decides when present, so 0 beats a state of 1; the state counts only without it.
TEST(SdkAb, AuditMode) {
  testsupport::SdkFixture sdk;
  const std::pair<const char*, bool> rows[] = {
      {R"({"audit_mode_switch": 0, "audit_mode_state": 1})", false},
      {R"({"audit_mode_state": 1})", true},
      {R"({"audit_mode_switch": 1})", true},
      {R"({})", false},
  };
  for (auto [content, expected] : rows) {
    SetAb(content);
    EXPECT_EQ(SdkAb::IsAuditMode(), expected) << content;
  }
}

TEST(SdkAb, GetFunAbConversions) {
  testsupport::SdkFixture sdk;
  SetAb(R"({"i": 3, "f": 2.5, "b": true, "s": "12", "bad": "x", "null": null, "empty": "", "text": "abc"})");
  struct Row {
    const char* key;
    int32_t expected;
  };
  // 2.5 is cut to 2 and true becomes 1. The default is -1 so that a fallback cannot be mistaken
  // for a converted 0.
  const Row rows[] = {{"i", 3}, {"f", 2}, {"b", 1}, {"s", 12}, {"bad", -1}, {"null", -1}, {"empty", -1}, {"missing", -1}};
  for (const Row& row : rows) EXPECT_EQ(SdkAb::GetFunAb<int32_t>("g", row.key, -1), row.expected) << row.key;
  EXPECT_EQ(SdkAb::GetFunAb<std::string>("g", "text", "d"), "abc");
  EXPECT_EQ(SdkAb::GetFunAb<std::string>("g", "i", "d"), "3");
  // "i" holds 3 in the object, so 7 can only be the default.
  EXPECT_EQ(SdkAb::GetFunAb<int32_t>("", "i", 7), 7);  // empty group name: no content
}

TEST(SdkAb, NullMemberWritesNoResultLine) {
  testsupport::SdkFixture sdk;
  SetAb(R"({"numerical_version": null, "v": 4})");
  engine::LogCapture capture;
  EXPECT_EQ(SdkAb::GetFunAb<int32_t>("ab_ad_interval", "numerical_version", 0), 0);
  // Must come before the lookup of "v": the capture accumulates, and that lookup writes a result
  // line.
  EXPECT_FALSE(capture.Contains("--GetAb-GetJsonValue"));
  EXPECT_EQ(SdkAb::GetFunAb<int32_t>("ab_ad_interval", "v", 0), 4);
  EXPECT_TRUE(capture.Contains("--childKey:v--defaultValue:0--result:4"));
}

}  // namespace
