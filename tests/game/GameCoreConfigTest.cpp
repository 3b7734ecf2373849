/*
 * Checks how JSON text becomes a GameCoreConfig and what the game can then ask of it. Loading is
 * lenient about single members, which fall back to their initial values with a warning, but gives
 * nothing at all when the text as a whole is unusable. ShapeFault is a separate, later step: it
 * looks at the filled tables and returns a message for the first use that would fail, or nothing.
 * The shipped asset goes through both, and LevelConfig's row lookup is tested at the end.
 */
#include "game/GameCoreConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "framework/SJsonMeta.h"
#include "game/LevelConfig.h"

namespace {

// Binary mode keeps the file's bytes without line end translation. A file that cannot be opened is
// not reported here: the result is then an empty string, and the failure shows only in the caller.
std::string ReadAsset(const std::string& relative) {
  std::ifstream in(std::string(BT_ASSETS_DIR) + "/" + relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(GameCoreConfig, ShippedTextHasTheTestCopyValuesAndAUsableShape) {
  auto config = SJsonMeta::LoadData<GameCoreConfig>(ReadAsset("config/game_core_config.json"), "game_core_config");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->version, 202);
  EXPECT_EQ(config->subVersion, 5);
  EXPECT_EQ(config->minSubVersion, 0);
  EXPECT_EQ(config->goldTarget, 3000000);
  EXPECT_EQ(config->diamondTarget, 10000);
  EXPECT_DOUBLE_EQ(config->diamondLimit, 9999.9);
  EXPECT_EQ(config->blindGetCnt, 1);  // absent: keeps its initial value
  EXPECT_FALSE(config->badgeList);     // absent: badges off
  EXPECT_EQ(config->diamondRatios.size(), 23u);
  EXPECT_EQ(config->goldRatios.size(), 16u);
  EXPECT_EQ(config->multipleList.size(), 14u);
  EXPECT_EQ(config->diamondMulWeights.size(), 14u);
  EXPECT_EQ(config->goldMulWeights.size(), 14u);
  // Each row needs one weight per entry of multipleList, so this 14 has to change together with
  // the size checked above.
  for (const auto& row : config->diamondMulWeights) EXPECT_EQ(row.weights.size(), 14u);
  for (const auto& row : config->goldMulWeights) EXPECT_EQ(row.weights.size(), 14u);
  // Starts at 1 so that each row is compared with the one before it; equal neighbours fail too,
  // because per must rise strictly.
  for (size_t i = 1; i < config->diamondRatios.size(); ++i) {
    EXPECT_LT(config->diamondRatios[i - 1].per, config->diamondRatios[i].per);
  }
  for (size_t i = 1; i < config->goldRatios.size(); ++i) {
    EXPECT_LT(config->goldRatios[i - 1].per, config->goldRatios[i].per);
  }
  ASSERT_EQ(config->newbieTasks.size(), 6u);
  EXPECT_EQ(config->newbieTasks[2].unlockDay, 2);  // key "unLockDay" in the text
  ASSERT_TRUE(config->GetAwardConfig());
  EXPECT_EQ(config->GetAwardConfig()->signList.size(), 7u);
  EXPECT_EQ(config->GetAwardConfig()->signList[6].rewardVal, 3);
  EXPECT_EQ(config->GetAwardConfig()->taskList.size(), 4u);
  EXPECT_FALSE(config->ShapeFault());
}

TEST(GameCoreConfig, KeysMatchWithoutCaseAndNumbersReadAsMultiples) {
  engine::LogCapture capture;
  auto config = SJsonMeta::LoadData<GameCoreConfig>(
      R"({"VERSION": 3, "version": 4, "SubVersion": "7", "multipleList": [1.5, "1.5", 2, 1.0],
          "goldTarget": 5000000000, "unknown": {"x": 1}, "chestGetLevel": "five",
          "goldRatios": [{"PER": 10, "Value": 0.5}]})",
      "test");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->version, 4);  // the exact spelling wins over a case variant
  EXPECT_EQ(config->subVersion, 7);
  // Numbers and strings both end up as text in short form, so 1.0 is stored as "1". The repeated
  // 1.5 stays, which keeps positions in step with the weight rows.
  EXPECT_EQ(config->multipleList, (std::vector<std::string>{"1.5", "1.5", "2", "1"}));
  // Larger than 2147483647, so a 32-bit field could not hold it.
  EXPECT_EQ(config->goldTarget, 5000000000LL);
  // A word where a number belongs leaves the initial 0 and logs a warning, and goldRatios, which
  // follows it in the text, is still read.
  EXPECT_EQ(config->chestGetLevel, 0);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "test: \"chestGetLevel\""));
  ASSERT_EQ(config->goldRatios.size(), 1u);
  EXPECT_DOUBLE_EQ(config->goldRatios[0].per, 10);
  EXPECT_DOUBLE_EQ(config->goldRatios[0].value, 0.5);
}

TEST(GameCoreConfig, NotJsonOrNullGivesNothing) {
  engine::LogCapture capture;
  EXPECT_FALSE(SJsonMeta::LoadData<GameCoreConfig>("{version: 1", "broken"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "broken: not valid JSON"));
  // Valid JSON is not enough: the root must be an object, so null and an array give an empty
  // result as well.
  EXPECT_FALSE(SJsonMeta::LoadData<GameCoreConfig>("null"));
  EXPECT_FALSE(SJsonMeta::LoadData<GameCoreConfig>("[1, 2]"));
}

TEST(GameCoreConfig, Lookups) {
  GameCoreConfig config;
  config.goldTarget = 3000000;
  config.diamondTarget = 10000;
  EXPECT_EQ(config.GetCollectTarget(RewardItemType::Gold), 3000000.0);
  EXPECT_EQ(config.GetCollectTarget(RewardItemType::Diamond), 10000.0);
  // Neither of the two targets set above applies to Cash and WzDiamond, which both answer 100.
  EXPECT_EQ(config.GetCollectTarget(RewardItemType::Cash), 100.0);
  EXPECT_EQ(config.GetCollectTarget(RewardItemType::WzDiamond), 100.0);

  // Index 2 stands here twice, with type 2 and type 9, so a lookup that took the last match would
  // return 9.
  config.newbieTasks = {{1, 1, 1, 5, 10}, {2, 1, 2, 1, 10}, {2, 9, 9, 9, 9}};
  ASSERT_TRUE(config.GetTaskInfo(2));
  EXPECT_EQ(config.GetTaskInfo(2)->type, 2);  // the first row of that index
  EXPECT_EQ(config.GetTaskInfo(7), nullptr);
  EXPECT_EQ(config.GetBadgeInfo(1), nullptr);  // no badge list at all
  // The list is optional, so a whole vector is assigned; the same lookup of index 1 then goes from
  // null to a row.
  config.badgeList = std::vector<GameCoreConfig::BadgeInfo>{{1, 1, 2, 100}};
  ASSERT_TRUE(config.GetBadgeInfo(1));
  EXPECT_EQ(config.GetBadgeInfo(1)->target, 100);
}

TEST(GameCoreConfig, ShapeFaultsNameTheTable) {
  // Builds a fresh config that passes ShapeFault on each call, so the damage done by one case
  // cannot reach the next.
  auto usable = [] {
    GameCoreConfig c;
    c.diamondRatios = {{0, 1}};
    c.goldRatios = {{0, 1}};
    c.multipleList = {"1", "2"};
    c.diamondMulWeights = {{0, {1, 1}}};
    // One weight for two multiples is still accepted here, whereas the diamond row with three
    // weights for two is reported below.
    c.goldMulWeights = {{0, {1}}};
    return c;
  };
  EXPECT_FALSE(usable().ShapeFault());
  struct Case {
    // Only a part of the expected message; it is searched for in the fault text, so the wording
    // around it may change.
    const char* fragment;
    void (*spoil)(GameCoreConfig&);
  };
  const Case cases[] = {
      {"diamondRatios is empty", [](GameCoreConfig& c) { c.diamondRatios.clear(); }},
      {"goldRatios is empty", [](GameCoreConfig& c) { c.goldRatios.clear(); }},
      {"multipleList is empty", [](GameCoreConfig& c) { c.multipleList.clear(); }},
      {"multipleList[1] \"x2\" is not a number", [](GameCoreConfig& c) { c.multipleList[1] = "x2"; }},
      {"goldMulWeights is empty", [](GameCoreConfig& c) { c.goldMulWeights.clear(); }},
      {"diamondMulWeights[0] has 3 weights for 2", [](GameCoreConfig& c) { c.diamondMulWeights[0].weights = {1, 1, 1}; }},
  };
  for (const auto& c : cases) {
    auto config = usable();
    c.spoil(config);
    auto fault = config.ShapeFault();
    // Must stop the test here, because the next line dereferences the optional.
    ASSERT_TRUE(fault) << c.fragment;
    EXPECT_NE(fault->find(c.fragment), std::string::npos) << *fault;
  }
}

// A number outside its range keeps the field's initial value with one warning naming it;
// the fields around it are read as they stand.
TEST(GameCoreConfig, NumbersOutOfRangeKeepTheirDefaultsOneLineEach) {
  struct Case {
    const char* member;  // the text's member, with its value
    const char* path;    // named in the log line
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*check)(const GameCoreConfig&);
  };
  const Case cases[] = {
      {R"("diamondRandomRatio": 1e308)", "\"diamondRandomRatio\" is 1e+308, outside 0 to 10",
       [](const GameCoreConfig& c) { EXPECT_EQ(c.diamondRandomRatio, 0); }},
      {R"("diamondRandomRatio": -0.5)", "\"diamondRandomRatio\"",
       [](const GameCoreConfig& c) { EXPECT_EQ(c.diamondRandomRatio, 0); }},
      {R"("lotteryKeyChance": 500)", "\"lotteryKeyChance\"",
       [](const GameCoreConfig& c) { EXPECT_EQ(c.lotteryKeyChance, 0); }},
      {R"("goldTarget": -3000000)", "\"goldTarget\"", [](const GameCoreConfig& c) { EXPECT_EQ(c.goldTarget, 0); }},
      {R"("blindGetCnt": 1e9)", "\"blindGetCnt\"", [](const GameCoreConfig& c) { EXPECT_EQ(c.blindGetCnt, 1); }},
      {R"("goldMulWeights": [{"per": 0, "weights": [2, -3, 1]}])", "\"goldMulWeights[0].weights[1]\"",
       [](const GameCoreConfig& c) { EXPECT_EQ(c.goldMulWeights[0].weights, (std::vector<int>{2, 0, 1})); }},
      {R"("diamondRatios": [{"per": 0, "value": 1}, {"per": 3000, "value": 1e300}])",
       "\"diamondRatios[1].value\"", [](const GameCoreConfig& c) { EXPECT_EQ(c.diamondRatios[1].value, 0); }},
      {R"("awardConfig": {"taskGold": -1, "taskList": [{"index": 1, "rewardVal": 5}]})", "\"awardConfig.taskGold\"",
       [](const GameCoreConfig& c) {
         // The bad taskGold must not cost its neighbours: awardConfig is still there and its task
         // row keeps the 5.
         EXPECT_EQ(c.awardConfig->taskGold, 0);
         EXPECT_EQ(c.awardConfig->taskList[0].rewardVal, 5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    engine::LogCapture capture;
    // Two good members are put in front of the bad one in each case, to show that they arrive
    // whatever follows them.
    auto config = SJsonMeta::LoadData<GameCoreConfig>(
        std::string(R"({"version": 202, "normalGoldPrize": 40000, )") + c.member + "}", "game_core_config");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->version, 202);
    EXPECT_EQ(config->normalGoldPrize, 40000);
    c.check(*config);
    // Counts entries of every level. With the weights 2, -3, 1 only the -3 may be logged, and it
    // becomes 0 in place, so the row keeps its length.
    EXPECT_EQ(capture.Entries().size(), 1u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, std::string("game_core_config: ") + c.path));
  }
  // The edges are in range.
  engine::LogCapture capture;
  // 10 and 100 are the upper limits themselves; both are taken without a log line, so the bounds
  // are inclusive.
  auto edges = SJsonMeta::LoadData<GameCoreConfig>(R"({"diamondRandomRatio": 10, "lotteryKeyChance": 100})");
  EXPECT_EQ(edges->diamondRandomRatio, 10);
  EXPECT_EQ(edges->lotteryKeyChance, 100);
  EXPECT_TRUE(capture.Entries().empty());
}

TEST(LevelConfig, FirstRowOfAnIndexWinsAndAMissingIndexGivesZero) {
  auto table = SJsonMeta::LoadData<LevelConfig>(
      R"({"LevelDataInfos": [{"index": 1, "id": 7}, {"index": 2, "id": 9}, {"index": 1, "id": 8}]})", "level_config");
  ASSERT_TRUE(table);
  // Rows 1 and 3 both have index 1, with ids 7 and 8; the earlier one answers.
  EXPECT_EQ(table->GetLevelID(1), 7);
  EXPECT_EQ(table->GetLevelID(2), 9);
  EXPECT_EQ(table->GetLevelID(3), 0);
}

}  // namespace
