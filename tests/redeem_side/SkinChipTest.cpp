// The skin chips: configuration, record, presenter, draws, texts and tracking.

#include "redeem_side/SkinChipPresenter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/Base64.h"
#include "framework/EngineAccess.h"
#include "framework/SAssetsManager.h"
#include "framework/Util.h"
#include "redeem/RedeemDialogSeams.h"
#include "redeem/RunTextComp.h"
#include "redeem_side/SkinUtil.h"
#include "support/RedeemFixture.h"

namespace {

using testsupport::RedeemFixture;
using testsupport::TrackLine;
using Json = nlohmann::ordered_json;
using G = RedeemGameType;

// Builds one skin entry of the configuration. Only the id, the size in chips and the weights vary.
// The name key always carries ML, whichever game the entry is put under, so these tests must tell
// skins apart by game and id and not by name.
Json Skin(int id, float collectChip, std::vector<int> weights) {
  return {{"id", id},
          {"level", "1"},
          {"msg", "SkinChip_Msg"},
          {"name", "SkinChip_Name_ML_" + std::to_string(id)},
          {"collectChip", collectChip},
          {"icon", "skinIcon_1"},
          {"card", "skinCard_1"},
          {"logo", "gameIcon-ML"},
          {"weights", weights}};
}

// Ids run from 1 without gaps, so the entry at position i has id i + 1. Tests that edit one skin
// rely on this: position 3 of gameML is skin 4.
Json Skins(int count, float collectChip, std::vector<int> weights) {
  Json list = Json::array();
  for (int id = 1; id <= count; ++id) list.push_back(Skin(id, collectChip, weights));
  return list;
}

// Two steps, two counts (0.1 and 0.2 chip); every draw gives 0.1 chip unless a test changes
// the count row. ML has six skins of 30 chips, FF five of 10, RB one of 10.
Json TestSkinChip() {
  // Counts are in units of which 10000 make one chip, so 1000 is 0.1 chip, while collectChip and
  // skinChipTarget are in whole chips. The single count row weighs {1, 0}, which can only pick
  // index 0.
  return {{"stepList", {0, 5000}},
          {"rewardCountList", {1000, 2000}},
          {"videoLimitCount", 2},
          {"offRatio", 9000},
          {"skinChipDoubled", 0},
          {"skinChipTarget", 10},
          {"config", Json::array({{{"progress", 0}, {"weight", {1, 0}}}})},
          {"almightySkin", Json::array({{{"progress", 0}, {"num", 3}}, {{"progress", 5000}, {"num", 1}}})},
          {"gameML", Skins(6, 30, {10, 10})},
          {"gameFF", Skins(5, 10, {10, 10})},
          {"gameRB", Skins(1, 10, {10, 10})}};
}

// The redeem fixture in layout 1 with ML, FF and RB shown, money mode on, the skin-chip
// presenter started on `skinChip` in place of the shipped object.
struct SkinFixture {
  // The redeem member is built before this body runs, so the singletons are set up on a live
  // fixture. The switch, layout and game list are set before OnInit, and the test object goes in
  // last to replace what OnInit read.
  explicit SkinFixture(const Json& skinChip = TestSkinChip()) {
    RedeemFixture::SetAb({{"game_gold_switch", 1}});
    RedeemFixture::redeem().data->version = 1;
    RedeemFixture::redeem().data->selectGameList = {2, 1, 3};
    p().OnInit();
    Use(skinChip);
  }
  static SkinChipPresenter& p() { return SkinChipPresenter::Instance(); }
  // Swaps only the skinChip object inside the shipped text, so the rest of that text stays as it
  // is. A test may call it again halfway to change the tables. It returns void because a fatal
  // assertion needs that, and such a failure leaves this function only, not the calling test.
  static void Use(const Json& skinChip) {
    auto text = SAssetsManager::instance().LoadJsonMetaAsset("game_core_config");
    auto whole = Json::parse(*text);
    whole["skinChip"] = skinChip;
    ASSERT_NE(p().ReadConfigFrom(whole.dump()), nullptr);
  }
  // Writes through the returned reference, which adds the record if the skin has none yet. It is a
  // plain assignment: unlike a grant it calls no listener and tracks nothing.
  static void SetCount(G game, int id, std::int64_t units) { p().GetCurRewardChipData(game, id).curCount = units; }
  engine::Random& rng() { return redeem.fx.engine.GetRandom(); }

  RedeemFixture redeem;
};

// A file that cannot be opened gives an empty string, and parsing that throws, so a wrong path
// fails the test instead of passing on no data.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// [SECTION] Configuration

TEST(SkinChipConfig, TheShippedObjectKeepsTheInvariantsTheLookupsRelyOn) {
  // Uses the plain redeem fixture because SkinFixture would replace the object under test.
  RedeemFixture f;
  SkinChipPresenter::Instance().OnInit();
  const SkinChipConfig* config = SkinChipPresenter::Instance().skinChipConfig();
  ASSERT_NE(config, nullptr);
  ASSERT_TRUE(config->stepList && config->rewardCountList);
  EXPECT_GT(config->videoLimitCount, 0);
  // A target of 0 would leave the universal chips without progress and never redeemable.
  EXPECT_GT(config->skinChipTarget, 0);
  EXPECT_FALSE(config->almightySkin.empty());
  ASSERT_FALSE(config->config.empty());
  for (const auto& row : config->config) {
    // A row's weights pick an index into rewardCountList. A longer row could pick an index past
    // its end, and such a draw gives no reward.
    EXPECT_LE(row.weight.size(), config->rewardCountList->size());
    // Weights that sum to 0 make the weighted draw return -1, so skins at that progress would
    // never yield chips.
    std::int64_t sum = 0;
    for (int w : row.weight) sum += w;
    EXPECT_GT(sum, 0) << "count row of progress " << row.progress;
  }
  // Every name, message and picture the skins name exists: texts in every language, pictures
  // in the common package.
  const Json language = Json::parse(ReadFile(std::string(BT_ASSETS_DIR) + "/config/language_config.json"));
  std::map<std::string, Json> rows;
  for (const Json& row : language) rows[row["textKey"].get<std::string>()] = row;
  std::set<std::string> images;
  const Json package = Json::parse(ReadFile(std::string(BT_ASSETS_DIR) + "/ui/XCommon.json"));
  for (const Json& image : package["images"]) {
    images.insert(image["name"].get<std::string>());
  }
  // The cast covers the values 1 to 9. Each must have a skin list here, while the reduced test
  // object gets by with three.
  for (int g = 1; g <= 9; ++g) {
    const G game = static_cast<G>(g);
    const auto* skins = config->Skins(game);
    ASSERT_NE(skins, nullptr);
    EXPECT_GE(skins->size(), 1u) << RedeemGameTypeName(game);
    for (std::size_t i = 0; i < skins->size(); ++i) {
      const auto& skin = (*skins)[i];
      SCOPED_TRACE(RedeemGameTypeName(game) + "_" + std::to_string(i + 1));
      // Skins are numbered by position, starting at 1 within each game.
      EXPECT_EQ(skin.id, static_cast<int>(i) + 1);
      EXPECT_GT(skin.collectChip, 0.0f);
      // The step of a skin's progress selects its weight, so each step needs one. With steps {0,
      // 5000}, progress 6000 reads the second weight.
      EXPECT_GE(skin.weights.size(), config->stepList->size());
      for (const std::string& key : {skin.name, skin.msg}) {
        // This must stop the test: rows[key] would add a null row for a missing key, and value()
        // throws on null JSON.
        ASSERT_TRUE(rows.count(key)) << key;
        for (const char* lang : {"en", "fr", "ar"}) EXPECT_FALSE(rows[key].value(lang, "").empty()) << key << lang;
      }
      for (const std::string& item : {skin.icon, skin.card, skin.logo}) EXPECT_TRUE(images.count(item)) << item;
    }
    EXPECT_TRUE(images.count("img_PF_" + RedeemGameTypeName(game)));
  }
  // The description says what a redeem is: chips used on this device, nothing delivered.
  const std::string msg = rows["SkinChip_Msg"]["en"].get<std::string>();
  // These phrases are matched literally, so rewording the English text means changing them here
  // too.
  EXPECT_NE(msg.find("in-game items"), std::string::npos);
  EXPECT_NE(msg.find("on this device"), std::string::npos);
  EXPECT_NE(msg.find("nothing is delivered to any other game"), std::string::npos);
}

// A refused text returns null and must not leave the presenter without a configuration for good.
// An empty object is refused just like a text that is not an object at all.
TEST(SkinChipConfig, ATextWithoutTheObjectIsRefusedAndReadAgainLater) {
  SkinFixture f;
  engine::LogCapture log;
  EXPECT_EQ(f.p().ReadConfigFrom(R"({"skinChip": {}})"), nullptr);
  EXPECT_EQ(f.p().ReadConfigFrom("[1]"), nullptr);
  // Exactly one error for each refused text.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  // The next read takes the text in use again.
  EXPECT_NE(f.p().GetSkinChipMeta(G::ML, 1), nullptr);
}

// [SECTION] Units and progress

TEST(SkinChipUnits, ProgressPerTenThousandAndTheViewOfASkin) {
  // Progress counts ten-thousandths of the skin's size and is cut down, not rounded: 299000 *
  // 10000 / 300000 gives 9966. It is not capped either, so 350000 units give 11666.
  SkinFixture f;
  struct Row {
    std::int64_t units;
    std::int64_t progress;
    bool claimLimit;
    bool redeemable;
  };
  // ML skins hold 30 chips: 300000 units.
  const Row rows[] = {
      {0, 0, false, false},        {150000, 5000, false, false},
      {299000, 9966, true, false},  // a tenth of a chip short: shown as claimed out, not redeemable
      {300000, 10000, true, true}, {350000, 11666, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.units);
    SkinFixture::SetCount(G::ML, 6, row.units);
    EXPECT_EQ(f.p().GetCurProgress(G::ML, 6), row.progress);
    const SkinChipShowEntry e = f.p().GetSkinChipShowEntry(G::ML, 6);
    EXPECT_EQ(e.maxCount, 300000);
    // The view carries the same progress as an uncut fraction of the size, which also passes 1
    // when the player owns more than one skin's worth.
    EXPECT_DOUBLE_EQ(e.progress, static_cast<double>(row.units) / 300000.0);
    EXPECT_EQ(e.isClaimLimit, row.claimLimit);
    EXPECT_EQ(f.p().HasSkinChipOut(G::ML, 6), row.redeemable);
    // Redeeming compares exact units, so the claim limit being reached is not enough for an Ok.
    EXPECT_EQ(f.p().CheckRedeemOk(G::ML, 6), row.redeemable ? ResultCode::Ok : ResultCode::NotEnoughSkinChip);
  }
  // Sorted: skins 6 and up first, then 1 to 5.
  std::vector<int> order;
  for (const auto& e : f.p().GetSkinChipShowList(G::ML)) order.push_back(e.skinChipId);
  EXPECT_EQ(order, (std::vector<int>{6, 1, 2, 3, 4, 5}));
}

// Both sizes are divisors, so 0 has to be caught before the division. The result is no progress
// and not a finished skin, although any count would exceed a size of 0.
TEST(SkinChipUnits, ASizeOrTargetOfZeroHasNoProgress) {
  Json config = TestSkinChip();
  config["gameML"][0]["collectChip"] = 0;
  config["skinChipTarget"] = 0;
  SkinFixture f(config);
  SkinFixture::SetCount(G::ML, 1, 5000);
  EXPECT_EQ(f.p().GetCurProgress(G::ML, 1), 0);
  EXPECT_EQ(f.p().GetSkinChipShowEntry(G::ML, 1).progress, 0.0);
  // Five whole chips against a target of 0 are still refused.
  f.p().set_curSkinChipNumAtom(50000);
  EXPECT_EQ(f.p().CurProgressV5(), 0.0);
  EXPECT_EQ(f.p().CheckRedeemOkV5(), ResultCode::NotEnoughSkinChip);
}

TEST(SkinChipUnits, UniversalChipsCountWholeChips) {
  SkinFixture f;  // target 10 chips
  // One unit short of ten chips. Only the 9 whole chips count, so progress is 9 / 10 of 10000,
  // which is 9000, and the spend below is refused.
  f.p().set_curSkinChipNumAtom(99999);
  EXPECT_EQ(f.p().curSkinChipNum(), 9);
  EXPECT_DOUBLE_EQ(f.p().CurProgressV5(), 9000.0);
  EXPECT_EQ(f.p().RewardChipCountV5(), 1);  // the row of 5000 replaces the row of 0
  EXPECT_FALSE(f.p().CostSkinChipV5(G::ML));
  // The argument is in whole chips, unlike the stored number: 2 adds 20000 units, giving 119999.
  f.p().AddRewardChipCountV5(2);
  EXPECT_EQ(f.p().curSkinChipNumAtom(), 119999);
  // The spend takes the target of 100000 units and keeps the remaining 19999.
  EXPECT_TRUE(f.p().CostSkinChipV5(G::ML));
  EXPECT_EQ(f.p().curSkinChipNumAtom(), 19999);
  EXPECT_TRUE(f.p().IsCashOutV5());
  EXPECT_FALSE(f.p().isSkinChipOffV5());  // after a redemption it stays on while money mode is
}

// Both forms round to one decimal and drop a trailing zero: 9499 units are 0.9499 and give 0.9,
// 9500 are 0.95 and give 1. They differ in the thousands separator, which the tracked form leaves
// out; a comma already divides key from value in tracking lines.
TEST(SkinChipTexts, ChipAmountsAndTheTrackedTotal) {
  struct Row {
    std::int64_t units;
    const char* shown;
    const char* tracked;
  };
  const Row rows[] = {
      {0, "0", "0"},
      {9, "0", "0"},
      {5000, "0.5", "0.5"},
      {9499, "0.9", "0.9"},
      {9500, "1", "1"},
      {9999, "1", "1"},
      {15000, "1.5", "1.5"},
      {53000, "5.3", "5.3"},
      {100000, "10", "10"},
      {99999, "10", "10"},
      {12345678, "1,234.6", "1234.6"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.units);
    EXPECT_EQ(SkinUtil::ToValueString(row.units), row.shown);
    EXPECT_EQ(SkinUtil::ToTrackString(row.units), row.tracked);
  }
}

// [SECTION] Record

TEST(SkinChipRecord, GrantsSpendsVideoClaimsAndTheNewDay) {
  SkinFixture f;
  SkinChipPresenter& p = f.p();
  int changes = 0;
  // The address of the counter serves as the listener's owner. The count proves below that grants
  // notify, one call each.
  p.listener.OnSkinChipCountChange(&changes, [&] { ++changes; });
  EXPECT_TRUE(p.data->skinDatas.empty());
  // Reading a skin that has no record stores an empty one under its key, as the next check shows.
  // Code that must leave the record untouched has to look up the configuration first.
  EXPECT_EQ(p.GetCurRewardChipData(G::ML, 3).curCount, 0);
  EXPECT_EQ(p.data->skinDatas.count("ML_3"), 1u);

  engine::LogCapture log;
  EXPECT_TRUE(p.AddRewardChipCount(G::FF, 3, 15000, SkinFromId::game_fullAd));
  EXPECT_EQ(p.GetCurRewardChipData(G::ML, 3).curCount, 0);  // ML_3 and FF_3 are two skins
  EXPECT_EQ(p.GetCurRewardChipData(G::FF, 3).curCount, 15000);
  // This grant does not come from a video, so no cooldown starts.
  EXPECT_EQ(p.GetCurRewardChipData(G::FF, 3).rewardTime, 0);
  EXPECT_TRUE(log.Contains(TrackLine("get_skin", "eb_key1,1.5#eb_key2,2#skin_type,2#skin_id,3#")));

  // Video claims: a 300 s cooldown each and a daily count up to the limit of 2.
  const std::int64_t now = Orvane::Util::localTimeStamp();
  EXPECT_FALSE(p.IsVideoLimit(G::FF, 3));
  // The time of the next claim is the moment of the grant plus 300. The second claim of the day
  // then reaches the limit.
  p.AddRewardChipCount(G::FF, 3, 1000, SkinFromId::skinShop_video);
  EXPECT_EQ(p.GetCurRewardChipData(G::FF, 3).rewardTime, now + 300);
  p.AddRewardChipCount(G::FF, 3, 1000, SkinFromId::skinShop_video);
  EXPECT_TRUE(p.IsVideoLimit(G::FF, 3));
  EXPECT_EQ(changes, 3);
  // A new day clears the video count and the cooldown but keeps the chips: 15000 + 1000 + 1000
  // makes 17000.
  p.OnNewDay();
  EXPECT_FALSE(p.IsVideoLimit(G::FF, 3));
  EXPECT_EQ(p.GetCurRewardChipData(G::FF, 3).rewardTime, 0);
  EXPECT_EQ(p.GetCurRewardChipData(G::FF, 3).curCount, 17000);

  // A spend takes the skin's size only, once.
  SkinFixture::SetCount(G::FF, 3, 100000 + 50000);
  EXPECT_TRUE(RedeemDialogSeams::SpendSkin(G::FF, 3));
  EXPECT_EQ(p.GetCurRewardChipData(G::FF, 3).curCount, 50000);
  EXPECT_FALSE(p.CostSkinChip(G::FF, 3));
  EXPECT_EQ(p.GetCurRewardChipData(G::FF, 3).curCount, 50000);

  // The flag reads true even though false was passed, so the setter cannot be used to turn the
  // newbie reward back on.
  p.set_finishNewGuideReward(false);
  EXPECT_TRUE(p.finishNewGuideReward());
}

// The rows cover an id below and above the range, a second skin for a game that has one, a game
// without skins in this configuration, and the error value. Every call must fail with its neutral
// result and a warning.
TEST(SkinChipRecord, AnUnknownSkinGetsNothingAndBreaksNothing) {
  SkinFixture f;
  SkinChipPresenter& p = f.p();
  struct Row {
    G game;
    int id;
  };
  const Row rows[] = {{G::ML, 0}, {G::ML, 7}, {G::RB, 2}, {G::LOL, 1}, {G::Error, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(SkinChipPresenter::SkinKey(row.game, row.id));
    engine::LogCapture log;
    EXPECT_EQ(p.GetSkinChipMeta(row.game, row.id), nullptr);
    EXPECT_EQ(p.GetCurProgress(row.game, row.id), 0);
    EXPECT_FALSE(p.AddRewardChipCount(row.game, row.id, 1000, SkinFromId::game_fullAd));
    EXPECT_FALSE(p.GetSingleRewardChip(row.game, row.id).has_value());
    EXPECT_FALSE(p.CostSkinChip(row.game, row.id));
    EXPECT_EQ(p.GetSkinChipShowEntry(row.game, row.id).maxCount, 0);
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 1u);
  }
  // None of the refused calls may leave an empty record behind, which would otherwise be stored as
  // if the skin existed.
  EXPECT_EQ(p.data->skinDatas.size(), 0u);
  engine::LogCapture error;
  // An unusable game is an error here, where an unknown skin id was only a warning.
  EXPECT_EQ(p.GetSkinChipListMeta(G::Error), nullptr);
  EXPECT_TRUE(error.Contains(engine::LogLevel::Error, "gameType:null"));
}

// The three stored texts fail at different stages: the first decodes and parses, the second fails
// to decode, and the third decodes to JSON that is cut off.
TEST(SkinChipRecord, TheLegacyRecordIsAdoptedOnceWithoutLoggingIt) {
  const std::string legacy = R"({"guideId":1,"skinDatas":{"ML_2":{"curCount":70000,"rewardTime":0,"dayVideoCount":1}},)"
                             R"("finishGuideReward":true,"curSkinChipNum":30000,"cashOutV5":true})";
  struct Row {
    const char* what;
    std::string stored;
    bool adopted;
  };
  const Row rows[] = {
      {"a record", Orvane::Base64Encode(legacy), true},
      {"not Base64", "%%%not base64%%%", false},
      {"not JSON", Orvane::Base64Encode("{\"guideId\":"), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Session and fixture live inside the loop, so each row starts its own run and no adopted
    // state carries over from the row before.
    Orvane::Session run;
    RedeemFixture f;
    engine::Preferences& prefs = Orvane::EngineAccess::Prefs();
    // The old text must be in place before OnInit, because that is where it is adopted.
    prefs.SetString(SkinChipPresenter::kLegacyKey, row.stored);
    // Logging is switched on just for OnInit, so that a line repeating the stored text would be
    // captured. The loop below looks for that text in every entry.
    Orvane::Util::IsLog = true;
    engine::LogCapture log;
    SkinChipPresenter& p = SkinChipPresenter::Instance();
    p.OnInit();
    Orvane::Util::IsLog = false;
    for (const auto& line : log.Entries()) EXPECT_EQ(line.text.find(row.stored), std::string::npos) << line.text;
    // A text that cannot be read leaves the defaults: guide 0, no newbie reward, no chips.
    EXPECT_EQ(p.guideId(), row.adopted ? 1 : 0);
    EXPECT_EQ(p.finishNewGuideReward(), row.adopted);
    EXPECT_EQ(p.curSkinChipNumAtom(), row.adopted ? 30000 : 0);
    EXPECT_EQ(p.IsCashOutV5(), row.adopted);
    EXPECT_EQ(p.data->skinDatas.count("ML_2"), row.adopted ? 1u : 0u);
    // Adoption empties the old key, which is what stops a second adoption. An unreadable text
    // stays where it is.
    EXPECT_EQ(prefs.GetString(SkinChipPresenter::kLegacyKey, "?"), row.adopted ? "" : row.stored);
    // The next start: an adopted record is not adopted again over later changes.
    p.set_guideId(0);
    // The old text held guide id 1, so a second adoption would bring 1 back over the 0 just set.
    p.OnInit();
    EXPECT_EQ(p.guideId(), 0);
  }
}

// [SECTION] Draws

TEST(SkinChipDraws, TheWeightedIndexAndTheStepOfAProgress) {
  SkinFixture f;
  // A fixed seed makes the draws repeatable. A zero weight is never picked, so {0, 0, 5} gives 2
  // every time.
  f.rng().Seed(7);
  std::map<int, int> seen;
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(SkinUtil::GetRandomWeightIndex({0, 0, 5}, "t"), 2);
    ++seen[SkinUtil::GetRandomWeightIndex({1, 1}, "t")];
  }
  // Equal weights should give about 100 of 200 each. The bound of 60 leaves room for chance, and
  // the size check proves that no index besides 0 and 1 came up.
  EXPECT_GT(seen[0], 60);
  EXPECT_GT(seen[1], 60);
  EXPECT_EQ(seen.size(), 2u);
  engine::LogCapture log;
  // The three cases are a sum of 0, no weights, and a sum of -1. Each returns -1 with a warning,
  // so callers must check before they index.
  EXPECT_EQ(SkinUtil::GetRandomWeightIndex({0, 0}, "t"), -1);
  EXPECT_EQ(SkinUtil::GetRandomWeightIndex({}, "t"), -1);
  EXPECT_EQ(SkinUtil::GetRandomWeightIndex({-3, 2}, "t"), -1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);

  Json config = TestSkinChip();
  // The step is the last one whose start is not above the progress. Below the first start it is
  // still 0, so 999 gives 0, and beyond the last it stays at 2.
  config["stepList"] = {1000, 5000, 8000};
  SkinFixture::Use(config);
  const std::pair<double, int> steps[] = {{0, 0}, {999, 0}, {1000, 0}, {4999, 0}, {5000, 1}, {8000, 2}, {1e9, 2}};
  for (const auto& [progress, step] : steps) EXPECT_EQ(f.p().GetStepIndex(progress), step) << progress;
}

TEST(SkinChipDraws, CountsFollowTheRowOfTheProgressAndDoubleForLargeGames) {
  // Doubling applies up to and including progress 3000, and the two count rows weigh one index
  // each, so every draw has one possible result. For ML, 90030 of 300000 units is 3001, just past
  // the doubling.
  Json config = TestSkinChip();
  config["skinChipDoubled"] = 3000;
  config["config"] = Json::array({{{"progress", 0}, {"weight", {1, 0}}}, {{"progress", 5000}, {"weight", {0, 1}}}});
  SkinFixture f(config);
  struct Row {
    G game;
    std::int64_t units;  // ML skins 300000 units, FF 100000
    std::int64_t count;
  };
  const Row rows[] = {
      {G::ML, 0, 2000},       // row 0, doubled (six skins)
      {G::ML, 90000, 2000},   // progress 3000: still doubled
      {G::ML, 90030, 1000},   // 3001
      {G::ML, 150000, 2000},  // row 5000
      {G::FF, 0, 1000},       // five skins never double
      {G::FF, 50000, 2000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.units) + " of " + RedeemGameTypeName(row.game));
    SkinFixture::SetCount(row.game, 1, row.units);
    // Compared as an optional, so a draw that gives nothing fails the check instead of being read
    // as a number.
    EXPECT_EQ(f.p().CalcRewardChipCount(row.game, 1), std::optional<std::int64_t>(row.count));
  }
}

// Weights {0, 0} give index -1, and {0, 0, 5} gives index 2 where only two counts exist. Both must
// end in no entry, not in a card of zero chips.
TEST(SkinChipDraws, ACountTableThatPicksNothingGivesNoEntry) {
  struct Row {
    const char* what;
    Json config;
  };
  const Row rows[] = {
      {"weights summing to 0", Json::array({{{"progress", 0}, {"weight", {0, 0}}}})},
      {"an index past the counts", Json::array({{{"progress", 0}, {"weight", {0, 0, 5}}}})},
  };
  SkinFixture f;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Json config = TestSkinChip();
    config["config"] = row.config;
    SkinFixture::Use(config);
    engine::LogCapture log;
    EXPECT_FALSE(SkinChipPresenter::Instance().CalcRewardChipCount(G::ML, 1).has_value());
    // With -1 the batch covers the shown games and not a single one, so every game meets the
    // broken table.
    EXPECT_TRUE(SkinChipPresenter::Instance().GetRandomChipList(-1).empty());
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 3u);
  }
}

TEST(SkinChipDraws, ABatchHasOneEntryPerDrawableGameAndMergesRepeats) {
  Json config = TestSkinChip();
  // A game whose weights are all 0 is left out of the batch, and the others keep their order. RB
  // then comes directly after ML.
  config["gameFF"] = Skins(5, 10, {0, 0});  // nothing of FF is drawable
  SkinFixture f(config);
  f.rng().Seed(3);
  const auto list = f.p().GetRandomChipList(-1);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].gameType, G::ML);
  EXPECT_EQ(list[1].gameType, G::RB);
  EXPECT_EQ(list[1].showEntry.skinChipId, 1);
  EXPECT_EQ(list[1].rewardChipCount, 1000);

  // RB has one skin: four draws are one card of four draws' chips.
  const auto more = f.p().GetMoreRandomChipList(static_cast<int>(G::RB), 4, true);
  // Draws of the same skin are merged and their counts added: 4 * 1000 is 4000. The calculation
  // entry holds the same sum.
  ASSERT_EQ(more.size(), 1u);
  EXPECT_EQ(more[0].rewardChipCount, 4000);
  EXPECT_EQ(f.p().GetCalcEntry(G::RB, 1).cnt, 4000);
  // Drawing stores nothing.
  EXPECT_EQ(f.p().GetCurRewardChipData(G::RB, 1).curCount, 0);
}

TEST(SkinChipDraws, TheNewbieRewardGivesEveryGamesHeaviestSkinTenChips) {
  Json config = TestSkinChip();
  // Skin 4 outweighs the other ML skins at both steps. FF's skin 2 weighs nothing at the first
  // step, so it wins only because its 50000 of 100000 units put it on the second.
  config["gameML"][3]["weights"] = {50, 50};
  config["gameFF"][1]["weights"] = {0, 90};  // heavy only from progress 5000
  SkinFixture f(config);
  SkinFixture::SetCount(G::FF, 2, 50000);
  const auto list = f.p().GetNewbieRewardList();
  std::map<G, int> skins;
  for (const auto& e : list) {
    EXPECT_EQ(e.rewardChipCount, SkinChipPresenter::kNewbieCount);
    skins[e.gameType] = e.showEntry.skinChipId;
  }
  EXPECT_EQ(skins, (std::map<G, int>{{G::ML, 4}, {G::FF, 2}, {G::RB, 1}}));

  // The blind box's newbie list over several games keeps every game's newbie skin and one
  // batch of ordinary draws: three newbie cards plus (3 - 1) draws of each game, merged
  // (ML's draws doubled: six skins at progress 0).
  f.rng().Seed(5);
  // Sums are compared because merging makes the number of entries depend on the draws. Two draws
  // each give ML 2 * 2000 and FF and RB 2 * 1000.
  const auto more = f.p().GetMoreNewbieRewardList(3);
  std::int64_t total = 0;
  std::map<G, std::int64_t> perGame;
  for (const auto& e : more) {
    total += e.rewardChipCount;
    perGame[e.gameType] += e.rewardChipCount;
  }
  EXPECT_EQ(total, 3 * SkinChipPresenter::kNewbieCount + 4000 + 2000 + 2000);
  EXPECT_EQ(perGame, (std::map<G, std::int64_t>{{G::ML, SkinChipPresenter::kNewbieCount + 4000},
                                                {G::FF, SkinChipPresenter::kNewbieCount + 2000},
                                                {G::RB, SkinChipPresenter::kNewbieCount + 2000}}));
}

// The least progress decides, so one skin below the ratio keeps the feature on. Nine tenths of
// every size is exactly 9000, and reaching the ratio is enough to switch off.
TEST(SkinChipDraws, TheSwitchIsOffWithoutMoneyOrOnceEverySkinReachesTheRatio) {
  SkinFixture f;  // offRatio 9000; 12 skins shown
  EXPECT_FALSE(f.p().isSkinChipOff());
  for (G g : {G::ML, G::FF, G::RB}) {
    for (const auto& meta : *f.p().GetSkinChipListMeta(g)) SkinFixture::SetCount(g, meta.id, meta.maxVal() * 9 / 10);
  }
  EXPECT_EQ(f.p().minSkinChipProgress(), 9000);
  EXPECT_TRUE(f.p().isSkinChipOff());
  // 89999 of 100000 units is cut to 8999, one below the ratio.
  SkinFixture::SetCount(G::FF, 5, 89999);
  EXPECT_FALSE(f.p().isSkinChipOff());

  // One skin is still below the ratio here, so only the missing money switch can turn the feature
  // off.
  RedeemFixture::SetAb(Json::object());
  EXPECT_TRUE(f.p().isSkinChipOff());
  EXPECT_TRUE(f.p().isSkinChipOffV5());

  // No configured skins: the least progress is the largest value, and the feature is off.
  RedeemFixture::SetAb({{"game_gold_switch", 1}});
  Json none = TestSkinChip();
  for (const char* key : {"gameML", "gameFF", "gameRB"}) none.erase(key);
  SkinFixture::Use(none);
  EXPECT_EQ(f.p().minSkinChipProgress(), SkinChipPresenter::kNoSkins);
  EXPECT_TRUE(f.p().isSkinChipOff());
}

TEST(SkinChipDraws, LayoutTwoDrawsTheMainGameAChosenGameAndOneOther) {
  SkinFixture f;
  RedeemFixture::redeem().data->version = 2;
  RedeemFixture::redeem().data->selectGameList = {2, 1, 0};  // main ML, second FF
  // Several seeds show that the first two places are fixed and that the third does not depend on
  // luck.
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    f.rng().Seed(seed);
    const auto games = f.p().GetRandomRewardGamesV2();
    ASSERT_EQ(games.size(), 3u) << seed;
    EXPECT_EQ(games[0], G::ML);
    EXPECT_EQ(games[1], G::FF);
    EXPECT_EQ(games[2], G::RB);  // the only other game with a drawable skin
  }
}

TEST(SkinChipSeams, TheRedeemDialogsAndTheMarqueeReachTheChips) {
  SkinFixture f;
  // Exactly one RB skin's worth, so the first spend empties it and the second has nothing to take.
  SkinFixture::SetCount(G::RB, 1, 100000);
  EXPECT_TRUE(RedeemDialogSeams::SpendSkin(G::RB, 1));
  EXPECT_FALSE(RedeemDialogSeams::SpendSkin(G::RB, 1));
  engine::LogCapture log;
  // The seams hold functions: the first call fetches the one in place, the second runs it.
  RedeemDialogSeams::ShowSkinSuccess.get()(G::RB);
  EXPECT_TRUE(log.Contains(TrackLine("s_redeem_sus", "eb_key1,RB#")));
  const std::string name = RunTextComp::SkinNameSource.get()();
  EXPECT_FALSE(name.empty());
  EXPECT_EQ(name.find("SkinChip_"), std::string::npos) << name;  // the localised text, not its key
}

}  // namespace
