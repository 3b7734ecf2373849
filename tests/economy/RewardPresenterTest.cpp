/*
 * Drives a wallet through gains, losses, spending and clearing, and checks the balances, the
 * events raised, the progress towards targets and the texts shown. Balances are kept in atoms,
 * 10000 to a unit, and the calls take either units or atoms. The fixture starts the shared
 * CoreDataPresenter and then the wallet, whose listeners write each gold or diamond event as a
 * string. A test acts on the wallet and then calls Take, which hands over the strings in the order
 * raised and empties the recorder for the next step.
 */
#include "economy/RewardPresenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/Currency.h"
#include "engine/Log.h"
#include "game/CoreDataPresenter.h"
#include "support/CoreDataFixture.h"

namespace {

using Reward::RewardPresenter;
using E = RewardPresenter::EventType;
constexpr auto Gold = RewardItemType::Gold;
constexpr auto Diamond = RewardItemType::Diamond;

// The shipped configuration in use (gold target 3000000, diamond target 10000), a fresh
// wallet, and a recorder of the wallet's events for gold and diamonds.
class RewardPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& core = CoreDataPresenter::Instance();
    core.OnInit();
    core.OnEnterMainScene();
    wallet.OnInit();
    for (auto kind : {Gold, Diamond}) {
      std::string k(RewardItemTypeName(kind));
      // Listeners are filed under the fixture's address, which TearDown uses to remove them. The
      // name k is local to the loop, so each lambda holds its own copy.
      wallet.listener.OnShowFlyEffect(this, kind, [this, k] { events.push_back(k + " fly"); });
      wallet.listener.OnNumberRoll(this, kind, [this, k] { events.push_back(k + " roll"); });
      // The balance is read when the event fires, so the string also proves that the new amount is
      // already stored by then. The numbers must match the enum values of the two kinds, or
      // another balance would be read.
      wallet.listener.OnCountChange(this, kind, [this, k] { events.push_back(k + " count " + std::to_string(wallet.GetAtomCount(RewardItemType(std::stoi(k == "Gold" ? "2" : "5"))))); });
      // Wrapping the lambda in ChangeAction picks the overload that receives the way and the delta
      // instead of the one without arguments.
      wallet.listener.OnCountChange(this, kind, RewardPresenter::Listener::ChangeAction([this, k](int way, std::int64_t delta) {
        events.push_back(k + " change " + std::to_string(way) + " " + std::to_string(delta));
      }));
    }
  }
  void TearDown() override { wallet.listener.Remove(this); }
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  // Declared before the wallet, so it is built first and destroyed last.
  testsupport::CoreDataFixture fx;
  RewardPresenter wallet;
  std::vector<std::string> events;
};

TEST(RewardPresenterUnits, ConversionsTruncateTowardZeroAfterANudge) {
  const std::pair<double, std::int64_t> atoms[] = {
      {0.1, 1000}, {-0.00005, 0}, {1.23456789, 12345}, {-1.5, -15000}, {0.29, 2900}, {1e-4, 1}};
  for (auto [units, expected] : atoms) EXPECT_EQ(RewardPresenter::ToAtomUnit(units), expected) << units;
  EXPECT_EQ(RewardPresenter::ToAtomUnit(std::int64_t{7}), 70000);
  EXPECT_EQ(RewardPresenter::ToNormalUnit(-15999), -1);
  EXPECT_DOUBLE_EQ(RewardPresenter::ToGoldUnit(0.3), 1);
  EXPECT_DOUBLE_EQ(RewardPresenter::ToGoldUnit(7.9), 7);
}

// The third argument picks the effect: 1 flies, 2 rolls. The effect event comes first, then the
// count, then the change with its way (0 by default) and its delta in atoms.
TEST_F(RewardPresenterTest, GainWithAFlightRaisesTheFlightBeforeTheBalanceMoves) {
  wallet.Add(Gold, 5.0, 1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Gold fly", "Gold count 50000", "Gold change 0 50000"}));
  wallet.Add(Gold, std::int64_t{1}, 2);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Gold roll", "Gold count 60000", "Gold change 0 10000"}));
  wallet.AddAtom(Gold, -10000, 1);  // a loss never flies
  EXPECT_EQ(Take(), (std::vector<std::string>{"Gold count 50000", "Gold change 0 -10000"}));
  wallet.Add(Diamond, 0.1, 7);  // unknown effect: none
  EXPECT_EQ(Take(), (std::vector<std::string>{"Diamond count 1000", "Diamond change 0 1000"}));
  wallet.Add(Diamond, -0.00005, 1);  // 0 atoms: nothing at all
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(wallet.option->isDirty);
}

// The change event carries what was really taken: a loss of 50000 atoms from 30000 reports -30000.
TEST_F(RewardPresenterTest, LossBeyondTheBalanceStopsAtZeroAndRedeemSpendingIsCounted) {
  wallet.Add(Gold, std::int64_t{3});
  Take();
  wallet.Add(Gold, std::int64_t{-5});
  EXPECT_EQ(Take(), (std::vector<std::string>{"Gold count 0", "Gold change 0 -30000"}));
  EXPECT_EQ(wallet.GetAtomCount(Gold), 0);

  wallet.Add(Gold, std::int64_t{10});
  // The last argument is the way, and 1 books the loss as redeem spending. History is the balance
  // plus that spending, 60000 + 40000 = 100000, so the 3 gold lost earlier are not in it. Reaching
  // the asked amount exactly is enough: 10 gold of history pass, while a balance of 6 fails for 7.
  wallet.AddAtom(Gold, -40000, 0, 1);
  EXPECT_EQ(wallet.GetHistoryRedeemCostAtomCount(Gold), 40000);
  EXPECT_EQ(wallet.GetHistoryAtomCount(Gold), 100000);
  EXPECT_TRUE(wallet.HasHistoryCount(Gold, std::int64_t{10}));
  EXPECT_FALSE(wallet.HasCount(Gold, std::int64_t{7}));
}

// A refused cost returns false, leaves the balance alone and raises no event. Zero and negative
// costs are refused as well, and 2.00011 gold fails because it is 20001 atoms against 20000.
TEST_F(RewardPresenterTest, SpendingThatTheBalanceDoesNotCoverIsRefusedSilently) {
  wallet.Add(Gold, std::int64_t{2});
  Take();
  EXPECT_FALSE(wallet.Cost(Gold, std::int64_t{0}));
  EXPECT_FALSE(wallet.Cost(Gold, std::int64_t{-1}));
  EXPECT_FALSE(wallet.Cost(Gold, std::int64_t{3}));
  EXPECT_FALSE(wallet.Cost(Gold, 2.00011));
  EXPECT_FALSE(wallet.Cost(Gold, 0.0));
  EXPECT_FALSE(wallet.CostAtom(Gold, 20001));
  EXPECT_FALSE(wallet.CostAtom(Gold, 0));
  EXPECT_FALSE(wallet.Cost(Gold, 3));
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(wallet.GetAtomCount(Gold), 20000);

  // The balance goes 20000, 15000, 10000, 0, so a cost equal to the whole balance is accepted.
  // Only the middle one, with way 1, enters the redeem history.
  EXPECT_TRUE(wallet.Cost(Gold, 0.5));
  EXPECT_TRUE(wallet.CostAtom(Gold, 5000, 1));
  EXPECT_TRUE(wallet.Cost(Gold, std::int64_t{1}));
  EXPECT_EQ(Take(), (std::vector<std::string>{"Gold count 15000", "Gold change 0 -5000", "Gold count 10000",
                                              "Gold change 1 -5000", "Gold count 0", "Gold change 0 -10000"}));
  EXPECT_EQ(wallet.GetHistoryRedeemCostAtomCount(Gold), 5000);
}

// A listener that adds up deltas misses a Clear, so it has to read the balance again on the count
// event.
TEST_F(RewardPresenterTest, ClearEmitsOnlyTheCountChangeAndOnlyWhenThereIsSomething) {
  wallet.Clear(Gold);
  EXPECT_TRUE(Take().empty());
  wallet.Add(Gold, std::int64_t{4});
  Take();
  wallet.Clear(Gold);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Gold count 0"}));
}

TEST_F(RewardPresenterTest, DiamondDecimalsGrowNearTheTarget) {
  struct Case {
    std::int64_t atoms;
    int decimals;
    const char* text;
  };
  // 10000 diamonds are the target: 9000 basis points are 9000 diamonds.
  const Case cases[] = {
      {89'999'000, 0, "8,999"},  // 8999.9 basis points: whole diamonds, cut
      {90'000'000, 1, "9,000"},
      {95'001'234, 2, "9,500.12"},
      {99'000'567, 3, "9,900.056"},
  };
  for (const auto& c : cases) {
    wallet.Clear(Diamond);
    wallet.AddAtom(Diamond, c.atoms);
    EXPECT_EQ(wallet.GetKeepPointCount(), c.decimals) << c.atoms;
    EXPECT_EQ(wallet.diamondString(), c.text) << c.atoms;
  }
  wallet.Clear(Diamond);
  // A tiny positive amount is lifted to 0.001 instead of vanishing, while 3.75 is cut to 3.
  // Negative atoms are cut toward zero, so -3.75 diamonds become -3.
  EXPECT_DOUBLE_EQ(wallet.ToDiamondUnit(0.0004), 0.001);
  EXPECT_DOUBLE_EQ(wallet.ToDiamondUnit(3.75), 3);
  EXPECT_EQ(wallet.UpdateAtomValueForKeepPoint(-37500), -30000);
}

TEST_F(RewardPresenterTest, GainsAreReportedOncePerWholePercentAndEveryTimeFromNinetySix) {
  engine::LogCapture capture;
  // Counts the matching log entries and clears the capture, so each call covers only the gains
  // since the one before.
  auto reports = [&] {
    size_t n = 0;
    for (const auto& e : capture.Entries()) n += e.text.find("eventName:get_gold") != std::string::npos;
    capture.Clear();
    return n;
  };
  // The target is 3000000, so the totals run 1200000, 1201000, 1230000 and 2880000. A jump over
  // many percents still gives one report.
  wallet.Add(Gold, std::int64_t{1'200'000});  // 40 %
  EXPECT_EQ(reports(), 1u);
  wallet.Add(Gold, std::int64_t{1'000});  // still 40 %
  EXPECT_EQ(reports(), 0u);
  wallet.Add(Gold, std::int64_t{29'000});  // 41 %
  EXPECT_EQ(reports(), 1u);
  wallet.Add(Gold, std::int64_t{1'650'000});  // 96 %
  EXPECT_EQ(reports(), 1u);
  wallet.Add(Gold, std::int64_t{1});
  wallet.Add(Gold, std::int64_t{1});
  EXPECT_EQ(reports(), 2u);
  wallet.AddAtom(Gold, -10000);  // losses are not reported
  EXPECT_EQ(reports(), 0u);
}

// Ratios are in basis points and percents are fractions of one: 300000 of 3000000 is 1000 or 0.1.
// Both limits count as reached when met exactly.
TEST_F(RewardPresenterTest, ProgressTargetsAndLimits) {
  EXPECT_DOUBLE_EQ(wallet.GetCollectTarget(Gold), 3'000'000);
  EXPECT_DOUBLE_EQ(wallet.GetCollectTarget(RewardItemType::Cash), 100);
  wallet.Add(Gold, std::int64_t{300'000});
  EXPECT_DOUBLE_EQ(wallet.GetCollectRatio(Gold), 1000);
  EXPECT_TRUE(wallet.IsLimitCollectWithPercent(Gold, 0.1));
  EXPECT_FALSE(wallet.IsLimitCollectWithPercent(Gold, 0.1001));
  EXPECT_TRUE(wallet.IsLimitCollectWithRatio(Gold, 1000));
  EXPECT_FALSE(wallet.IsLimitCollectWithRatio(Gold, 1000.01));
}

// The target is read at each call, so changing it after SetUp takes effect. Taking 0 as 1 avoids
// dividing by zero, and the ratio is not capped: 3 of 1 gives 30000.
TEST_F(RewardPresenterTest, ZeroTargetCountsAsOne) {
  CoreDataPresenter::Instance().gameCoreConfig->goldTarget = 0;
  wallet.Add(Gold, std::int64_t{3});
  EXPECT_DOUBLE_EQ(wallet.GetCollectTarget(Gold), 1);
  EXPECT_DOUBLE_EQ(wallet.GetCollectRatio(Gold), 30000);
}

TEST_F(RewardPresenterTest, TextsByKind) {
  auto prefs = engine::Preferences::OpenInMemory();
  prefs->SetString(currency::Currency::kCountryCodeKey, "US");
  // The currency is set through a static call and must be in place before the cash texts are
  // built.
  currency::Currency::GenCurrency("", *prefs);
  wallet.AddAtom(RewardItemType::Cash, 25'000);
  EXPECT_EQ(wallet.cashString(), "$2.5");
  EXPECT_EQ(wallet.ToDollarString(1234.5678, false, false), "1234.567");
  wallet.Add(Gold, std::int64_t{1'234'567});
  EXPECT_EQ(wallet.goldString(), "1,234,567");
  // The short form stays on until the matching End call, and it cuts the amount: 1234567 gives
  // 1.23m.
  wallet.StartSwitchGoldStringMode(1);
  EXPECT_EQ(wallet.goldString(), "1.23m");
  wallet.EndSwitchGoldStringMode();
  EXPECT_EQ(wallet.ToString(RewardItemType::Amazon, std::int64_t{3}), "3");
  EXPECT_EQ(wallet.ToString(Gold, 0.5), "0");
  wallet.StartSwitchCashStringMode(1);
  EXPECT_EQ(wallet.ToDollarString(12345.0), "$12.3k");
  wallet.EndSwitchCashStringMode();
  EXPECT_EQ(wallet.ToDollarString(12345.0), "$12345");
}

// The ordered JSON type keeps keys in the order written, which lets the whole dump be compared as
// text.
TEST_F(RewardPresenterTest, RecordStoresAmountsByKindName) {
  wallet.Add(Gold, std::int64_t{2});
  wallet.AddAtom(Diamond, 5, 0, 0);
  nlohmann::ordered_json j = *wallet.data;
  EXPECT_EQ(j.dump(), R"({"items":{"Gold":20000,"Diamond":5},"redeemCosts":{}})");
  auto back = j.get<Reward::RewardData>();
  EXPECT_EQ(back.items.at(Gold), 20000);
  EXPECT_THROW(nlohmann::ordered_json::parse(R"({"items":{"Ruby":1}})").get<Reward::RewardData>(),
               nlohmann::json::exception);
}

}  // namespace
