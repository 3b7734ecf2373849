/*
 * Pins how A/B values reach the game's switches. Groups of JSON text are loaded one after another
 * into fields matched by name, and the open methods then answer from those fields. A value that
 * cannot be used leaves its field alone and logs an error. The last test goes the other way and
 * packs a shipped configuration into test values.
 */
#include "game/GameAbData.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "framework/Base64.h"
#include "support/ScratchDir.h"

namespace {

TEST(GameAbData, WithoutAbDataEverySwitchIsOff) {
  GameAbData ab;
  EXPECT_EQ(ab.Mode, 2);
  EXPECT_FALSE(ab.openRate());
  EXPECT_FALSE(ab.openAuditMode());
  EXPECT_FALSE(ab.openBadge());
  EXPECT_FALSE(ab.openNewbie());
  EXPECT_FALSE(ab.openLuckybox());
  EXPECT_FALSE(ab.openLottery());
}

TEST(GameAbData, FunctionListItemsMustMatchExactly) {
  struct Case {
    const char* list;
    bool newbie, luckybox, lottery;
  };
  // An item counts only when it equals the number exactly: "12" switches on neither 1 nor 2, and
  // "1, 2" misses luckybox because its second item starts with a space.
  const Case cases[] = {
      {"1,3", true, false, true}, {"12", false, false, false}, {"1, 2", true, false, false},
      {"", false, false, false},  {"3,2,1", true, true, true}, {",2,", false, true, false},
  };
  for (const auto& c : cases) {
    GameAbData ab;
    ab.function_switch = c.list;
    EXPECT_EQ(ab.openNewbie(), c.newbie) << c.list;
    EXPECT_EQ(ab.openLuckybox(), c.luckybox) << c.list;
    EXPECT_EQ(ab.openLottery(), c.lottery) << c.list;
  }
}

TEST(GameAbData, GroupsFillFieldsByNameAndTheLaterGroupWins) {
  GameAbData ab;
  // Conversion is covered both ways: the string "1" becomes the number 1, and the number 23
  // becomes the string "23".
  ab.LoadAbText("eid", R"({"Mode": "1", "fun_rate_state": 1, "function_switch": 23, "badge_switch": 1,
                          "unknown": 5, "audit_mode_switch": ""})");
  ab.LoadAbText("audit_mode", R"({"audit_mode_switch": 1, "badge_switch": null})");
  EXPECT_EQ(ab.Mode, 1);
  EXPECT_TRUE(ab.openRate());
  EXPECT_EQ(ab.function_switch, "23");
  EXPECT_TRUE(ab.openBadge());       // null is skipped
  EXPECT_TRUE(ab.openAuditMode());   // not on iPhone: the Android switch counts
}

TEST(GameAbData, FaultsInAbDataAreLoggedAndKeepTheValues) {
  engine::LogCapture capture;
  GameAbData ab;
  // The good value stands after the two bad ones, so a fault must skip only its own field.
  ab.LoadAbText("eid", R"({"Mode": "one", "badge_switch": {"a": 1}, "fun_rate_switch": 1})");
  EXPECT_EQ(ab.Mode, 2);
  EXPECT_EQ(ab.badge_switch, 2);
  EXPECT_EQ(ab.fun_rate_switch, 1);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "SdkAb->Failed Set AB ServerName:eid, AB Key:Mode, Value:one, Value Type:String"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "AB Key:badge_switch"));
  ab.LoadAbText("fun_rate_switch", "{not json");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "SdkAb->GetAbContent Failed AB ServerName:fun_rate_switch"));
}

TEST(GameAbData, TestValuesCarryTheShippedConfigurationByteForByte) {
  auto json = GameAbData::BuildTestJson(R"({"function_switch": "1,2,3", "stuck_version": [{"id": 1}]})",
                                        "{\"version\": 202}\n");
  EXPECT_EQ(json["function_switch"], "1,2,3");
  EXPECT_EQ(json["stuck_version"], "[{\"id\":1}]");
  // The trailing newline matters: this text is carried raw, while stuck_version above is written
  // anew and loses its spaces.
  EXPECT_EQ(Orvane::Base64Decode(json[GameAbData::CoreConfigAbKey].get<std::string>()), "{\"version\": 202}\n");
  EXPECT_EQ(GameAbData().ToString(),
            "{Mode=2,lucky_gold_switch=2,lucky_gold_state=2,fun_rate_switch=2,fun_rate_state=2,"
            "audit_mode_switch=2,audit_mode_state=2,badge_switch=2,function_switch=0}");
}

}  // namespace
