// The economy's test panels: each panel's rows in order (none outside test mode), and what
// the rows do to sign-in, daily tasks, badges and the wallet, played through taps.
#include "economy/EconomyTestDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/AwardPresenter.h"
#include "economy/BadgeDialogs.h"
#include "economy/BadgePresenter.h"
#include "economy/RewardPresenter.h"
#include "framework/SDataManager.h"
#include "framework/SDialogManager.h"
#include "framework/Util.h"
#include "game/CoreDataPresenter.h"
#include "game/GamePresenter.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemRewardUtil.h"
#include "redeem/XRedeemTestModeDialog.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/List.h"
#include "ui/Widgets.h"

namespace {

using testsupport::RoadStage;
using Row = GameCoreConfig::BadgeInfo;

Orvane::SDialogManager& Dialogs() { return Orvane::SDialogManager::instance(); }
BadgePresenter& Badges() { return BadgePresenter::Instance(); }

// Panel rows are buttons or labels. Another kind of row, or null, gives an empty title, which then
// shows up as a mismatch in the comparison.
std::string TitleOf(const ui::Object* row) {
  if (auto* b = dynamic_cast<const ui::Button*>(row)) return b->title();
  if (auto* l = dynamic_cast<const ui::Label*>(row)) return l->title();
  return "";
}

// Starts each test on the main screen with test mode on, and offers the helpers that open a panel,
// read its titles and tap a row by its title.
struct EconomyPanels : ::testing::Test {
  EconomyPanels() {
    game.OpenMain();
    game.Run(0.5f);
  }
  // Takes a callable because each panel class has its own static Open. The result may be null, so
  // callers check it before tapping.
  TestPanel* Open(const std::function<TestPanel*()>& open) {
    TestPanel* panel = open();
    game.Run(0.7f);  // its show animation takes touches
    return panel;
  }
  // A missing panel or list gives no titles instead of a crash; the check outside test mode relies
  // on this.
  std::vector<std::string> Titles(TestPanel* panel) const {
    std::vector<std::string> out;
    ui::List* list = panel != nullptr ? panel->listView() : nullptr;
    for (int i = 0; list != nullptr && i < list->numChildren(); ++i) out.push_back(TitleOf(list->GetChildAt(i)));
    return out;
  }
  // Taps the row with that title, scrolled into view.
  void Tap(TestPanel* panel, const std::string& title) {
    ui::List* list = panel->listView();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->numChildren(); ++i) {
      if (TitleOf(list->GetChildAt(i)) != title) continue;
      // The tap goes to the row's place on the screen, so a row further down must be scrolled in
      // and given a frame to settle before its centre is used.
      list->ScrollToView(i);
      game.Frames(1);
      testsupport::TapCentre(game.input(), list->GetChildAt(i));
      game.Frames(1);
      // Some rows close their panel, so the list is not touched again after the tap.
      return;
    }
    // A fatal failure here leaves only this helper; the calling test carries on with its next
    // statement.
    FAIL() << "no row " << title;
  }

  // Declared before the stage because members are built in order: test mode is already on when the
  // stage is made, and it outlasts the stage on the way down.
  testsupport::TestModeOn testMode;
  RoadStage game;
};

TEST_F(EconomyPanels, EachPanelListsItsRowsInOrder) {
  // The expected rows of the badge panel: five fixed ones, then for diamonds and after them for
  // gold a balance line, one add row for each of kAmounts and a clear row. Building them from
  // kAmounts keeps the test in step with the amounts offered.
  std::vector<std::string> badgeRows = {"登录天数", "重置徽章与数据", "解锁所有徽章", "增加在线天数",
                                        "增加在线时长30s"};
  for (bool gold : {false, true}) {
    badgeRows.push_back(gold ? "金币:" : "钻石:");
    for (float amount : XRedeemTestModeDialog::kAmounts) {
      badgeRows.push_back(gold ? "+金币: " + XRedeemRewardUtil::ToGoldString(static_cast<double>(amount))
                               : "+钻石: " + XRedeemTestModeDialog::ShortestText(amount));
    }
    badgeRows.push_back(gold ? "金币清零" : "钻石清零");
  }
  struct Case {
    const char* panel;
    std::function<TestPanel*()> open;
    std::vector<std::string> rows;  // a line that changes is named by its start
  };
  const Case cases[] = {
      {"sign-in", [] { return SignTestDialog::Open(); }, {EconomyTest::kGameLine, "清除签到数据", "重置签到"}},
      {"daily tasks", [] { return DailyTaskTestDialog::Open(); }, {EconomyTest::kGameLine, "清除每日任务数据"}},
      {"badges", [] { return Dialog_BadgeTest::Open(); }, badgeRows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    TestPanel* panel = Open(c.open);
    ASSERT_NE(panel, nullptr);
    const std::vector<std::string> titles = Titles(panel);
    ASSERT_EQ(titles.size(), c.rows.size());
    // rfind from position 0 is a prefix test, needed because some titles carry live values after
    // their fixed start: "登录天数" is shown as "登录天数1//钻石" and so on.
    for (size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(titles[i].rfind(c.rows[i], 0), 0u) << titles[i];
    Dialogs().CloseAllDialog();
    game.Run(0.5f);
  }
  // Outside test mode a panel builds nothing.
  Orvane::Util::IsTestMode = false;
  EXPECT_TRUE(Titles(Open([] { return Dialog_BadgeTest::Open(); })).empty());
}

// Each case puts the record into a used state, opens the panel, taps one row and checks both the
// record and the change event.
TEST_F(EconomyPanels, SignInAndTaskRowsResetTheirRecordsAndClose) {
  Award::AwardPresenter& award = Award::AwardPresenter::Instance();
  auto& data = Orvane::SDataManager::GetOption<Award::AwardData>().data;
  int signChanges = 0, taskChanges = 0;
  award.listener.OnSignChange(this, [&signChanges] { ++signChanges; });
  award.listener.OnTaskChange(this, [&taskChanges] { ++taskChanges; });
  struct Case {
    const char* row;
    std::function<TestPanel*()> open;
    std::function<void()> before;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"重置签到", [] { return SignTestDialog::Open(); },
       [&data] {
         // Three steps taken and today's already used, so the reset has to reopen the day without
         // losing the count.
         data.signDay = 3;
         data.isNewSign = false;
       },
       [&] {
         EXPECT_EQ(award.SignDay(), 3);  // today's step can be taken again, the steps stay
         EXPECT_TRUE(data.isNewSign);
         EXPECT_GE(signChanges, 1);
       }},
      {"清除签到数据", [] { return SignTestDialog::Open(); },
       [&data] {
         data.signDay = Award::AwardPresenter::signTotalDay;  // after the seventh day
         data.isNewSign = false;
       },
       [&] {
         EXPECT_EQ(award.SignDay(), 0);  // day 1 is offered again
         EXPECT_TRUE(data.isNewSign);
         EXPECT_GE(signChanges, 1);
       }},
      {"清除每日任务数据", [] { return DailyTaskTestDialog::Open(); },
       [&data] {
         // A mix of claimed and unclaimed tasks, so that clearing has to change some entries and
         // leave another as it was.
         data.isTaskClaim = {true, true, false, true};
       },
       [&] {
         EXPECT_EQ(data.isTaskClaim, std::vector<bool>(4, false));
         EXPECT_FALSE(data.waitClaimDailyTask.has_value());
         EXPECT_GE(taskChanges, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    c.before();
    TestPanel* panel = Open(c.open);
    ASSERT_NE(panel, nullptr);
    // Zeroed after the panel has opened, so that only events raised from the tap onwards are
    // counted.
    signChanges = taskChanges = 0;
    Tap(panel, c.row);
    game.Run(0.5f);
    c.check();
    EXPECT_EQ(Dialogs().dialogCount(), 0u) << "the row closes its panel";
  }
}

// Rows: index, unlockDay, type, target.
const std::vector<Row> kBadgeRows = {
    {1, 0, 1, 3},    // Level: 3 levels passed
    {2, 0, 2, 5},    // Diamond: 5 held
    {3, 0, 3, 100},  // Gold: 100 held
    {4, 0, 4, 1},    // Time: 1 minute
    {5, 2, 3, 10},   // Gold: 10 held, from the second play day
    {6, 1, 1, 0},    // Level: nothing to do, from the first play day
};

// Plays the badge panel as one long sequence on a single open panel. Each step starts from the
// state the step before it left, so the order of the taps matters.
TEST_F(EconomyPanels, BadgeRowsResetTheCollectionAndAddOnlineTime) {
  CoreDataPresenter::Instance().gameCoreConfig->badgeList = kBadgeRows;
  // Replacing the list alone does not reach the badge presenter; the A/B update makes it check
  // again and take up the six rows.
  CoreDataPresenter::Instance().listener.EmitEvent(CoreDataPresenter::EventType::OnAbUpdate);
  ASSERT_TRUE(BadgePresenter::OpenBadge());
  int playDayChanges = 0;
  Badges().listener.OnChangePlayDay(this, [&playDayChanges] { ++playDayChanges; });
  auto states = [] {
    std::vector<BadgeState> out;
    for (const auto& entry : Badges().badgeEntries()) out.push_back(entry->state);
    return out;
  };
  constexpr auto L = BadgeState::Lock, U = BadgeState::UnLock, C = BadgeState::Complete;

  // The badge dialog's test button opens the panel.
  BadgeDialog::OpenDialog();
  game.Run(0.7f);
  testsupport::TapChild(game.input(), Dialogs().GetDialog<BadgeDialog>()->contentPane(), "test");
  game.Run(0.7f);
  TestPanel* panel = Dialogs().GetDialog<Dialog_BadgeTest>();
  ASSERT_NE(panel, nullptr);

  // From a collection that was complete, over, on day 5 with balances and counters: the
  // states of play day 1 with every measure at 0.
  Tap(panel, "解锁所有徽章");
  // Unlocking everything ignores play day and targets: the fifth badge is complete too, although
  // it belongs to day 2.
  EXPECT_EQ(states(), std::vector<BadgeState>(6, C));
  Badges().SetIsOver(true);
  Badges().SetPlayDay(5);
  Badges().SetTotalOnlineTime(500);
  GamePresenter::Instance().SetTotalPassLevelCnt(9);
  Reward::RewardPresenter::Instance().AddAtom(RewardItemType::Gold, 50 * 10000, 0);
  Reward::RewardPresenter::Instance().AddAtom(RewardItemType::Diamond, 7 * 10000, 0);
  // Forgets whatever the setup above raised, so the count below belongs to the reset row alone.
  playDayChanges = 0;
  Tap(panel, "重置徽章与数据");
  // With every measure at 0 the first four badges are open but unmet, the fifth waits for day 2,
  // and the sixth completes at once because its target is 0.
  EXPECT_EQ(states(), (std::vector<BadgeState>{U, U, U, U, L, C}));
  EXPECT_FALSE(Badges().IsOver());
  EXPECT_EQ(Badges().PlayDay(), 1);
  EXPECT_LE(Badges().TotalOnlineTime(), 1);  // the scene's second may tick in the tap's frames
  EXPECT_EQ(GamePresenter::Instance().TotalPassLevelCnt(), 0);
  EXPECT_EQ(XRedeemRewardUtil::goldAtom(), 0);
  EXPECT_EQ(XRedeemRewardUtil::diamondAtom(), 0);
  EXPECT_EQ(playDayChanges, 1);
  // The panel stays open, so its first line must have been rewritten in place from the old values.
  EXPECT_EQ(Titles(panel)[0].rfind("登录天数1//钻石", 0), 0u) << Titles(panel)[0];

  // Thirty seconds twice: one minute, and the time badge is complete.
  const int online = Badges().TotalOnlineTime();
  Tap(panel, "增加在线时长30s");
  EXPECT_EQ(states()[3], U);
  Tap(panel, "增加在线时长30s");
  EXPECT_GE(Badges().TotalOnlineTime(), online + 60);
  EXPECT_EQ(states()[3], C);

  // A new play day unlocks the day-2 badge.
  Tap(panel, "增加在线天数");
  EXPECT_EQ(Badges().PlayDay(), 2);
  // Unlocked but not complete: the badge wants 10 gold and the reset left none.
  EXPECT_EQ(states()[4], U);
  EXPECT_TRUE(Dialog_BadgeTest::isShowing()) << "no badge row closes the panel";
}

TEST_F(EconomyPanels, ClearingAnEmptyBalanceLeavesTheWalletAndStillTellsTheScreens) {
  int updates = 0;
  XRedeemPresenter::Instance().listener.Add(this, XRedeemPresenter::EventType::OnUpdateRewardUi,
                                            [&updates] { ++updates; });
  TestPanel* panel = Open([] { return Dialog_BadgeTest::Open(); });
  // The precondition of the whole test: the first clear must meet a balance that is already 0.
  ASSERT_EQ(XRedeemRewardUtil::diamondAtom(), 0);
  Tap(panel, "钻石清零");
  EXPECT_EQ(XRedeemRewardUtil::diamondAtom(), 0);
  // Screens are told even though no diamond was removed, so listeners must cope with an update
  // that changes nothing.
  EXPECT_EQ(updates, 1);
  Tap(panel, "+钻石: 10");
  EXPECT_EQ(XRedeemRewardUtil::diamondAtom(), 10 * 10000);
  Tap(panel, "钻石清零");
  EXPECT_EQ(XRedeemRewardUtil::diamondAtom(), 0);
  // One update for each of the three taps: the empty clear, the 10 diamonds added and the clear
  // that takes them away.
  EXPECT_EQ(updates, 3);
}

}  // namespace
