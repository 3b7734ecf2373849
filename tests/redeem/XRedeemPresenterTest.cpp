/*
 * Checks how the redeem presenter settles on a layout, keeps the chosen games in three slots,
 * adopts an older record and reports changes to its listeners. A test builds a RedeemFixture,
 * often with A/B values, and then works on the presenter from RedeemFixture::redeem(), writing to
 * its data directly where it needs a certain stored state. The fixture has to come first, since it
 * prepares the configuration and, unless told otherwise, enters the main scene, before which no
 * layout is settled. Tests that loop over installations open a new Session for each row. Listeners
 * are registered under the address of a local counter and removed before that counter goes away.
 */
#include "redeem/XRedeemPresenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Device.h"
#include "framework/Base64.h"
#include "framework/EngineAccess.h"
#include "framework/SDataManager.h"
#include "game/RedeemGameType.h"
#include "support/RedeemFixture.h"

namespace {

using testsupport::RedeemFixture;
using Json = nlohmann::ordered_json;
using G = RedeemGameType;

TEST(RedeemVersion, BeforeTheMainSceneItIsOneAndNothingIsStored) {
  RedeemFixture f(Json::object(), /*enterMain=*/false);
  XRedeemPresenter& p = RedeemFixture::redeem();
  engine::LogCapture log;
  EXPECT_EQ(p.xRedeemVersion(), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, XRedeemPresenter::kVersionTooEarly));
  // The answer 1 is a stopgap. The record stays at 0, so the real choice can still be made once
  // the main scene is reached.
  EXPECT_EQ(p.data->version, 0);
}

// A new player takes the A/B layout only when the configuration is made for it; a player
// with a chosen game or the gift predates the choice and gets layout 6.
TEST(RedeemVersion, NewAndUpgradingPlayers) {
  struct Row {
    const char* what;
    Json ab;
    int configVersion;  // 0: the shipped 6
    bool chosen;
    bool gift;
    int expected;
  };
  // The A/B value wins only if it equals the configuration's version and is a supported layout: 5
  // with 5 gives 5, 3 with 5 gives 6, and 7 with 7 gives 6 because there is no layout 7. A chosen
  // game or the gift gives 6 even where both say 5.
  const Row rows[] = {
      {"no A/B value", Json::object(), 0, false, false, 6},
      {"shipped test value 3, configuration 6", {{"change_pages_version", 3}}, 0, false, false, 6},
      {"A/B 5, configuration 5", {{"change_pages_version", 5}}, 5, false, false, 5},
      {"A/B 3, configuration 5", {{"change_pages_version", 3}}, 5, false, false, 6},
      {"A/B 4, configuration 4: layout-1 screens", {{"change_pages_version", 4}}, 4, false, false, 4},
      {"A/B 7 is not a layout", {{"change_pages_version", 7}}, 7, false, false, 6},
      {"upgrading, game chosen", {{"change_pages_version", 5}}, 5, true, false, 6},
      {"upgrading, gift received", {{"change_pages_version", 5}}, 5, false, true, 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Orvane::Session run;  // each row a new installation
    RedeemFixture f(row.ab);
    if (row.configVersion != 0) RedeemFixture::UseRedeems([&](Json& r) { r["redeemVersion"] = row.configVersion; });
    XRedeemPresenter& p = RedeemFixture::redeem();
    // Index 1 is the slot of the main game, so this alone makes the player count as having chosen.
    if (row.chosen) p.data->selectGameList[1] = 2;
    p.data->isReceiveGuideVal = row.gift;
    // The first read is what decides and stores the layout, so all the state it depends on has to
    // be set above this line.
    EXPECT_EQ(p.xRedeemVersion(), row.expected);
    EXPECT_EQ(p.data->version, row.expected);
    // Stored: a later A/B value does not move it.
    RedeemFixture::SetAb({{"change_pages_version", 2}});
    EXPECT_EQ(p.xRedeemVersion(), row.expected);
  }
}

TEST(RedeemGames, SetFirstSelectGameCountsChoicesAndRefusesOnlyMinusOne) {
  RedeemFixture f;
  XRedeemPresenter& p = RedeemFixture::redeem();
  int changed = 0;
  p.listener.OnMainGameChanged(&changed, [&] { ++changed; });
  // A refusal leaves no trace: the slots stay empty, no event is raised and no user entry is
  // created.
  EXPECT_EQ(p.SetFirstSelectGame(G::Error), ResultCode::Error);
  EXPECT_EQ(p.selectGameList(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(changed, 0);
  EXPECT_TRUE(p.data->userInfos.empty());

  EXPECT_EQ(p.SetFirstSelectGame(G::FF), ResultCode::Ok);
  EXPECT_EQ(p.SetFirstSelectGame(G::ML), ResultCode::Ok);
  EXPECT_EQ(p.SetFirstSelectGame(G::FF), ResultCode::Ok);
  // Every accepted choice raises the event, including FF chosen a second time. The latest choice
  // is the main game, while the counts of earlier ones are kept: 2 for FF and 1 for ML.
  EXPECT_EQ(changed, 3);
  EXPECT_EQ(p.firstSelectGame(), G::FF);
  EXPECT_EQ(p.GetGameSelectTimes(G::FF), 2);
  EXPECT_EQ(p.GetGameSelectTimes(G::ML), 1);
  EXPECT_EQ(p.GetGameSelectTimes(G::RB), 0);
  EXPECT_FALSE(p.data->userInfos.contains("3"));  // asking creates nothing
  // The levels read the same choice through the seam.
  EXPECT_EQ(FirstSelectGame(), G::FF);
  p.listener.Remove(&changed);
}

TEST(RedeemGames, SubmitSelectionFillsMainThenSecondThenThird) {
  RedeemFixture f;
  XRedeemPresenter& p = RedeemFixture::redeem();
  for (G g : {G::RB, G::ML, G::PM, G::CD}) EXPECT_EQ(p.SubmitSelection(g), ResultCode::Ok);
  // The slots are stored as second, main, third. RB (3) comes first and takes the middle, ML (1)
  // the left and PM (5) the right. CD finds no free slot, yet still returns Ok.
  EXPECT_EQ(p.selectGameList(), (std::vector<int>{1, 3, 5}));
  // Only the choice that became the main game is counted; filling the second slot leaves ML at 0.
  EXPECT_EQ(p.GetGameSelectTimes(G::RB), 1);
  EXPECT_EQ(p.GetGameSelectTimes(G::ML), 0);
  p.SetUserName(G::RB, "");
  EXPECT_EQ(p.mainGameUserName(), "");
  p.SetUserName(G::RB, "player one");
  EXPECT_EQ(p.mainGameUserName(), "player one");
}

// Layouts 1, 4 and 5 show the three slots, each empty one filled with the first of entries
// 0, 1 and 2 of the offered games not yet shown, else entry 2.
TEST(RedeemGames, EmptySlotsAreFilledFromTheFirstThreeOfferedGames) {
  struct Row {
    std::vector<int> slots;
    const char* offered;
    std::vector<G> expected;
  };
  // With slots 0,1,2 and "1,2,3" the first slot is empty; entries ML and FF are already shown, so
  // it takes RB. With slots 2,1,3 and "4,5,6" nothing is empty, and the stored games stay although
  // none of them is offered.
  const Row rows[] = {
      {{0, 2, 0}, "1,2,3", {G::ML, G::FF, G::RB}},   {{0, 0, 0}, "1,2,3,4", {G::ML, G::FF, G::RB}},
      {{0, 1, 0}, "1,2,3", {G::FF, G::ML, G::RB}},   {{2, 1, 0}, "1,2,3", {G::FF, G::ML, G::RB}},
      {{0, 1, 3}, "1,2,3", {G::FF, G::ML, G::RB}},   {{2, 1, 3}, "4,5,6", {G::FF, G::ML, G::RB}},
      {{0, 3, 2}, "3,2,1", {G::ML, G::RB, G::FF}},   {{1, 0, 0}, "1,2,3", {G::ML, G::FF, G::RB}},
      {{2, 3, 0}, "2,3,1", {G::FF, G::RB, G::ML}},   {{1, 2, 0}, "3,2,1", {G::ML, G::FF, G::RB}},
      {{3, 1, 0}, "3,1,5", {G::RB, G::ML, G::PM}},   {{3, 1, 5}, "3,1,5", {G::RB, G::ML, G::PM}},
      {{0, 5, 0}, "5,3,1", {G::RB, G::PM, G::ML}},   {{0, 1, 2}, "1,2,3", {G::RB, G::ML, G::FF}},
      {{3, 1, 0}, "1,3,2,4", {G::RB, G::ML, G::FF}}, {{1, 2, 0}, "2,1,3", {G::ML, G::FF, G::RB}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.offered) + " slots " + std::to_string(row.slots[0]) + std::to_string(row.slots[1]) +
                 std::to_string(row.slots[2]));
    Orvane::Session run;
    RedeemFixture f(Json{{"choose_games", row.offered}});
    XRedeemPresenter& p = RedeemFixture::redeem();
    p.set_xRedeemVersion(1);
    p.data->selectGameList = row.slots;
    EXPECT_EQ(p.GetGameList(), row.expected);
    EXPECT_EQ(p.selectGameList(), row.slots) << "the stored slots are not filled";
  }
}

TEST(RedeemGames, OfferedGamesFallBackWhenTheAbListHasFewerThanThree) {
  // Both lists are too short once read. The first keeps just game 2, as x is no number, 2 is
  // repeated and 12 is not among the nine games. The second keeps 1 and 2 after 7, 8 and 9 are
  // dropped.
  RedeemFixture f(Json{{"choose_games", "2,x,2,12"}, {"choose_games_v3", "1,7,2,8,9"}});
  XRedeemPresenter& p = RedeemFixture::redeem();
  p.set_xRedeemVersion(1);
  // Layout 1: the configuration's games, in configuration order.
  EXPECT_EQ(p.AllRedeemGameTypes().size(), 9u);
  EXPECT_EQ(p.AllRedeemGameTypes().front(), G::ML);
  // Layouts 3, 5 and 6 drop 7 to 9 and fall back to the default list.
  p.set_xRedeemVersion(3);
  EXPECT_EQ(p.AllRedeemGameTypes(), (std::vector<G>{G::FF, G::RB, G::BS, G::ML, G::PM, G::LOL}));
  EXPECT_EQ(p.DefaultGameType(), (std::vector<G>{G::BS, G::RB, G::FF}));
  // Layouts 3 and 6 show the main game alone, FF while none is chosen.
  EXPECT_EQ(p.GetGameList(), (std::vector<G>{G::FF}));
  p.SetFirstSelectGame(G::PM);
  EXPECT_EQ(p.GetGameList(), (std::vector<G>{G::PM}));
}

TEST(RedeemGames, FewerThanThreeGamesOnOfferFillWithWhatThereIs) {
  RedeemFixture f(Json{{"choose_games", "4,5"}});
  // The A/B list names two games, but the configuration now knows only game 4, so a single game is
  // on offer for three slots.
  RedeemFixture::UseRedeems([](Json& r) {
    Json games = Json::object();
    games["4"] = r["gameList"]["4"];
    r["gameList"] = games;
  });
  XRedeemPresenter& p = RedeemFixture::redeem();
  p.set_xRedeemVersion(1);
  EXPECT_EQ(p.GetGameList(), (std::vector<G>{G::LOL, G::LOL, G::LOL}));
  RedeemFixture::UseRedeems([](Json& r) { r["gameList"] = Json::object(); });
  engine::LogCapture log;
  // With nothing to fill from, the list still has three places, each holding the value 0, so
  // callers that index the three slots stay in range.
  EXPECT_EQ(p.GetGameList(), (std::vector<G>{static_cast<G>(0), static_cast<G>(0), static_cast<G>(0)}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no game is offered"));
  EXPECT_TRUE(p.GetGameShowList().empty());
}

TEST(RedeemGames, ShowEntriesComeFromTheGameListAndLayoutTwoSortsTheChosenFirst) {
  RedeemFixture f(Json{{"choose_games", "1,2,3,4,5,6,7,8,9"}});
  XRedeemPresenter& p = RedeemFixture::redeem();
  p.set_xRedeemVersion(2);
  p.data->selectGameList = {7, 4, 9};  // second LM, main LOL, third CD
  std::vector<G> order;
  for (const GameShowEntry& e : p.GetGameShowList()) order.push_back(e.gameType);
  // The main game LOL comes first, then the second LM and the third CD. The others follow in the
  // order of the A/B list: 1, 2, 3, 5, 6, 8.
  EXPECT_EQ(order, (std::vector<G>{G::LOL, G::LM, G::CD, G::ML, G::FF, G::RB, G::PM, G::BS, G::CC}));
  const GameShowEntry entry = p.GetGameShowEntry(G::FF);
  EXPECT_EQ(entry.id, 2);
  EXPECT_EQ(entry.gameName, "RedeemGame_FF");
  EXPECT_TRUE(entry.name.empty());

  // A game without a gameList entry shows by its value, with a log line.
  RedeemFixture::UseRedeems([](Json& r) { r["gameList"].erase("2"); });
  engine::LogCapture log;
  const GameShowEntry bare = p.GetGameShowEntry(G::FF);
  EXPECT_EQ(bare.id, 2);
  EXPECT_TRUE(bare.gameName.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "game 2 has no gameList entry"));
}

// The older build's record: adopted once, its text never logged; one that does not decode
// stays for the next start and the current record is kept.
TEST(RedeemLegacy, TheOldRecordIsAdoptedOnceWithoutLoggingIt) {
  RedeemFixture f;
  auto& prefs = Orvane::EngineAccess::Prefs();
  // Slot 1 holds 5, so PM is the main game after adoption. The account name is a marker that must
  // turn up in the record but not in the log.
  Json old = {{"version", 3},
              {"selectGameList", {0, 5, 0}},
              {"userInfos", {{"5", {{"userName", "secret-account"}, {"selectTimes", 2}}}}}};
  prefs.SetString(XRedeemPresenter::kLegacyKey, Orvane::Base64Encode(old.dump()));
  engine::LogCapture log;
  // Logging is switched on so that the checks for the missing name and missing Base64 text mean
  // something; the success message proves that lines were being written.
  Orvane::Util::IsLog = true;
  XRedeemPresenter& p = RedeemFixture::redeem();
  p.OnInit();
  EXPECT_EQ(p.data->version, 3);
  EXPECT_EQ(p.firstSelectGame(), G::PM);
  EXPECT_EQ(p.GetUserInfo(G::PM).userName, "secret-account");
  // The adopted record is marked dirty so that it gets saved under the current key.
  EXPECT_TRUE(p.option->isDirty);
  // The old text is replaced by an empty one, not deleted: for a missing key the default "gone"
  // would come back. With nothing left to decode, the second OnInit below cannot overwrite version
  // 6.
  EXPECT_EQ(prefs.GetString(XRedeemPresenter::kLegacyKey, "gone"), "");
  EXPECT_TRUE(log.Contains("数据转移成功"));
  EXPECT_FALSE(log.Contains("secret-account"));
  EXPECT_FALSE(log.Contains(Orvane::Base64Encode(old.dump())));

  // Adopted once: a second start keeps the record as it now is.
  p.data->version = 6;
  p.OnInit();
  EXPECT_EQ(p.data->version, 6);
  Orvane::Util::IsLog = false;
}

TEST(RedeemLegacy, AnOldRecordThatDoesNotDecodeIsKeptForTheNextStart) {
  RedeemFixture f;
  auto& prefs = Orvane::EngineAccess::Prefs();
  XRedeemPresenter& p = RedeemFixture::redeem();
  // Gives the current record a choice that a failed adoption could destroy.
  p.SetFirstSelectGame(G::RB);
  // The two texts fail at different stages, the first when Base64 is decoded and the second when
  // the result is parsed as JSON.
  for (const char* bad : {"not base64 at all!", "bm90IGpzb24="}) {  // the second is Base64 of "not json"
    prefs.SetString(XRedeemPresenter::kLegacyKey, bad);
    engine::LogCapture log;
    p.OnInit();
    EXPECT_EQ(p.firstSelectGame(), G::RB) << bad;
    EXPECT_EQ(prefs.GetString(XRedeemPresenter::kLegacyKey, ""), bad);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "tried again at the next start"));
    EXPECT_FALSE(log.Contains(bad));
  }
}

TEST(RedeemRecord, StoredSlotsOfAnotherLengthReadAsThreeSlots) {
  RedeemFixture f;
  // More than three: out of range, the field keeps its three empty slots.
  XRedeemData read;
  std::vector<std::string> faults;
  // The four entries are refused as a whole instead of being cut to three, and the field's name is
  // reported as a fault.
  Orvane::RecordFields<XRedeemData>::Of().Read(Json{{"selectGameList", {1, 2, 3, 4}}}, read, &faults);
  EXPECT_EQ(read.selectGameList, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(faults, (std::vector<std::string>{"selectGameList"}));
  // Fewer than three: the missing slots are empty, with a log line.
  XRedeemPresenter& p = RedeemFixture::redeem();
  p.data->selectGameList = {4};
  engine::LogCapture log;
  p.OnInit();
  EXPECT_EQ(p.selectGameList(), (std::vector<int>{4, 0, 0}));
  // The one stored entry lands in slot 0, that of the second game. The main slot is filled with 0,
  // so no main game is chosen.
  EXPECT_EQ(p.firstSelectGame(), static_cast<G>(0));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "hold 1 entries, not 3"));
}

TEST(RedeemRecord, TheBalanceWatchRaisesOnChangesAfterTheMainScene) {
  RedeemFixture f;
  XRedeemPresenter& p = RedeemFixture::redeem();
  int raised = 0;
  p.listener.OnRewardValueUpdate(&raised, [&] { ++raised; });
  p.Update(0.016f);
  EXPECT_EQ(raised, 0);  // both balances still 0
  RedeemFixture::wallet().Add(RewardItemType::Gold, std::int64_t{5});
  // The watch compares balances when Update runs. The first call sees the new gold and raises
  // once; the second finds no difference and stays silent.
  p.Update(0.016f);
  p.Update(0.016f);
  EXPECT_EQ(raised, 1);
  RedeemFixture::wallet().Add(RewardItemType::Diamond, 0.5);
  p.Update(0.016f);
  EXPECT_EQ(raised, 2);
  p.listener.Remove(&raised);
}

TEST(RedeemRecord, ANewDayClearsTheDailyGiftFlagAndSaysSo) {
  RedeemFixture f;
  XRedeemPresenter& p = RedeemFixture::redeem();
  int raised = 0;
  p.listener.OnDailyDiamondChanged(&raised, [&] { ++raised; });
  p.set_hasGetDailyDiamond(true);
  EXPECT_TRUE(p.hasGetDailyDiamond());
  p.OnNewDay();
  EXPECT_FALSE(p.hasGetDailyDiamond());
  // One event comes from setting the flag and the other from the new day clearing it, so listeners
  // hear of both directions.
  EXPECT_EQ(raised, 2);
  p.listener.Remove(&raised);
}

}  // namespace
