// The mystery items: the shipped configuration, the collections and their draws with a
// seeded generator, the view record, the stored record and the button's switch.

#include "redeem_side/MysteryItemPresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "framework/Base64.h"
#include "framework/EngineAccess.h"
#include "framework/SAssetsManager.h"
#include "support/RedeemFixture.h"

namespace {

using testsupport::RedeemFixture;
using Json = nlohmann::ordered_json;
using G = RedeemGameType;

// Builds one game's row. The same number serves as id and type and also gives the name, so a test
// chooses just the size of the set and its reward.
Json Entry(int game, int collectTarget, int rewardVal) {
  return {{"id", game},
          {"type", game},
          {"name", RedeemGameTypeName(static_cast<G>(game))},
          {"collectTarget", collectTarget},
          {"rewardVal", rewardVal}};
}

// FF has 10 items, ML one, RB none, CD 7; no other game is configured.
Json TestConfig(int randomCount = 20) {
  // The default of 20 lies above the largest set here (ten items), so a collection cannot reach it
  // and held items do not come again; a test that wants repeats passes a smaller count. The keys
  // of "config" are game numbers as text.
  return {
      {"mysteryRandomCount", randomCount},
      {"config", {{"2", Entry(2, 10, 100)}, {"1", Entry(1, 1, 50)}, {"3", Entry(3, 0, 50)}, {"9", Entry(9, 7, 7)}}}};
}

// A file that cannot be opened gives an empty string, on which Json::parse throws, so a wrong path
// fails the test that asked for it.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The redeem fixture with FF as the main game and the mystery presenter on `config`, its
// collections made.
struct MysteryFixture {
  // The member redeem is built before this body runs, so the redeem state and the engine used here
  // already exist.
  explicit MysteryFixture(const Json& config = TestConfig(), uint32_t seed = 11) {
    RedeemFixture::redeem().SetFirstSelectGame(G::FF);
    // A fixed seed makes the draws repeatable, so the tests that count outcomes give the same
    // result on each run.
    redeem.fx.engine.GetRandom().Seed(seed);
    p().OnInit();
    // InitGameType makes one collection for each configured game, so the test configuration has to
    // be in place before it is called.
    Use(config);
    p().InitGameType();
  }
  static MysteryItemPresenter& p() { return MysteryItemPresenter::Instance(); }
  // Replaces just the mystery object inside the shipped configuration, so the rest of the text
  // stays as the game loads it.
  static void Use(const Json& config) {
    auto text = SAssetsManager::instance().LoadJsonMetaAsset("game_core_config");
    auto whole = Json::parse(*text);
    whole["mysteryConfig"] = config;
    // A fatal assertion returns from this helper alone; the calling test records the failure but
    // runs on.
    ASSERT_NE(MysteryItemHelper::ReadConfigFrom(whole.dump()), nullptr);
  }
  // Draws and adds as a scratch card's payout does; the id drawn.
  static int DrawAndAdd(G game) {
    // When nothing is left the draw gives -1, which AddGameTypeIndex refuses, so this can be
    // called on after the set is full.
    const int id = p().CalculateRandomProps(game);
    p().AddGameTypeIndex(game, id);
    return id;
  }
  RedeemFixture redeem;
};

// [SECTION] Configuration

TEST(MysteryConfig, TheShippedObjectGivesEveryGameADrawableSetWithItsPicturesAndTexts) {
  RedeemFixture f;
  MysteryItemPresenter::Instance().OnInit();
  const MysteryItemConfig* config = MysteryItemHelper::Config();
  ASSERT_NE(config, nullptr);
  EXPECT_GT(config->mysteryRandomCount, 0);
  const Json package = Json::parse(ReadFile(std::string(BT_ASSETS_DIR) + "/ui/XRedeemV6.json"));
  std::set<std::string> images;
  // Picture names are gathered once, so each item's two addresses below need a single lookup.
  for (const Json& image : package["images"]) images.insert(image["name"].get<std::string>());
  for (int g = 1; g <= 9; ++g) {
    const auto game = static_cast<G>(g);
    const MysteryItemConfig::RedeemEntry* entry = config->Entry(game);
    ASSERT_NE(entry, nullptr) << RedeemGameTypeName(game);
    // At least two items: one is set aside for good, the others can be drawn.
    EXPECT_GE(entry->collectTarget, 2) << RedeemGameTypeName(game);
    EXPECT_GT(entry->rewardVal, 0);
    for (int id = 1; id <= entry->collectTarget; ++id) {
      for (const std::string& url :
           {MysteryItemHelper::GetRewardUrl(game, id), MysteryItemHelper::GetRewardJYUrl(game, id)}) {
        // Cuts the package prefix off the address, leaving the bare image name to look up. An item
        // whose picture the package lacks counts 0 and is reported with its full address.
        EXPECT_EQ(images.count(url.substr(std::string("ui://XRedeemV6/").size())), 1u) << url;
      }
    }
  }
  // The page's texts exist in every language, and both that show a number say the set pays nothing.
  const Json language = Json::parse(ReadFile(std::string(BT_ASSETS_DIR) + "/config/language_config.json"));
  std::map<std::string, Json> rows;
  for (const Json& row : language) rows[row["textKey"].get<std::string>()] = row;
  for (const char* key : {"mystery_page_title", "mystery_redeem_title", "mystery_page_info", "mystery_claim_btn",
                          "MysteryRedeemTipsKey"}) {
    // Has to be fatal: rows[key] would otherwise insert a null row for a missing key, and reading
    // a string from that throws instead of naming the key.
    ASSERT_EQ(rows.count(key), 1u) << key;
    for (const char* lang : {"en", "fr", "ar"}) EXPECT_FALSE(rows[key][lang].get<std::string>().empty()) << key;
  }
  for (const char* key : {"mystery_redeem_title", "MysteryRedeemTipsKey"}) {
    EXPECT_NE(rows[key]["en"].get<std::string>().find("pays nothing"), std::string::npos) << key;
    EXPECT_NE(rows[key]["fr"].get<std::string>().find("ne rapporte rien"), std::string::npos) << key;
    EXPECT_NE(rows[key]["ar"].get<std::string>().find("لا تدفع شيئًا"), std::string::npos) << key;
  }
}

TEST(MysteryConfig, MissingObjectTurnsTheFeatureOffAndKeysNotNamingAGameAreLeftOut) {
  std::string error;
  // An empty mysteryConfig object is treated like an absent one: nothing is returned and the error
  // is kMissing.
  EXPECT_FALSE(MysteryItemConfig::FromConfigText(R"({"mysteryConfig": {}})", error));
  EXPECT_EQ(error, MysteryItemConfig::kMissing);
  engine::LogCapture capture;
  // Four keys go in and one comes out: "0" and "12" are numbers outside the games, "x" is no
  // number, and "2" is FF. The entry for "2" claims the name ML and type 1 on purpose, to show
  // below that both are overwritten from the key. The repeat count is absent, so its default
  // applies.
  auto read = MysteryItemConfig::FromConfigText(
      R"({"mysteryConfig": {"config": {"2": {"collectTarget": 5, "name": "ML", "type": 1}, "0": {}, "x": {}, "12": {}}}})",
      error);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->mysteryRandomCount, MysteryItemConfig::kDefaultRandomCount);
  ASSERT_EQ(read->config.size(), 1u);
  // The key decides the game, whatever the entry's own fields say.
  const auto* ff = read->Entry(G::FF);
  ASSERT_NE(ff, nullptr);
  EXPECT_EQ(ff->name, "FF");
  EXPECT_EQ(ff->type, 2);
  EXPECT_EQ(ff->collectTarget, 5);
}

// [SECTION] Collections and draws

TEST(MysteryItems, FirstDrawSetsOneItemAsideForGoodAndTheCollectionStopsOneShort) {
  MysteryFixture f;
  auto& p = MysteryFixture::p();
  ASSERT_TRUE(p.HasGameType(G::FF));
  EXPECT_EQ(p.collectMysteryCount(G::FF), 0);
  MysteryFixture::DrawAndAdd(G::FF);
  // The item set aside is stored under the game's number as text ("2"), while the collections are
  // stored under its name ("FF"). The first draw chooses it.
  ASSERT_EQ(p.data->noRandomGameId.count("2"), 1u);
  const int never = p.data->noRandomGameId["2"];
  EXPECT_GE(never, 1);
  EXPECT_LE(never, 9);  // the last id is never the one set aside
  // Nine of FF's ten ids can be drawn, and a draw below the repeat count gives an id not yet held,
  // so nine draws fill the set. The remaining rounds draw -1, which also differs from the id set
  // aside.
  for (int i = 0; i < 60; ++i) {
    const int id = MysteryFixture::DrawAndAdd(G::FF);
    EXPECT_NE(id, never);
  }
  EXPECT_EQ(p.collectMysteryCount(G::FF), 9);
  EXPECT_FALSE(p.HasGameTypeIndex(G::FF, never));
  // Nothing left to draw: -1, and -1 never joins the collection.
  EXPECT_EQ(p.CalculateRandomProps(G::FF), -1);
  EXPECT_FALSE(p.AddGameTypeIndex(G::FF, -1));
  const std::vector<int> held = p.GetGameTypeData(G::FF);
  EXPECT_EQ(std::count(held.begin(), held.end(), -1), 0);
  EXPECT_EQ(std::set<int>(held.begin(), held.end()).size(), held.size());
  EXPECT_EQ(p.data->noRandomGameId["2"], never);
  // Nine held of ten: progress counts the item set aside in its target, so it ends at 0.9 and not
  // at 1.
  EXPECT_DOUBLE_EQ(p.GetRedeemShowEntry(G::FF).progress, 0.9);
}

TEST(MysteryItems, BelowTheRepeatCountDrawsGiveOnlyItemsNotHeldEachAlike) {
  MysteryFixture f;
  auto& p = MysteryFixture::p();
  // Setting the id aside by hand keeps the first draw from choosing one. With 10 out and 1 to 5
  // held, exactly 6, 7, 8 and 9 are left.
  p.data->noRandomGameId["2"] = 10;
  p.data->mystery["FF"] = {1, 2, 3, 4, 5};
  std::map<int, int> seen;
  // Drawing alone does not add to the collection, so all 800 draws choose from the same four ids.
  // About 200 each are expected, and the bounds of 150 and 250 leave room for chance. Four
  // distinct results also rule out -1 and 10.
  for (int i = 0; i < 800; ++i) ++seen[p.CalculateRandomProps(G::FF)];
  ASSERT_EQ(seen.size(), 4u);
  for (int id : {6, 7, 8, 9}) {
    EXPECT_GT(seen[id], 150) << id;
    EXPECT_LT(seen[id], 250) << id;
  }
}

TEST(MysteryItems, FromTheRepeatCountOnHeldItemsComeAgainAndAddNothing) {
  // With a repeat count of 3 and three items held, the limit is already reached, so held items are
  // among the candidates again; 10 stays out as the item set aside.
  MysteryFixture f(TestConfig(3));
  auto& p = MysteryFixture::p();
  p.data->noRandomGameId["2"] = 10;
  p.data->mystery["FF"] = {1, 2, 3};
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(p.CalculateRandomProps(G::FF));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  int rewards = 0;
  p.listener.OnReward(&rewards, [&] { ++rewards; });
  // Adding an item already held answers false and fires no reward event; a new one is appended at
  // the end and fires it once.
  EXPECT_FALSE(p.AddGameTypeIndex(G::FF, 2));
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(p.AddGameTypeIndex(G::FF, 7));
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(p.GetGameTypeData(G::FF), (std::vector<int>{1, 2, 3, 7}));
  // The callback refers to a local counter, so it is taken off before that counter goes out of
  // scope.
  p.listener.Remove(&rewards);
}

TEST(MysteryItems, WhatCannotBeDrawnOrStoredAnswersMinusOneAndCreatesNothing) {
  struct Case {
    const char* what;
    G game;
    int addId;
  };
  const Case cases[] = {
      {"a collection of one item", G::ML, 1},
      {"a collection of no item", G::RB, 1},
      {"a game without a configuration entry", G::PM, 1},
      {"an id past the collection", G::FF, 11},
      {"an id of 0", G::FF, 0},
  };
  for (const Case& c : cases) {
    MysteryFixture f;
    auto& p = MysteryFixture::p();
    // ML and RB have an entry in the configuration and so a collection, even though nothing can be
    // drawn from it; PM has neither. Comparing with the earlier state shows that a refused call
    // does not create one.
    const bool had = p.HasGameType(c.game);
    // FF can be drawn from, so its two rows test just the refused ids.
    if (c.game != G::FF) {
      EXPECT_EQ(p.CalculateRandomProps(c.game), -1) << c.what;
      // No never-drawn item could be chosen, so none is stored.
      EXPECT_EQ(p.data->noRandomGameId.count(std::to_string(static_cast<int>(c.game))), 0u) << c.what;
    }
    EXPECT_FALSE(p.AddGameTypeIndex(c.game, c.addId)) << c.what;
    EXPECT_FALSE(p.HasGameTypeIndex(c.game, c.addId)) << c.what;
    EXPECT_EQ(p.collectMysteryCount(c.game), 0) << c.what;
    EXPECT_EQ(p.HasGameType(c.game), had) << c.what;
    // Progress has to be a plain 0 also where the target is 0 or absent; a division by that target
    // would give NaN, which fails this comparison.
    EXPECT_DOUBLE_EQ(p.GetRedeemShowEntry(c.game).progress, 0) << c.what;
  }
}

TEST(MysteryItems, TheViewScalesTheRewardByTheGamesScaleAndTruncates) {
  MysteryFixture f;
  // The scales are looked up by game number less one: FF is game 2 and takes the second, 1.5, so
  // 100 becomes 150.
  RedeemFixture::UseRedeems([](Json& r) { r["scales"] = {0.5, 1.5}; });
  auto& p = MysteryFixture::p();
  const MysteryRedeemShowEntry ff = p.GetRedeemShowEntry(G::FF);
  EXPECT_EQ(ff.index, 2);
  EXPECT_EQ(ff.rewardVal, 150);
  EXPECT_EQ(ff.collectTarget, 10);
  EXPECT_EQ(ff.target, 10);
  // CD lies beyond the scale table: unscaled.
  EXPECT_EQ(p.GetRedeemShowEntry(G::CD).rewardVal, 7);
  // The ninth scale now reaches CD: 7 * 0.5 = 3.5, cut to 3.
  RedeemFixture::UseRedeems([](Json& r) { r["scales"] = {1, 1, 1, 1, 1, 1, 1, 1, 0.5}; });
  EXPECT_EQ(p.GetRedeemShowEntry(G::CD).rewardVal, 3);
  // Totals over the configured games; RB's target of 0 counts for nothing.
  p.data->mystery["FF"] = {1, 2};
  p.data->mystery["CD"] = {4};
  EXPECT_DOUBLE_EQ(p.mysteryCurCount(), 3);
  // FF 10, ML 1 and CD 7 make 18; the percentage below is in basis points, 3 / 18 * 10000, about
  // 1667.
  EXPECT_DOUBLE_EQ(p.mysteryTargetCount(), 18);
  EXPECT_DOUBLE_EQ(p.mysteryAllPercent(), 3.0 / 18 * 10000);
}

TEST(MysteryItems, CollectionsAreMadeOnlyOnAnEmptyRecord) {
  MysteryFixture f;
  auto& p = MysteryFixture::p();
  // One collection for each of the four configured games, RB with its target of 0 included.
  EXPECT_EQ(p.data->mystery.size(), 4u);
  p.test_ClearAllData();
  // A single entry is enough for the record to count as filled, so InitGameType leaves it alone
  // and CD gets no collection.
  p.data->mystery["FF"] = {3};
  p.InitGameType();
  EXPECT_TRUE(p.HasGameType(G::FF));
  EXPECT_FALSE(p.HasGameType(G::CD));
}

// [SECTION] Stored record and switch

TEST(MysteryRecord, IdsNoCollectionCanHoldAreDroppedWhenTheRecordIsRead) {
  RedeemFixture f;
  // Covers each kind of bad id: negative, zero, a repeated 3 and one far too large. The good ones
  // keep their order, giving 3 and 5. The item set aside for "1" is -1 and its whole entry goes.
  const std::string stored = R"({"mystery": {"FF": [3, -1, 0, 3, 5, 1001]}, "noRandomGameId": {"2": 4, "1": -1}})";
  // The record has to be in the preferences, encoded as the store expects, before OnInit reads it.
  Orvane::EngineAccess::Prefs().SetString(Orvane::SDataManager::KeyPrefix() + MysteryData::kStoreName,
                                          Orvane::Base64Encode(stored));
  engine::LogCapture capture;
  auto& p = MysteryItemPresenter::Instance();
  p.OnInit();
  EXPECT_EQ(p.data->mystery["FF"], (std::vector<int>{3, 5}));
  EXPECT_EQ(p.data->noRandomGameId, (std::map<std::string, int>{{"2", 4}}));
}

TEST(MysteryRecord, TheSwitchIsStoredAsTextAndCountsByItsPresence) {
  MysteryFixture f;
  auto& prefs = Orvane::EngineAccess::Prefs();
  EXPECT_FALSE(MysteryItemHelper::IsOpenMysteritem());
  EXPECT_FALSE(MysteryItemHelper::ButtonShown());
  // Init writes the switch, which turns the button on; a null button is accepted here.
  MysteryItemHelper::Init(nullptr);
  EXPECT_EQ(prefs.GetString(MysteryItemHelper::kOpenKey), "true");
  EXPECT_TRUE(MysteryItemHelper::ButtonShown());
  MysteryItemHelper::SetIsOpenMysteritem(false);
  EXPECT_EQ(prefs.GetString(MysteryItemHelper::kOpenKey), "false");
  // The stored text is now "false", yet the switch still counts as open, because the key's
  // presence is tested and not its value.
  EXPECT_TRUE(MysteryItemHelper::IsOpenMysteritem());
  // A main game without a collection has no button.
  RedeemFixture::redeem().SetFirstSelectGame(G::PM);
  EXPECT_FALSE(MysteryItemHelper::ButtonShown());
}

}  // namespace
