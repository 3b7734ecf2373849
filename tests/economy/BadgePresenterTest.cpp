#include "economy/BadgePresenter.h"

#include <gtest/gtest.h>

#include <vector>

#include "economy/RewardPresenter.h"
#include "engine/Log.h"
#include "framework/SPlayer.h"
#include "game/CoreDataPresenter.h"
#include "game/GamePresenter.h"
#include "sdk/SdkAb.h"
#include "support/CoreDataFixture.h"

namespace {

using Row = GameCoreConfig::BadgeInfo;

nlohmann::ordered_json AbWith(int money, int badgeSwitch) {
  return {{"lucky_gold_switch", money}, {"badge_switch", badgeSwitch}};
}

// The numeric configuration after the main scene with `rows` as its badge list (none when
// absent), the wallet and the game counters fresh, and the badge presenter started.
struct BadgeFixture {
  explicit BadgeFixture(std::optional<std::vector<Row>> rows, nlohmann::ordered_json ab = AbWith(1, 1),
                        bool start = true)
      : fx(std::move(ab)) {
    sdk::SdkAb::UpdateAllowGameFun();
    core().OnInit();
    core().OnEnterMainScene();
    core().gameCoreConfig->badgeList = std::move(rows);
    wallet().OnInit();
    GamePresenter::Instance().OnInit();
    if (start) Start();
  }
  void Start() {
    badges().OnInit();
    badges().OnEnterMainScene();
    badges().listener.OnBadgeComplete(this, [this](BadgeType type) { completed.push_back(type); });
  }
  static CoreDataPresenter& core() { return CoreDataPresenter::Instance(); }
  static Reward::RewardPresenter& wallet() { return Reward::RewardPresenter::Instance(); }
  static BadgePresenter& badges() { return BadgePresenter::Instance(); }
  static BadgeData& record() { return Orvane::SDataManager::GetOption<BadgeData>().data; }
  // A new day as the player runs it: every presenter's call, then the framework's event.
  static void NewDay() {
    badges().OnNewDay();
    Orvane::SPlayer::listener().EmitEvent(Orvane::SPlayer::EventType::OnNewDay);
  }
  std::vector<BadgeState> States() const {
    std::vector<BadgeState> out;
    for (const auto& entry : badges().badgeEntries()) out.push_back(entry->state);
    return out;
  }
  std::vector<int> StoredStates() const {
    std::vector<int> out;
    for (const auto& badge : record().badges) out.push_back(badge.state);
    return out;
  }

  testsupport::CoreDataFixture fx;
  std::vector<BadgeType> completed;
};

constexpr auto L = BadgeState::Lock;
constexpr auto U = BadgeState::UnLock;
constexpr auto C = BadgeState::Complete;

// Rows: index, unlockDay, type, target.
const std::vector<Row> kRows = {
    {1, 0, 1, 3},    // Level: 3 levels passed
    {2, 0, 2, 5},    // Diamond: 5 held
    {3, 0, 3, 100},  // Gold: 100 held
    {4, 0, 4, 1},    // Time: 1 minute
    {5, 2, 3, 10},   // Gold: 10 held, from the second play day
};

TEST(BadgePresenter, TheFourMeasuresUnlockAndCompleteTheirBadges) {
  BadgeFixture f(kRows);
  // Created in configuration order, locked, then unlocked by the first check.
  ASSERT_EQ(f.record().badges.size(), 5u);
  EXPECT_EQ(f.States(), (std::vector<BadgeState>{U, U, U, U, L}));
  EXPECT_EQ(f.StoredStates(), (std::vector<int>{1, 1, 1, 1, 0}));

  // Gold completes at once; the badge still locked by its play day does not, although its
  // target is met too.
  f.wallet().Add(RewardItemType::Gold, 100);
  EXPECT_EQ(f.States(), (std::vector<BadgeState>{U, U, C, U, L}));
  EXPECT_EQ(f.completed, (std::vector<BadgeType>{BadgeType::Gold}));
  // Spending it later does not undo the completion.
  f.wallet().Clear(RewardItemType::Gold);
  f.wallet().Add(RewardItemType::Gold, 40);

  f.wallet().Add(RewardItemType::Diamond, 4);
  EXPECT_EQ(f.States()[1], U);
  f.wallet().Add(RewardItemType::Diamond, 1);
  EXPECT_EQ(f.States()[1], C);

  // Levels passed raise no badge event: the badge waits for the next A/B update.
  GamePresenter::Instance().SetTotalPassLevelCnt(3);
  EXPECT_EQ(f.States()[0], U);
  f.core().listener.EmitEvent(CoreDataPresenter::EventType::OnAbUpdate);
  EXPECT_EQ(f.States()[0], C);

  // 59 seconds are not a minute; 90 seconds are 1.5 minutes.
  f.badges().SetTotalOnlineTime(59);
  EXPECT_EQ(f.States()[3], U);
  f.badges().SetTotalOnlineTime(90);
  EXPECT_EQ(f.States()[3], C);

  // The second play day unlocks the last badge, whose target is met: it completes in the
  // same check.
  f.NewDay();
  EXPECT_EQ(f.States()[4], L);
  f.NewDay();
  EXPECT_EQ(f.badges().PlayDay(), 2);
  EXPECT_EQ(f.States(), (std::vector<BadgeState>{C, C, C, C, C}));
  EXPECT_EQ(f.StoredStates(), (std::vector<int>{2, 2, 2, 2, 2}));
  EXPECT_EQ(f.completed, (std::vector<BadgeType>{BadgeType::Gold, BadgeType::Diamond, BadgeType::Level, BadgeType::Time,
                                                 BadgeType::Gold}));
  EXPECT_EQ(f.badges().CompleteCount(), 5);

  // The test resets touch every badge and raise nothing.
  f.badges().ResetAllBadge();
  EXPECT_EQ(f.StoredStates(), (std::vector<int>{0, 0, 0, 0, 0}));
  f.badges().CompleteAllBadege();
  EXPECT_EQ(f.States(), (std::vector<BadgeState>{C, C, C, C, C}));
  EXPECT_EQ(f.completed.size(), 5u);
}

TEST(BadgePresenter, AnEnteredAccountEndsTheCollectionWhateverIsComplete) {
  BadgeFixture f(kRows);
  int overs = 0;
  f.badges().listener.OnOver(&overs, [&overs] { ++overs; });
  f.badges().SetIsOver(true);
  EXPECT_TRUE(f.record().isOver);
  EXPECT_EQ(overs, 1);
  EXPECT_EQ(f.badges().CompleteCount(), 0);
  f.badges().SetIsOver(false);  // the test key's reset raises nothing
  EXPECT_EQ(overs, 1);
}

TEST(BadgePresenter, BadgesAreClosedWithoutMoneyModeTheSwitchOrABadgeList) {
  struct Case {
    int money, badgeSwitch;
    bool hasRows;
    bool open;
  };
  const Case cases[] = {
      {1, 1, true, true},
      {0, 1, true, false},
      {1, 2, true, false},
      {1, 1, false, false},
  };
  for (const Case& c : cases) {
    Orvane::Session session;
    BadgeFixture f(c.hasRows ? std::optional(kRows) : std::nullopt, AbWith(c.money, c.badgeSwitch));
    SCOPED_TRACE(testing::Message() << "money " << c.money << " switch " << c.badgeSwitch << " rows " << c.hasRows);
    EXPECT_EQ(BadgePresenter::OpenBadge(), c.open);
    EXPECT_EQ(f.record().badges.empty(), !c.open);
    EXPECT_EQ(f.badges().badgeEntries().empty(), !c.open);
    int changes = 0;
    f.badges().listener.OnChangeBadgeParam(&changes, [&changes](BadgeType) { ++changes; });
    f.wallet().Add(RewardItemType::Gold, 200);
    EXPECT_EQ(changes, c.open ? 1 : 0);
    EXPECT_EQ(f.completed.size(), c.open ? 1u : 0u);
    // Play days count either way.
    f.NewDay();
    EXPECT_EQ(f.badges().PlayDay(), 1);
  }
  // An empty list closes badges too: an empty collection has nothing to show or end.
  Orvane::Session session;
  BadgeFixture f(std::vector<Row>{});
  EXPECT_FALSE(BadgePresenter::OpenBadge());
}

TEST(BadgePresenter, SwitchingOffAndOnKeepsTheStoredCollection) {
  BadgeFixture f(kRows);
  f.wallet().Add(RewardItemType::Gold, 100);
  f.core().gameAbData->badge_switch = 2;
  EXPECT_FALSE(BadgePresenter::OpenBadge());
  f.wallet().Add(RewardItemType::Diamond, 10);  // heard by nobody while closed
  f.core().gameAbData->badge_switch = 1;
  f.core().listener.EmitEvent(CoreDataPresenter::EventType::OnAbUpdate);
  // The diamonds held are read at the check: the badge completes now, and gold stays done.
  EXPECT_EQ(f.StoredStates(), (std::vector<int>{1, 2, 2, 1, 0}));
}

TEST(BadgePresenter, AStoredBadgeWithoutItsRowStaysInTheRecordOutOfTheViews) {
  BadgeFixture f(kRows, AbWith(1, 1), /*start=*/false);
  f.record().badges = {{3, 2}, {9, 1}, {1, 0}};
  engine::LogCapture capture;
  f.Start();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "stored badge 9 has no row in badgeList"));
  ASSERT_EQ(f.badges().badgeEntries().size(), 2u);
  EXPECT_EQ(f.badges().badgeEntries()[0]->index, 3);
  EXPECT_EQ(f.badges().badgeEntries()[1]->index, 1);
  // Rows added to the list later do not join; the orphan keeps its state through the checks
  // and the test resets.
  f.badges().ResetAllBadge();
  f.NewDay();
  ASSERT_EQ(f.record().badges.size(), 3u);
  EXPECT_EQ(f.record().badges[1].index, 9);
  EXPECT_EQ(f.record().badges[1].state, 1);
}

}  // namespace
