// The sign-in ladder and the daily tasks on the running game: days come from the clock in a
// fixed zone (UTC), task progress from the game counters, payouts land in the wallet, and a
// claim left pending by one run is finished by the next start.
#include "economy/AwardPresenter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "economy/AwardHelper.h"
#include "economy/RewardPresenter.h"
#include "engine/Log.h"
#include "framework/SDateManager.h"
#include "framework/Session.h"
#include "game/GamePresenter.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemHelper.h"
#include "support/RoadStage.h"
#include "support/ScratchDir.h"

namespace {

using Award::AwardPresenter;
using Award::DailyTaskEntry;
using Award::TaskRewardType;
using Award::TaskType;
using testsupport::RoadStage;

AwardPresenter& Awards() { return AwardPresenter::Instance(); }
GamePresenter& Game() { return GamePresenter::Instance(); }
Reward::RewardPresenter& Wallet() { return Reward::RewardPresenter::Instance(); }

// The clock's time answers: 2023-11-14 22:13:20 UTC at the start; the next local midnight (zone UTC) is 1h46m on.
constexpr int64_t kStart = 1700000000;
constexpr int64_t kDay = 86400;
constexpr int64_t kNextMidnight = 1700006400;

void SetClock(int64_t seconds) { Orvane::SDateManager::instance().OnTimeResponse(seconds); }

AwardConfig LadderOf(std::vector<int> hints) {
  AwardConfig c;
  c.taskGold = 3000;
  for (std::size_t i = 0; i < hints.size(); ++i) {
    c.signList.push_back({static_cast<int>(i) + 1, 1, hints[i]});
  }
  return c;
}

const DailyTaskEntry* EntryOf(const std::vector<DailyTaskEntry>& list, int index) {
  for (const auto& e : list) {
    if (e.index == index) return &e;
  }
  return nullptr;
}

class AwardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AwardPresenter::links->openSignDialogDelay = [this] { ++autoOpens; };
    game.OpenMain();
    SetClock(kStart);  // the clock's first answer: the day of the start
  }
  RoadStage game;
  int autoOpens = 0;
};

// One step a day from a ladder of distinct rows: a second sign-in on the same day, a missed
// stretch of days and the end of the ladder, with the dialog opened by itself once per run.
TEST_F(AwardTest, TheLadderTakesOneStepADayKeepsItsPlaceOverMissedDaysAndEndsAtTheSeventh) {
  Awards().UseConfig(LadderOf({1, 2, 3, 4, 5, 6, 7}));
  // In money mode the dialog waits for the redeem guides to end.
  ASSERT_TRUE(AwardPresenter::openMoney());
  game.Frames(2);
  EXPECT_EQ(autoOpens, 0);
  AwardPresenter::links->isFinishAllGuide = [] { return true; };
  game.Frames(2);
  EXPECT_EQ(autoOpens, 1);
  const int tips = Game().TipCnt();
  int signChanges = 0;
  Awards().listener.OnSignChange(this, [&] { ++signChanges; });

  ASSERT_TRUE(Awards().IsSign());
  Awards().Sign();
  Awards().Sign();  // the same day: nothing
  EXPECT_EQ(Game().TipCnt(), tips + 1);
  EXPECT_EQ(Awards().SignDay(), 1);
  EXPECT_EQ(signChanges, 1);
  SetClock(kNextMidnight - 1);
  EXPECT_FALSE(Awards().IsSign());

  struct Day {
    int64_t at;
    int expectedHints;  // paid by that day's step
  };
  // The step after a gap of four days is the next step, not the fifth.
  const Day days[] = {{kNextMidnight, 2},
                      {kNextMidnight + 5 * kDay, 3},
                      {kNextMidnight + 6 * kDay + 10, 4},
                      {kNextMidnight + 7 * kDay, 5},
                      {kNextMidnight + 8 * kDay, 6},
                      {kNextMidnight + 9 * kDay, 7}};
  int expected = Game().TipCnt();
  for (const Day& d : days) {
    SetClock(d.at);
    ASSERT_TRUE(Awards().IsSign()) << d.at;
    Awards().Sign();
    expected += d.expectedHints;
    EXPECT_EQ(Game().TipCnt(), expected) << d.at;
  }
  EXPECT_EQ(Awards().SignDay(), 7);
  SetClock(kNextMidnight + 10 * kDay);
  EXPECT_TRUE(Awards().data().isNewSign);
  EXPECT_FALSE(Awards().IsSign());
  Awards().Sign();
  EXPECT_EQ(Game().TipCnt(), expected);
  game.Frames(3);
  EXPECT_EQ(autoOpens, 1);  // once per run, and never with the ladder done
  Awards().listener.Remove(this);
}

// Fewer than seven rows: a day without a row pays nothing, cannot be taken and does not make
// the dialog open by itself at every start.
TEST(AwardLadder, AShortLadderEndsAtItsLastRowAndOpensNothingAfterIt) {
  bt_test::ScratchDir dir;
  {
    Orvane::Session first;
    RoadStage game(dir.path());
    game.OpenMain();
    Awards().UseConfig(LadderOf({4, 5}));
    for (int day = 0; day < 3; ++day) {
      SetClock(kStart + day * kDay);
      Awards().Sign();
    }
    EXPECT_EQ(Awards().SignDay(), 2);
    EXPECT_FALSE(Awards().SignReward(2).has_value());
    EXPECT_EQ(Awards().SignReward(1), 5);
    game.Frames(2);
  }
  {
    Orvane::Session second;
    RoadStage game(dir.path());
    int autoOpens = 0;
    AwardPresenter::links->openSignDialogDelay = [&] { ++autoOpens; };
    game.OpenMain();
    Awards().UseConfig(LadderOf({4, 5}));
    SetClock(kStart + 5 * kDay);
    const int tips = Game().TipCnt();
    EXPECT_TRUE(Awards().data().isNewSign);
    EXPECT_FALSE(Awards().IsSign());
    Awards().Sign();
    game.Frames(3);
    EXPECT_EQ(Game().TipCnt(), tips);
    EXPECT_EQ(autoOpens, 0);
  }
}

// Every task type follows its own counter; a claim pays once (the video claim its factor
// times), marks the task until the new day and clears the red dot.
TEST_F(AwardTest, EachTaskCountsItsCounterAndPaysOnceAPlainOrDoubledClaim) {
  // The shipped tasks: 0 levels (10, gold 3000), 1 videos (3, diamonds 50), 2 hints used
  // (2, gold 3000), 3 minutes online (10, skin; skin chips are off, so gold taskGold).
  XRedeemSkinSeams::GetSkinRewardGroup = std::function<ui::Object*(int)>();  // no skin-chip widgets
  int taskChanges = 0;
  Awards().listener.OnTaskChange(this, [&] { ++taskChanges; });
  EXPECT_FALSE(Awards().HaveLevelCompleted());

  struct Case {
    int index;
    TaskType type;
    void (*reach)(int);  // sets the counter
    int reachValue;
    int expectedProgress;
    TaskRewardType paidAs;
    RewardItemType kind;
    bool video;
  };
  const Case cases[] = {
      {0, TaskType::Level, [](int v) { Game().SetDailyPassLevelCnt(v); }, 10, 10, TaskRewardType::Gold,
       RewardItemType::Gold, false},
      {1, TaskType::VideoCount, [](int v) { Game().SetWatchVideoCnt(v); }, 3, 3, TaskRewardType::Diamond,
       RewardItemType::Diamond, true},
      {2, TaskType::TipsCount, [](int v) { Game().SetUseTipCnt(v); }, 2, 2, TaskRewardType::Gold, RewardItemType::Gold,
       true},
      // 599 seconds are 9 whole minutes, 600 are 10
      {3, TaskType::OnlineTime, [](int v) { Game().SetOnlineTime(v); }, 600, 10, TaskRewardType::Gold,
       RewardItemType::Gold, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Award::TaskTypeName(c.type));
    auto list = Awards().GetTaskList();
    ASSERT_EQ(list.size(), 4u);
    DailyTaskEntry before = *EntryOf(list, c.index);
    EXPECT_EQ(before.taskType, c.type);
    c.reach(c.reachValue - 1);
    DailyTaskEntry entry = *EntryOf(Awards().GetTaskList(), c.index);
    const int changes = taskChanges;
    c.reach(c.reachValue);
    EXPECT_GT(taskChanges, changes);         // the counter's setter tells the tasks
    Awards().ClaimTask(&entry, c.video, 0);  // below its target: nothing
    EXPECT_FALSE(Awards().IsTaskClaimed(c.index));

    entry = *EntryOf(Awards().GetTaskList(), c.index);
    EXPECT_EQ(entry.curCollect, c.expectedProgress);
    EXPECT_EQ(entry.curCollectStr, std::to_string(c.expectedProgress));
    EXPECT_TRUE(Awards().HaveLevelCompleted());
    Awards().UpdateTaskList_Reward(entry);
    EXPECT_EQ(entry.rewardType, c.paidAs);
    const double shown = entry.rewardVal;
    const double factor = c.video ? entry.doubleFactor : 1.0;
    const double paid = c.kind == RewardItemType::Gold ? Reward::RewardPresenter::ToGoldUnit(shown * factor)
                                                       : Wallet().ToDiamondUnit(shown * factor);
    EXPECT_GT(paid, 0);
    const std::int64_t atoms = Wallet().GetAtomCount(c.kind);
    Awards().ClaimTask(&entry, c.video, 0);
    EXPECT_EQ(Wallet().GetAtomCount(c.kind) - atoms, Reward::RewardPresenter::ToAtomUnit(paid));
    EXPECT_TRUE(entry.isClaim);
    EXPECT_TRUE(Awards().IsTaskClaimed(c.index));
    EXPECT_FALSE(Awards().HaveLevelCompleted());
    Awards().ClaimTask(&entry, c.video, 0);  // claimed: nothing more
    DailyTaskEntry fresh = *EntryOf(Awards().GetTaskList(), c.index);
    Awards().ClaimTask(&fresh, c.video, 0);
    EXPECT_EQ(Wallet().GetAtomCount(c.kind) - atoms, Reward::RewardPresenter::ToAtomUnit(paid));
  }
  // The shown gold of a doubled claim doubles exactly.
  DailyTaskEntry tips = *EntryOf(Awards().GetTaskList(), 2);
  EXPECT_DOUBLE_EQ(tips.doubleFactor, 2);

  SetClock(kNextMidnight);  // the new day: every task claimable again, counters at 0
  for (int i = 0; i < Award::kTaskSlots; ++i) EXPECT_FALSE(Awards().IsTaskClaimed(i)) << i;
  EXPECT_FALSE(Awards().HaveLevelCompleted());
  Awards().listener.Remove(this);
}

// A row whose index has no claimed slot is skipped with a log line; a claim of such an entry
// is refused rather than writing past the slots.
TEST_F(AwardTest, ATaskRowWithAnIndexOutsideTheSlotsIsSkipped) {
  AwardConfig config;
  config.taskGold = 10;
  config.taskList = {{4, 1, 1, 1, 100, 2}, {-1, 1, 1, 1, 100, 2}, {2, 1, 1, 1, 100, 2}, {0, 3, 1, 1, 100, 2}};
  Awards().UseConfig(config);
  engine::LogCapture capture;
  auto list = Awards().GetTaskList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].index, 0);  // sorted by index
  EXPECT_EQ(list[1].index, 2);
  int skipped = 0;
  for (const auto& e : capture.Entries()) skipped += e.text.find("is skipped") != std::string::npos;
  EXPECT_EQ(skipped, 2);

  Game().SetDailyPassLevelCnt(5);
  DailyTaskEntry outside = list[1];
  outside.index = 9;
  outside.curCollect = 5;
  const auto gold = Wallet().GetAtomCount(RewardItemType::Gold);
  Awards().ClaimTask(&outside, false, 0);
  EXPECT_EQ(Wallet().GetAtomCount(RewardItemType::Gold), gold);
  EXPECT_EQ(Awards().data().isTaskClaim.size(), 4u);
}

struct Pending {
  int index;
  bool video;
  bool expectPaid;
};

// A claim started in one run and cut off before its payout (the run ends) is paid at the next
// start, once, without effect; a skin claim is dropped and stays claimable. A claim paid in a
// frame is not pending at the next start.
TEST(AwardPendingClaim, APendingClaimIsFinishedOnceAtTheNextStart) {
  const Pending cases[] = {{0, true, true}, {1, false, true}, {3, true, false}};
  for (const Pending& c : cases) {
    SCOPED_TRACE(c.index);
    bt_test::ScratchDir dir;
    DailyTaskEntry shown;
    std::int64_t goldBefore = 0;
    std::int64_t diamondBefore = 0;
    {
      Orvane::Session first;
      RoadStage game(dir.path());
      if (c.index == 3) AwardPresenter::links->isSkinChipOff = [] { return false; };
      game.OpenMain();
      Game().SetDailyPassLevelCnt(10);
      Game().SetWatchVideoCnt(3);
      Game().SetOnlineTime(600);
      goldBefore = Wallet().GetAtomCount(RewardItemType::Gold);
      diamondBefore = Wallet().GetAtomCount(RewardItemType::Diamond);
      shown = *EntryOf(Awards().GetTaskList(), c.index);
      Awards().UpdateTaskList_Reward(shown);
      Awards().WaitClaimTask(shown, c.video);
      game.Frames(1);  // committed; the run ends before the payout
    }
    for (int run = 0; run < 2; ++run) {
      Orvane::Session next;
      RoadStage game(dir.path());
      engine::LogCapture quiet;
      game.OpenMain();  // the main scene's start finishes the pending claim
      EXPECT_FALSE(Awards().data().waitClaimDailyTask.has_value());
      EXPECT_EQ(Awards().IsTaskClaimed(c.index), c.expectPaid);
      const double factor = c.video ? shown.doubleFactor : 1.0;
      std::int64_t goldGain = 0;
      std::int64_t diamondGain = 0;
      if (c.expectPaid && shown.rewardType == TaskRewardType::Gold) {
        goldGain = Reward::RewardPresenter::ToAtomUnit(Reward::RewardPresenter::ToGoldUnit(shown.rewardVal * factor));
      }
      if (c.expectPaid && shown.rewardType == TaskRewardType::Diamond) {
        diamondGain = Reward::RewardPresenter::ToAtomUnit(Wallet().ToDiamondUnit(shown.rewardVal * factor));
      }
      EXPECT_EQ(Wallet().GetAtomCount(RewardItemType::Gold) - goldBefore, goldGain) << run;
      EXPECT_EQ(Wallet().GetAtomCount(RewardItemType::Diamond) - diamondBefore, diamondGain) << run;
      game.Frames(1);
    }
  }
}

TEST(AwardPendingClaim, AClaimPaidInAFrameLeavesNothingPendingForTheNextStart) {
  bt_test::ScratchDir dir;
  std::int64_t goldAfter = 0;
  {
    Orvane::Session first;
    RoadStage game(dir.path());
    game.OpenMain();
    Game().SetDailyPassLevelCnt(10);
    DailyTaskEntry e = *EntryOf(Awards().GetTaskList(), 0);
    Awards().UpdateTaskList_Reward(e);
    Awards().WaitClaimTask(e, true);
    game.Frames(1);
    Awards().ClaimTask(&e, true, 1);
    game.Frames(1);  // one commit holds the payout and the cleared claim
    goldAfter = Wallet().GetAtomCount(RewardItemType::Gold);
  }
  Orvane::Session second;
  RoadStage game(dir.path());
  game.OpenMain();
  EXPECT_EQ(Wallet().GetAtomCount(RewardItemType::Gold), goldAfter);
  EXPECT_TRUE(Awards().IsTaskClaimed(0));
  EXPECT_FALSE(Awards().data().waitClaimDailyTask.has_value());
}

}  // namespace
