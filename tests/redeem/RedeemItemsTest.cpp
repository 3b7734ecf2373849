/*
 * Tests the redeem presenter against a configured item list: whether an item may be redeemed, what
 * a redeem spends, which record it leaves and which rows the screens get. Tests set balances,
 * level, switches, config or clock through the fixture and the shared presenters, then call the
 * check and the redeem. AllowDoRedeem answers without spending, while a successful DoRedeem also
 * spends, adds a record and fires the OnCashOutOk listeners. Wallet, level and clock are shared
 * state, so an expectation depends on what the lines before it left there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemRewardUtil.h"
#include "support/RedeemFixture.h"

namespace {

using testsupport::RedeemFixture;
using Json = nlohmann::ordered_json;
using G = RedeemGameType;
using R = ResultCode;

// The shipped items: 601 Double (8000 diamonds and 1000000 gold), 301 Task (3 levels),
// 101 Diamond (10000), 201 Gold (3000000); the A/B switches for Task and Double on.
class RedeemItems : public ::testing::Test {
 protected:
  RedeemFixture f{Json{{"show_add_redeem", 1}, {"dual_currency", 1}}};
  XRedeemPresenter& p = RedeemFixture::redeem();
  // The wallet counts in atoms, 10000 to a unit, so 3000000 gold is held as 30000000000. The
  // integer division drops any part of a unit.
  std::int64_t gold() const { return XRedeemRewardUtil::goldAtom() / 10000; }
  std::int64_t diamonds() const { return XRedeemRewardUtil::diamondAtom() / 10000; }
};

// The rows run in turn on one presenter, so records pile up while balances and level are set
// afresh for each row. A refused row has to leave both balances as they were, which shows that a
// redeem never takes one currency and then fails on the other.
TEST_F(RedeemItems, EveryKindAgainstTheBalances) {
  struct Row {
    const char* what;
    int id;
    std::int64_t gold, diamonds;
    int level;  // the level on screen; levels finished are one less
    R check, redeem;
    std::int64_t goldAfter, diamondsAfter;
  };
  // For the Double item the diamonds decide the answer when gold is short: 8000 diamonds with
  // 999999 gold give FirstEnough, but 7999 diamonds with enough gold give Error.
  const Row rows[] = {
      {"gold enough", 201, 3000000, 0, 1, R::Ok, R::Ok, 0, 0},
      {"gold more than enough", 201, 3000500, 7, 1, R::Ok, R::Ok, 500, 7},
      {"gold short", 201, 2999999, 99999, 1, R::NotEnough, R::NotEnough, 2999999, 99999},
      {"diamonds enough", 101, 5, 10000, 1, R::Ok, R::Ok, 5, 0},
      {"diamonds short", 101, 0, 9999, 1, R::NotEnough, R::NotEnough, 0, 9999},
      {"double both", 601, 1000000, 8000, 1, R::Ok, R::Ok, 0, 0},
      {"double diamonds only", 601, 999999, 8000, 1, R::FirstEnough, R::FirstEnough, 999999, 8000},
      {"double gold only", 601, 1000000, 7999, 1, R::Error, R::Error, 1000000, 7999},
      {"double neither", 601, 0, 0, 1, R::NotEnough, R::NotEnough, 0, 0},
      {"task short", 301, 10, 10, 3, R::TargetNotReached, R::TargetNotReached, 10, 10},
      {"task reached spends nothing", 301, 10, 10, 4, R::Ok, R::Ok, 10, 10},
      {"no such item", 999, 10, 10, 1, R::Error, R::Error, 10, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RedeemFixture::Balances(row.gold, row.diamonds);
    LevelPresenter::Instance().SetLevelNum(row.level);
    int ok = 0;
    // The address of ok is the key of the listener. It has to be removed before the row ends,
    // because the callback holds a reference to this local.
    p.listener.OnCashOutOk(&ok, [&] { ++ok; });
    // Earlier rows have left records behind, so the count is compared with this starting value and
    // not with zero.
    const size_t records = p.GetCashOutRecords().size();
    // The check comes before the redeem because a successful redeem changes the balances that the
    // check reads.
    EXPECT_EQ(p.AllowDoRedeem(row.id), row.check);
    EXPECT_EQ(p.DoRedeem(row.id, G::FF, "acc"), row.redeem);
    EXPECT_EQ(gold(), row.goldAfter);
    EXPECT_EQ(diamonds(), row.diamondsAfter);
    EXPECT_EQ(ok, row.redeem == R::Ok ? 1 : 0);
    EXPECT_EQ(p.GetCashOutRecords().size(), records + (row.redeem == R::Ok ? 1 : 0));
    p.listener.Remove(&ok);
    // Order keys contain the second, so moving the clock gives the next row a key without a repeat
    // suffix.
    Orvane::SPlayer::curTime += 1;
  }
  // A Task item stays redeemable here; the views disable it once one is out.
  EXPECT_TRUE(p.HasRedeemOut(GameOutType::Task));
  // Level 4 means three finished levels, exactly the target of item 301.
  LevelPresenter::Instance().SetLevelNum(4);
  EXPECT_EQ(p.AllowDoRedeem(301), R::Ok);
}

// A zero amount costs nothing and is not spent, so an item with a zero target redeems; the
// wallet's own spend of 0 still answers false.
TEST_F(RedeemItems, ZeroAmountsAreSkippedAndNeverHalfSpent) {
  RedeemFixture::UseRedeems([](Json& r) {
    r["redeemList"]["601"]["collectTarget2"] = 0;
    r["redeemList"]["201"]["collectTarget"] = 0;
    r["redeemList"]["101"]["collectTarget"] = 0;
  });
  // For item 601 collectTarget is the diamond price and collectTarget2 the gold price. With the
  // gold price at 0, 9000 - 8000 leaves 1000 diamonds and the 20 gold stay.
  RedeemFixture::Balances(20, 9000);
  EXPECT_EQ(p.DoRedeem(601, G::FF, "acc"), R::Ok);  // diamonds spent, no gold needed
  EXPECT_EQ(diamonds(), 1000);
  EXPECT_EQ(gold(), 20);
  Orvane::SPlayer::curTime += 1;
  EXPECT_EQ(p.DoRedeem(201, G::FF, "acc"), R::Ok);
  EXPECT_EQ(p.DoRedeem(101, G::FF, "acc"), R::Ok);
  EXPECT_EQ(gold(), 20);
  EXPECT_EQ(diamonds(), 1000);
  // A redeem that costs nothing still leaves its record, so 601, 201 and 101 make three.
  EXPECT_EQ(p.GetCashOutRecords().size(), 3u);
  EXPECT_FALSE(XRedeemRewardUtil::CostRewardAtom(GameOutType::Gold, 0));
}

TEST_F(RedeemItems, OrderRecordsAndTheSameSecondRepeat) {
  RedeemFixture::Balances(0, 30000);
  // The clock stands still over the three redeems, which forces the key to repeat. Each takes
  // 10000 of the 30000 diamonds.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.DoRedeem(101, G::FF, "player one"), R::Ok);
  const std::string base = "FF_101_" + std::to_string(RedeemFixture::kNow);
  // This reference is read again after the fourth redeem below, so it has to follow the live
  // records; a copy would miss the ML key.
  const auto& records = p.GetCashOutRecords();
  ASSERT_EQ(records.size(), 3u);
  for (const std::string& key : {base, base + "_1", base + "_2"}) {
    ASSERT_TRUE(records.contains(key)) << key;
    const RedeemRecordData& r = records.at(key);
    EXPECT_EQ(r.orderKey, key);
    // The second key has no time and no suffix, so the three records share it.
    EXPECT_EQ(r.orderKey2, "FF_101");
    EXPECT_EQ(r.redeemId, 101);
    EXPECT_EQ(r.createTime, RedeemFixture::kNow);
    EXPECT_EQ(r.rewardVal, 1000);
    EXPECT_EQ(r.collectType, 2);
    EXPECT_EQ(r.collectTarget, 10000);
    EXPECT_EQ(r.centerText, "player one");
    EXPECT_GE(r.queueRatio, 0);
    EXPECT_LE(r.queueRatio, 1);
    EXPECT_EQ(r.queueIndex, 99);
    // The record stores the game as a plain number, and FF is 2.
    EXPECT_EQ(r.gameType, 2);
  }
  EXPECT_EQ(diamonds(), 0);
  EXPECT_TRUE(p.option->isDirty);
  // The next second takes the plain key again.
  Orvane::SPlayer::curTime += 1;
  // The first three redeems emptied the wallet, so it is filled again for exactly one more. An
  // empty account text does not stop that redeem.
  RedeemFixture::Balances(0, 10000);
  EXPECT_EQ(p.DoRedeem(101, G::ML, ""), R::Ok);
  EXPECT_TRUE(records.contains("ML_101_" + std::to_string(RedeemFixture::kNow + 1)));
}

// The check does not look at the clock, so it still says Ok; the refusal comes from the redeem
// itself. As nothing is spent, one set of balances serves all four items, even though 201 and 601
// both want gold.
TEST_F(RedeemItems, ARedeemBeforeTheClockHasTimeIsRefusedAndSpendsNothing) {
  Orvane::SPlayer::curTime = 0;
  RedeemFixture::Balances(3000000, 10000);
  LevelPresenter::Instance().SetLevelNum(10);
  int ok = 0;
  p.listener.OnCashOutOk(&ok, [&] { ++ok; });
  engine::LogCapture log;
  for (int id : {201, 101, 601, 301}) {
    EXPECT_EQ(p.AllowDoRedeem(id), R::Ok) << id;
    EXPECT_EQ(p.DoRedeem(id, G::FF, "acc"), R::Error) << id;
  }
  EXPECT_EQ(gold(), 3000000);
  EXPECT_EQ(diamonds(), 10000);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(p.GetCashOutRecords().empty());
  // Creating the order directly is refused too.
  EXPECT_FALSE(p.DoCreatOrder(G::FF, 101, "acc"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the clock has no time yet"));
  p.listener.Remove(&ok);
}

TEST_F(RedeemItems, LayoutFiveRedeemsKeysAndRefusesTheKindsItHasNot) {
  RedeemFixture::SetAb({{"show_add_redeem", 1}, {"open_key", 1}, {"lucky_gold_switch", 1}});
  RedeemFixture::Balances(1000000, 3000);
  // No keys have been set yet, so the item is short of its target until the count becomes 10.
  EXPECT_EQ(p.AllowDoRedeemV5(530), R::TargetNotReached);
  p.set_curKeyCount(10);
  EXPECT_EQ(p.AllowDoRedeemV5(530), R::Ok);
  EXPECT_EQ(p.DoRedeemV5(530, G::FF, "acc"), R::Ok);
  EXPECT_EQ(p.curKeyCount(), 10);  // keys are counted, not spent
  // The layout 5 question is asked per item: 530 has been redeemed, while 531 of the same kind has
  // not.
  EXPECT_TRUE(p.HasRedeemOutV5(GameOutType::Key, 530));
  EXPECT_FALSE(p.HasRedeemOutV5(GameOutType::Key, 531));
  // Item 511 takes all 3000 diamonds and item 501 all 1000000 gold, so each balance ends at
  // exactly 0.
  EXPECT_EQ(p.DoRedeemV5(511, G::FF, "acc"), R::Ok);
  EXPECT_EQ(diamonds(), 0);
  EXPECT_EQ(p.DoRedeemV5(501, G::FF, "acc"), R::Ok);
  EXPECT_EQ(gold(), 0);
  EXPECT_EQ(p.DoRedeemV5(601, G::FF, "acc"), R::Error);  // not a layout-5 item
  // Layout 1's table refuses a Key item, and a Skin item everywhere.
  RedeemFixture::UseRedeems([](Json& r) {
    // The two items are added to the config with outType 4 for Key and 5 for Skin, so the refusals
    // come from their kind and not from a missing id.
    r["redeemList"]["701"] = {{"id", 701}, {"outType", 4}, {"collectTarget", 1}, {"index", 9}};
    r["redeemList"]["702"] = {{"id", 702}, {"outType", 5}, {"collectTarget", 1}, {"index", 9}};
  });
  EXPECT_EQ(p.AllowDoRedeem(701), R::Error);
  EXPECT_EQ(p.DoRedeem(702, G::FF, "acc"), R::Error);
  // V5 rows: the switches hide Task and Key without money mode.
  RedeemFixture::SetAb({{"show_add_redeem", 1}, {"open_key", 1}});
  for (const RedeemShowEntry& row : p.GetRedeemShowListV5()) {
    EXPECT_NE(row.outType, GameOutType::Task);
    EXPECT_NE(row.outType, GameOutType::Key);
  }
}

TEST_F(RedeemItems, WithoutNetworkEveryCheckAnswersNetworkErrorFirst) {
  XRedeemPresenter::IsNetworkOk = [] { return false; };
  // Id 999 is not configured and would otherwise give Error, so NetworkError for it proves that
  // the network is asked before the item is looked up.
  for (int id : {201, 999}) {
    EXPECT_EQ(p.AllowDoRedeem(id), R::NetworkError);
    EXPECT_EQ(p.AllowDoRedeemV5(id), R::NetworkError);
  }
  // The hook is static and outlives the test, so it has to be cleared. The expectations above do
  // not leave the test when they fail, so this line is still reached.
  XRedeemPresenter::IsNetworkOk = nullptr;
}

TEST_F(RedeemItems, RowsFollowTheSwitchesTheIndexesAndTheBalances) {
  RedeemFixture::Balances(1500000, 4000);
  LevelPresenter::Instance().SetLevelNum(3);
  std::vector<int> ids;
  for (const RedeemShowEntry& row : p.GetRedeemShowList()) ids.push_back(row.redeemId);
  // The order comes from the configured indexes, not from the ids.
  EXPECT_EQ(ids, (std::vector<int>{601, 301, 101, 201}));

  const auto dual = p.GetRedeemShowEntry(601);
  ASSERT_TRUE(dual.has_value());
  // Counts and targets are in atoms: 4000 diamonds of 8000 are 40000000 of 80000000, progress 0.5.
  // The gold side passes the 32-bit range, and its 1.5 shows that progress is not capped at 1.
  EXPECT_EQ(dual->curCount, 40000000);
  EXPECT_EQ(dual->target, 80000000);
  EXPECT_DOUBLE_EQ(dual->progress, 0.5);
  EXPECT_EQ(dual->curCount2, 15000000000);
  EXPECT_EQ(dual->target2, 10000000000);
  EXPECT_DOUBLE_EQ(dual->progress2, 1.5);
  EXPECT_EQ(dual->curStr, "4,000");
  EXPECT_EQ(dual->targetStr2, "1,000,000");
  const auto task = p.GetRedeemShowEntry(301);
  // At level 3 two levels are finished, so the row shows 2 of 3.
  EXPECT_EQ(task->curStr, "2");
  EXPECT_EQ(task->targetStr, "3");

  RedeemFixture::SetAb({{"show_add_redeem", 2}});
  ids.clear();
  for (const RedeemShowEntry& row : p.GetRedeemShowList()) ids.push_back(row.redeemId);
  // Under these switches the Double and Task rows are gone, and the two single-currency rows keep
  // their order.
  EXPECT_EQ(ids, (std::vector<int>{101, 201}));

  // An id not configured and a target of 0 give a row-less or a reached answer, logged.
  engine::LogCapture log;
  EXPECT_FALSE(p.GetRedeemShowEntry(12345).has_value());
  EXPECT_FALSE(p.GetRedeemShowEntryV5(12345).has_value());
  RedeemFixture::UseRedeems([](Json& r) { r["redeemList"]["201"]["collectTarget"] = 0; });
  // A target of 0 counts as reached, so the progress is 1 and not the result of a division by
  // zero.
  EXPECT_DOUBLE_EQ(p.GetRedeemShowEntry(201)->progress, 1.0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no redeem item 12345"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has a target of 0"));
}

TEST_F(RedeemItems, TheShownRewardUsesTheGamesFactor) {
  RedeemShowEntry row;
  row.rewardVal = 100;
  // With a reward of 100 the shown value reads as a percentage: game 2 has a factor of 1.5 and
  // game 9 one of 1.25. The numbers 0, -1 and 10 have no factor and keep the plain reward.
  const std::pair<int, std::int64_t> cases[] = {{2, 150}, {1, 100}, {3, 200}, {9, 125}, {0, 100}, {-1, 100}, {10, 100}};
  for (auto [game, shown] : cases) EXPECT_EQ(row.GetRewardValWithGameID(static_cast<G>(game)), shown) << game;
  RedeemFixture::UseRedeems([](Json& r) { r.erase("scales"); });
  engine::LogCapture log;
  // FF would show 150 with its factor; without the table it falls back to 100 and logs a warning.
  EXPECT_EQ(row.GetRewardValWithGameID(G::FF), 100);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no scales"));
}

}  // namespace
