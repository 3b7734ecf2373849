// The newbie tasks: three days of play with the automatic claim at the first start after a
// new day, the prize claim into the queue, the rows' claim, and the faults of a changed or
// badly authored configuration and of a missing main game.
#include "economy/NewbieTaskPresenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "economy/NewbieTaskDialog.h"
#include "economy/Welfare.h"
#include "engine/Log.h"
#include "framework/SAssetsManager.h"
#include "framework/SDataManager.h"
#include "framework/SDialogManager.h"
#include "framework/Session.h"
#include "game/BottomView.h"
#include "game/CoreDataPresenter.h"
#include "game/GamePresenter.h"
#include "game/MainScene.h"
#include "game/QueueDialog.h"
#include "redeem/XRedeemPresenter.h"
#include "sdk/DefaultProxy.h"
#include "sdk/SdkAb.h"
#include "support/RoadStage.h"
#include "support/ScratchDir.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Widgets.h"

namespace {

using testsupport::RoadStage;

// Money mode and the newbie switch of the running game, each on or off, as an A/B update
// brings them (the shipped A/B test data has both on).
void SetSwitches(bool money, bool newbie) {
  nlohmann::ordered_json ab = sdk::bridge::proxy::DefaultProxy::GetTestJson();
  for (const char* key : {"lucky_gold_switch", "game_gold_switch", "value_state", "wz_state"}) ab[key] = 0;
  if (money) ab["game_gold_switch"] = 1;
  sdk::bridge::proxy::DefaultProxy::SetTestJson(ab);
  sdk::SdkAb::UpdateAllowGameFun();
  CoreDataPresenter::Instance().gameAbData->function_switch = newbie ? "1,2,3" : "2,3";
  CoreDataPresenter::Instance().listener.EmitEvent(CoreDataPresenter::EventType::OnAbUpdate);
}

NewbieTaskPresenter& Newbie() { return NewbieTaskPresenter::Instance(); }
Orvane::SDialogManager& Dialogs() { return Orvane::SDialogManager::instance(); }

void CompleteLevels(int n) {
  for (int i = 0; i < n; ++i) GamePresenter::Instance().listener.EmitEvent(GamePresenter::EventType::CompleteLevel);
}
void UseHints(int n) {
  for (int i = 0; i < n; ++i) GamePresenter::Instance().SetUseTipCnt(GamePresenter::Instance().UseTipCnt() + 1);
}
NTaskState State(int index) {
  const NTaskEntry* e = Newbie().Entry(index);
  return e != nullptr ? e->state : static_cast<NTaskState>(-1);
}
std::string Page(const ui::Component* com, const char* controller) {
  const ui::Controller* c = com != nullptr ? com->GetController(controller) : nullptr;
  const std::string* page = c != nullptr ? c->selectedPage() : nullptr;
  return page != nullptr ? *page : std::string("<none>");
}
void ChooseGame(RedeemGameType game, const std::string& account) {
  XRedeemPresenter& redeem = XRedeemPresenter::Instance();
  ASSERT_EQ(redeem.SetFirstSelectGame(game), ResultCode::Ok);
  redeem.SetUserName(game, account);
}

// One run of the game on `dir` in a session of its own: the main scene opened, a second
// played, then `then`, then a frame so that what it changed is stored.
void StartGame(const std::filesystem::path& dir, const std::function<void(RoadStage&)>& then) {
  Orvane::Session session;
  RoadStage game(dir);
  game.OpenMain();
  game.Run(1.f);
  then(game);
  game.Frames(2);
}

TEST(NewbieTasks, ThreeDaysOfTasksWithTheAutomaticClaimAtTheNextStart) {
  bt_test::ScratchDir dir;
  // Day 1 (the clock's first new day): only the day-1 tasks count.
  StartGame(dir.path(), [](RoadStage& game) {
    ASSERT_TRUE(Newbie().launched());
    EXPECT_EQ(Newbie().DayIndex(), 1);
    EXPECT_EQ(Newbie().taskEntries().size(), 6u);
    CompleteLevels(5);
    UseHints(1);
    EXPECT_EQ(State(1), NTaskState::Claim);
    EXPECT_EQ(State(2), NTaskState::Claim);
    EXPECT_EQ(State(3), NTaskState::Lock);  // the day-2 level task ignores the levels
    EXPECT_EQ(Newbie().data().taskDic.at("3").cur, 0);
    CompleteLevels(2);  // a completed task counts no further
    EXPECT_EQ(Newbie().data().taskDic.at("1").cur, 5);

    // Two tasks done before the next level: the dialog is queued once.
    const size_t waiting = Dialogs().waitListCount();
    Newbie().CheckForceOpenDelay();
    Newbie().CheckForceOpenDelay();
    EXPECT_EQ(Dialogs().waitListCount(), waiting + 1);
    game.Run(1.5f);
    auto* dialog = Dialogs().GetDialog<NewbieTaskDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->shownTab(), 0);
    EXPECT_EQ(dialog->list()->numChildren(), 2);
    EXPECT_EQ(Page(dialog->contentPane(), "State"), "Task");

    // The hint task is claimed by hand; the level task is left for the new day.
    EXPECT_TRUE(Newbie().ClaimFromRow(2));
    EXPECT_FALSE(Newbie().ClaimFromRow(2));  // claimed once only
    EXPECT_FALSE(Newbie().ClaimFromRow(3));  // locked: nothing
    EXPECT_EQ(Newbie().ProgressValue(), 10);
    dialog->Close();
    game.Run(0.5f);
    Newbie().OnNewDay();  // day 2 comes while the game runs
    EXPECT_EQ(State(3), NTaskState::UnLock);
    EXPECT_EQ(State(1), NTaskState::Claim);
  });
  // Day 2, next start: the day-1 level task is claimed by itself.
  StartGame(dir.path(), [](RoadStage&) {
    EXPECT_EQ(Newbie().DayIndex(), 2);
    EXPECT_EQ(State(1), NTaskState::Over);
    EXPECT_EQ(Newbie().ProgressValue(), 20);
    EXPECT_FALSE(Newbie().IsNewDay());
    CompleteLevels(15);
    UseHints(2);
    EXPECT_EQ(State(3), NTaskState::Claim);
    EXPECT_EQ(State(4), NTaskState::Claim);
    EXPECT_EQ(State(5), NTaskState::Lock);
    Newbie().OnNewDay();
  });
  // Day 3: both day-2 tasks claimed at the start, then the last two by hand reach 100.
  StartGame(dir.path(), [](RoadStage& game) {
    EXPECT_EQ(Newbie().DayIndex(), 3);
    EXPECT_EQ(Newbie().ProgressValue(), 50);
    CompleteLevels(30);
    UseHints(3);
    EXPECT_TRUE(Newbie().ClaimFromRow(5));
    EXPECT_TRUE(Newbie().ClaimFromRow(6));
    EXPECT_EQ(Newbie().ProgressValue(), 100);
    EXPECT_TRUE(Newbie().ProgressFull());

    // No account name: the binding prompt, no queue place, the newbie dialog closed.
    ChooseGame(RedeemGameType::FF, "");
    NewbieTaskDialog::OpenDialog();
    game.Frames(2);
    auto* dialog = Dialogs().GetDialog<NewbieTaskDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->shownTab(), 2);
    EXPECT_EQ(Page(dialog->contentPane(), "State"), "Claim");
    dialog->OnClaimPrize();
    EXPECT_TRUE(BindingDialog::isShowing());
    EXPECT_FALSE(Newbie().IsClaim());
    EXPECT_EQ(Newbie().QueueIndex(), -1);
    Dialogs().CloseAllDialog();
    game.Run(1.f);

    // With an account name the claim gives a place and pays nothing.
    ChooseGame(RedeemGameType::FF, "player1");
    NewbieTaskDialog::OpenDialog();
    game.Frames(2);
    Dialogs().GetDialog<NewbieTaskDialog>()->OnClaimPrize();
    EXPECT_TRUE(Newbie().IsClaim());
    EXPECT_GE(Newbie().QueueIndex(), 9000);
    EXPECT_LE(Newbie().QueueIndex(), 9499);
    auto* queue = Dialogs().GetDialog<QueueDialog>();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->queueIndex, Newbie().QueueIndex());
  });
}

TEST(NewbieTasks, TheQueuePlaceFallsEachDayToTheFloor) {
  RoadStage game;
  game.OpenMain();
  Newbie().OnNewDay();  // not queued: stays -1
  EXPECT_EQ(Newbie().QueueIndex(), -1);
  Newbie().InitQueueIndex();
  int place = Newbie().QueueIndex();
  EXPECT_GE(place, 9000);
  EXPECT_LE(place, 9499);
  Newbie().InitQueueIndex();  // a place is given once
  EXPECT_EQ(Newbie().QueueIndex(), place);
  for (int day = 0; day < 30; ++day) {
    Newbie().OnNewDay();
    const int next = Newbie().QueueIndex();
    if (place > 98 + 599) {
      EXPECT_GE(place - next, 400);
      EXPECT_LE(place - next, 599);
    }
    EXPECT_GE(next, 98);
    place = next;
  }
  EXPECT_EQ(place, 98);
  Newbie().SetQueueIndex(97);
  EXPECT_EQ(Newbie().QueueIndex(), 98);
}

TEST(NewbieTasks, HiddenWhileMoneyModeOrItsSwitchIsOff) {
  struct Case {
    bool money, newbie, open;
  };
  for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    SCOPED_TRACE(std::to_string(c.money) + std::to_string(c.newbie));
    Orvane::Session session;
    RoadStage game;
    game.OpenMain();
    game.Run(1.5f);  // the clock's first new day: day 1
    SetSwitches(c.money, c.newbie);
    EXPECT_EQ(NewbieTaskPresenter::OpenNewbie(), c.open);
    BottomView* bar = MainScene::Instance->GetBottomView();
    ASSERT_NE(bar, nullptr);
    bool listed = false;
    for (int i = 0; i < bar->list->numChildren(); ++i) {
      listed = listed || bar->list->GetChildAt(i) == bar->Button(ButtonType::Newbie);
    }
    EXPECT_EQ(listed, c.open);
    // Off, the counters count nothing.
    CompleteLevels(5);
    EXPECT_EQ(State(1), c.open ? NTaskState::Claim : NTaskState::UnLock);
  }
}

// The game opened and the configuration in use changed by `edit`; the stored tasks are those
// `tasks` gives (none: made anew from the configuration).
void OpenEdited(RoadStage& game, const std::function<void(GameCoreConfig&)>& edit,
                const std::map<std::string, NewbieData::NewbieTask>& tasks = {}) {
  game.OpenMain();
  game.Run(0.5f);
  edit(*CoreDataPresenter::Instance().gameCoreConfig);
  Orvane::SDataManager::GetOption<NewbieData>().data.taskDic = tasks;
}

TEST(NewbieTasksFaults, AStoredTaskWithoutItsRowStaysStoredOutOfTheViewsAndIsLogged) {
  RoadStage game;
  // Tasks 1 and 2 of the shipped rows, and task 99 of an older configuration, completed and
  // never claimed.
  std::map<std::string, NewbieData::NewbieTask> tasks;
  tasks["1"].index = 1;
  tasks["2"].index = 2;
  tasks["99"] = {99, 4, NTaskState::Claim, false};
  OpenEdited(
      game, [](GameCoreConfig&) {}, tasks);
  NewbieTaskPresenter p;  // the next start, on the stored tasks above
  engine::LogCapture log;
  p.OnInit();
  p.Launcher();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "stored task 99 has no row"));
  EXPECT_EQ(p.Entry(99), nullptr);
  EXPECT_EQ(p.taskEntries().size(), 2u);
  const size_t waiting = Dialogs().waitListCount();
  p.CheckForceOpenDelay();  // nothing shown for it
  EXPECT_EQ(Dialogs().waitListCount(), waiting);
  EXPECT_FALSE(p.ClaimFromRow(99));
  p.OnNewDay();
  p.CheckAllTask();
  const auto& task = p.data().taskDic.at("99");
  EXPECT_EQ(task.state, NTaskState::Claim);
  EXPECT_EQ(task.cur, 4);
  EXPECT_FALSE(task.forceOpen);
  EXPECT_EQ(p.ProgressValue(), 0);
  EXPECT_EQ(p.data().taskDic.size(), 3u);
}

TEST(NewbieTasksFaults, SharesAbove100ShowTheClaimWithTheBarAtMost100) {
  RoadStage game;
  OpenEdited(game, [](GameCoreConfig& config) {
    config.newbieTasks = {{1, 1, 1, 1, 60}, {2, 1, 2, 0, 50}};  // 110 in all; task 2 has nothing to do
  });
  NewbieTaskPresenter p;  // the next start, on this configuration
  engine::LogCapture log;
  p.OnInit();
  p.Launcher();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "shares sum to 110"));
  p.SetDayIndex(1);
  p.CheckUnLock();
  // A row still counting claims nothing; one with its target reached claims in UnLock.
  EXPECT_FALSE(p.ClaimFromRow(1));
  ASSERT_NE(p.Entry(2), nullptr);
  EXPECT_EQ(p.Entry(2)->state, NTaskState::UnLock);
  EXPECT_TRUE(p.ClaimFromRow(2));
  p.CheckCompleteLevel();
  EXPECT_TRUE(p.ClaimFromRow(1));
  EXPECT_EQ(p.ProgressValue(), 110);  // stored as it is
  NewbieTaskDialog::OpenDialog();
  game.Frames(2);
  auto* dialog = Dialogs().GetDialog<NewbieTaskDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Page(dialog->contentPane(), "State"), "Claim");
  auto* bar = dialog->contentPane()->GetChild<ui::ProgressBar>("progress");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->value(), 100);
}

TEST(NewbieTasksFaults, AClaimBelow100ShakesTheBarAndChangesNothing) {
  RoadStage game;
  game.OpenMain();
  game.Run(0.5f);
  ChooseGame(RedeemGameType::FF, "player1");
  NewbieTaskDialog::OpenDialog();
  game.Run(1.f);
  auto* dialog = Dialogs().GetDialog<NewbieTaskDialog>();
  ASSERT_NE(dialog, nullptr);
  auto* bar = dialog->contentPane()->GetChild("progress");
  const float x = bar->x();
  dialog->OnClaimPrize();
  game.Frames(3);
  EXPECT_NE(bar->x(), x);
  dialog->OnClaimPrize();  // during the shake: nothing more
  game.Run(1.f);
  EXPECT_EQ(bar->x(), x);
  EXPECT_TRUE(NewbieTaskDialog::isShowing());
  EXPECT_FALSE(Newbie().IsClaim());
  EXPECT_EQ(Newbie().QueueIndex(), -1);
}

TEST(NewbieTasksFaults, ThePrizeLineNeedsAMainGameAndItsScale) {
  RoadStage game;
  game.OpenMain();
  game.Run(0.5f);
  // No main game chosen: no amount, the dialog works.
  EXPECT_FALSE(Welfare::PrizeAmount(100).has_value());
  NewbieTaskDialog::OpenDialog();
  game.Frames(2);
  auto* dialog = Dialogs().GetDialog<NewbieTaskDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->contentPane()->GetChild("moneyText")->text(), "");
  EXPECT_FALSE(dialog->contentPane()->GetChild("shownOnlyText")->visible());
  dialog->Close();
  game.Run(0.5f);
  // FF is game 2, whose scale is 1.5; the last game (9) has 1.25.
  ChooseGame(RedeemGameType::FF, "a");
  EXPECT_EQ(Welfare::PrizeText(100), "+150");
  NewbieTaskDialog::OpenDialog();
  game.Frames(2);
  dialog = Dialogs().GetDialog<NewbieTaskDialog>();
  EXPECT_EQ(dialog->contentPane()->GetChild("moneyText")->text(), "+150");
  EXPECT_TRUE(dialog->contentPane()->GetChild("shownOnlyText")->visible());
  dialog->Close();
  game.Run(0.5f);
  // `scales` too short for the main game: no amount.
  auto text = SAssetsManager::instance().LoadJsonMetaAsset("game_core_config");
  auto whole = nlohmann::ordered_json::parse(*text);
  whole["redeems"]["scales"] = nlohmann::ordered_json::array({1.0});
  XRedeemAbUtil::instance().ReadFrom(whole.dump());
  EXPECT_FALSE(Welfare::PrizeAmount(100).has_value());
  EXPECT_EQ(Welfare::PrizeText(100), "");
}

TEST(NewbieTasksFaults, BeforeTheFirstNewDayTheDialogShowsDayOneLocked) {
  RoadStage game;
  game.OpenMain();
  game.Run(0.5f);
  Newbie().SetDayIndex(0);
  NewbieTaskDialog::OpenDialog();
  game.Frames(2);
  auto* dialog = Dialogs().GetDialog<NewbieTaskDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->shownTab(), 0);
  EXPECT_TRUE(dialog->contentPane()->GetChild("lockTipText")->visible());
  auto* tab = dialog->contentPane()->GetChild<ui::Component>("tab1");
  EXPECT_EQ(Page(tab, "State"), "Lock");
  EXPECT_EQ(Page(tab, "Trigger"), "Choose");
}
}  // namespace
