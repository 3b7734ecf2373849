#include "redeem/RedeemConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "framework/Base64.h"
#include "game/GameAbData.h"
#include "redeem/XRedeemPresenter.h"
#include "support/RedeemFixture.h"

namespace {

using testsupport::RedeemFixture;
using Json = nlohmann::ordered_json;

// The shipped "redeems" object follows the rules the screens rely on.
TEST(RedeemConfig, TheShippedObjectKeepsTheRulesOfItsTables) {
  RedeemFixture f;
  const RedeemConfig* config = XRedeemPresenter::redeemConfig();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->redeemVersion, 6);
  EXPECT_GT(config->guideReward, 0);
  EXPECT_GT(config->dailyDiamond1, 0);

  // Gold, Diamond, Task and Double only; the Double item is 601 with the lowest index, and
  // the rows shown with the Task switch on have the indexes 0 to 3.
  ASSERT_FALSE(config->redeemList.empty());
  int lowest = 1 << 30;
  int doubleIndex = -1;
  std::set<int> indexes;
  for (const auto& [key, item] : config->redeemList) {
    EXPECT_EQ(key, std::to_string(item.id));
    const GameOutType kind = item.kind();
    EXPECT_TRUE(kind == GameOutType::Gold || kind == GameOutType::Diamond || kind == GameOutType::Task ||
                kind == GameOutType::Double)
        << item.id;
    EXPECT_GT(item.collectTarget, 0) << item.id;
    lowest = std::min(lowest, item.index);
    indexes.insert(item.index);
    if (kind == GameOutType::Double) {
      EXPECT_EQ(item.id, 601);
      EXPECT_GT(item.collectTarget2, 0);
      doubleIndex = item.index;
    }
  }
  EXPECT_EQ(doubleIndex, lowest);
  EXPECT_EQ(indexes, (std::set<int>{0, 1, 2, 3}));
  // The first Task item is reached within a short session from level 1.
  const auto* task = RedeemConfig::FirstOfKind(config->redeemList, GameOutType::Task);
  ASSERT_NE(task, nullptr);
  EXPECT_LE(task->collectTarget, 5);

  // Layout 5: ids ending in 0 or 1 head a row, the others are its grades, and every grade
  // has a day text in the default lists (id mod 10 from 1 to 3).
  std::set<int> heads;
  for (const auto& [key, item] : config->redeemListV5) {
    const GameOutType kind = item.kind();
    EXPECT_TRUE(kind == GameOutType::Gold || kind == GameOutType::Diamond || kind == GameOutType::Task ||
                kind == GameOutType::Key)
        << item.id;
    const int last = item.id % 10;
    if (last == 0 || last == 1) {
      heads.insert(item.id / 10);
    } else {
      EXPECT_TRUE(heads.contains(item.id / 10)) << item.id << " has no row head before it";
    }
    if (kind == GameOutType::Gold || kind == GameOutType::Diamond) {
      EXPECT_LE(last, 3) << item.id;
    }
  }
  EXPECT_NE(RedeemConfig::FirstOfKind(config->redeemListV5, GameOutType::Key), nullptr);

  // Every game has a factor and a gameList entry under its value.
  ASSERT_TRUE(config->scales.has_value());
  EXPECT_EQ(config->scales->size(), 9u);
  for (int g = 1; g <= 9; ++g) {
    const auto* game = config->Game(g);
    ASSERT_NE(game, nullptr) << g;
    EXPECT_EQ(game->id, g);
    EXPECT_FALSE(game->gameName.empty());
  }
  EXPECT_FALSE(config->idV5.empty());
  EXPECT_FALSE(config->keys.empty());
  EXPECT_FALSE(config->guideRewardV5.empty());
}

TEST(RedeemConfig, TheAbTestCopyOfTheConfigurationIsTheShippedFileWithItsRedeems) {
  RedeemFixture f;
  const Json& test = GameAbData::testJson();
  const auto text = Orvane::Base64Decode(test[GameAbData::CoreConfigAbKey].get<std::string>());
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, *SAssetsManager::instance().LoadJsonMetaAsset("game_core_config"));
  EXPECT_EQ(Json::parse(*text)["redeems"]["redeemVersion"], 6);
}

TEST(RedeemConfig, ATextWithoutRedeemsLeavesTheModuleEmptyAndIsReadAgainNextTime) {
  RedeemFixture f;
  XRedeemAbUtil& util = XRedeemAbUtil::instance();
  CoreDataPresenter& core = RedeemFixture::core();
  const std::string shipped = core.gameCoreConfigOriginData;
  {
    engine::LogCapture log;
    EXPECT_EQ(util.ReadFrom("not json"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "redeemConfig parse error:"));

    // A pushed configuration without the object: every reader gives an empty or neutral
    // answer, and each read tries again.
    core.gameCoreConfigOriginData = R"({"version": 202, "goldTarget": 3000000})";
    util.Forget();
    XRedeemPresenter& p = RedeemFixture::redeem();
    EXPECT_EQ(p.xRedeemVersion(), 6);
    EXPECT_TRUE(p.GetRedeemShowList().empty());
    EXPECT_TRUE(p.GetRedeemShowListV5().empty());
    EXPECT_EQ(p.AllowDoRedeem(101), ResultCode::Error);
    EXPECT_EQ(p.DoRedeem(101, RedeemGameType::FF, "name"), ResultCode::Error);
    EXPECT_EQ(p.TaskTargetConfig(), XRedeemPresenter::kNoTarget);
    EXPECT_EQ(p.GetDailyRewardDiamondV3().reward, 0);
    EXPECT_EQ(p.RandomIDV5(), "");
    EXPECT_EQ(p.GetGameShowEntry(RedeemGameType::FF).gameName, "");
    EXPECT_EQ(p.GetGameList().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, XRedeemAbUtil::kNoRedeemsMessage));
  }
  // Nothing was held, so the next read takes the configuration in use.
  core.gameCoreConfigOriginData = shipped;
  ASSERT_NE(util.redeemConfig(), nullptr);
  EXPECT_EQ(util.redeemConfig()->redeemVersion, 6);
}

TEST(RedeemConfig, AReadBeforeTheMainSceneFailsEachTimeAndSucceedsAfterEntry) {
  RedeemFixture f(Json::object(), /*enterMain=*/false);
  {
    engine::LogCapture log;
    EXPECT_EQ(XRedeemPresenter::redeemConfig(), nullptr);
    EXPECT_EQ(XRedeemPresenter::redeemConfig(), nullptr);
    size_t parseErrors = 0;
    for (const auto& e : log.Entries()) parseErrors += e.text.find("redeemConfig parse error:") != std::string::npos;
    EXPECT_EQ(parseErrors, 2u);
  }
  RedeemFixture::core().OnEnterMainScene();
  EXPECT_NE(XRedeemPresenter::redeemConfig(), nullptr);
}

TEST(RedeemConfig, SwitchesTakeTheirDefaultsAndOnlyOneTurnsThemOn) {
  RedeemFixture f;
  EXPECT_FALSE(XRedeemAbUtil::openTaskRedeem());
  EXPECT_FALSE(XRedeemAbUtil::openKeyRedeem());
  EXPECT_FALSE(XRedeemAbUtil::openDoubleRedeem());
  EXPECT_EQ(XRedeemAbUtil::abVersion(), 6);
  EXPECT_EQ(XRedeemAbUtil::chooseGameAbStrV3(), "2,3,6,1,5,4");
  EXPECT_EQ(XRedeemAbUtil::coin_show_day(), "5,10,15");
  EXPECT_EQ(XRedeemAbUtil::diamond_show_day(), "3,6,9");
  // The level and key targets default to the first Task and Key items of the configuration.
  EXPECT_EQ(XRedeemAbUtil::abTargetLv(), 3);
  EXPECT_EQ(XRedeemAbUtil::collectKeyAbV5(), 10);

  RedeemFixture::SetAb({{"show_add_redeem", 1},
                        {"open_key", 2},
                        {"dual_currency", 1},
                        {"targt_level", 40},
                        {"collect_key", 7},
                        {"choose_games", "3,1,2"},
                        {"choose_games_v3", "1,2,4"}});
  EXPECT_TRUE(XRedeemAbUtil::openTaskRedeem());
  EXPECT_FALSE(XRedeemAbUtil::openKeyRedeem());
  EXPECT_TRUE(XRedeemAbUtil::openDoubleRedeem());
  EXPECT_EQ(XRedeemAbUtil::abTargetLv(), 40);
  EXPECT_EQ(XRedeemAbUtil::collectKeyAbV5(), 7);
  // Layout 6 (the new player's) reads the layout-3 list.
  EXPECT_EQ(XRedeemAbUtil::chooseGameAbStr(), "1,2,4");
  RedeemFixture::redeem().set_xRedeemVersion(1);
  EXPECT_EQ(XRedeemAbUtil::chooseGameAbStr(), "3,1,2");
}

TEST(RedeemConfig, WithoutATaskItemTheLevelTargetIsOneMillion) {
  RedeemFixture f;
  RedeemFixture::UseRedeems([](Json& r) { r["redeemList"].erase("301"); });
  EXPECT_EQ(XRedeemAbUtil::abTargetLv(), 1000000);
}

}  // namespace
