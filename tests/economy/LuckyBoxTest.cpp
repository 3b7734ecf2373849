// The lucky box: the offer after enough solved levels, the four states across days with the
// level count taken from the solved-level event, the claim into the queue, the starts that
// queue the dialog, and the prize line without a main game or its scale.
#include "economy/LuckyBoxPresenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "economy/LuckyBoxDialog.h"
#include "economy/NewbieTaskDialog.h"
#include "economy/RewardPresenter.h"
#include "economy/Welfare.h"
#include "framework/SAssetsManager.h"
#include "framework/SDialogManager.h"
#include "framework/Session.h"
#include "game/BottomView.h"
#include "game/CoreDataPresenter.h"
#include "game/GamePresenter.h"
#include "game/MainScene.h"
#include "game/QueueDialog.h"
#include "redeem/RedeemConfig.h"
#include "redeem/XRedeemPresenter.h"
#include "sdk/DefaultProxy.h"
#include "sdk/SdkAb.h"
#include "support/RoadStage.h"
#include "support/ScratchDir.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Text.h"
#include "ui/Widgets.h"

namespace {

using testsupport::RoadStage;

LuckyBoxPresenter& Box() { return LuckyBoxPresenter::Instance(); }
Orvane::SDialogManager& Dialogs() { return Orvane::SDialogManager::instance(); }

// Money mode and the lucky-box switch of the running game, as an A/B update brings them.
void SetSwitches(bool money, bool luckybox) {
  nlohmann::ordered_json ab = sdk::bridge::proxy::DefaultProxy::GetTestJson();
  for (const char* key : {"lucky_gold_switch", "game_gold_switch", "value_state", "wz_state"}) ab[key] = 0;
  if (money) ab["game_gold_switch"] = 1;
  sdk::bridge::proxy::DefaultProxy::SetTestJson(ab);
  sdk::SdkAb::UpdateAllowGameFun();
  CoreDataPresenter::Instance().gameAbData->function_switch = luckybox ? "1,2,3" : "1,3";
  CoreDataPresenter::Instance().listener.EmitEvent(CoreDataPresenter::EventType::OnAbUpdate);
}

// Levels solved as the level runtime reports them: the total, then the solved-level event.
void SolveLevels(int n) {
  GamePresenter& game = GamePresenter::Instance();
  for (int i = 0; i < n; ++i) {
    game.SetTotalPassLevelCnt(game.TotalPassLevelCnt() + 1);
    game.listener.EmitEvent(GamePresenter::EventType::CompleteLevel);
  }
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

// A text of the dialog as drawn, its variables filled.
std::string Shown(LuckyBoxDialog* dialog, const char* name) {
  auto* text = dynamic_cast<ui::TextField*>(dialog->contentPane()->GetChild(name));
  return text != nullptr ? text->displayText() : std::string("<no text>");
}

bool Listed(ButtonType type) {
  BottomView* bar = MainScene::Instance->GetBottomView();
  if (bar == nullptr) return false;
  for (int i = 0; i < bar->list->numChildren(); ++i) {
    if (bar->list->GetChildAt(i) == bar->Button(type)) return true;
  }
  return false;
}

// The dialog once the wait list has opened it (more than a second without a dialog).
LuckyBoxDialog* WaitForDialog(RoadStage& game) {
  game.Run(1.5f);
  return Dialogs().GetDialog<LuckyBoxDialog>();
}

// One run of the game on `dir` in a session of its own, then `then`, then a frame that stores
// what it changed.
void StartGame(const std::filesystem::path& dir, const std::function<void(RoadStage&)>& then) {
  Orvane::Session session;
  RoadStage game(dir);
  game.OpenMain();
  game.Run(0.5f);
  then(game);
  game.Frames(2);
}

TEST(LuckyBox, FourStatesAcrossDays) {
  bt_test::ScratchDir dir;
  const int getLevel = 6, taskCnt = 30;  // the shipped configuration
  StartGame(dir.path(), [&](RoadStage& game) {
    ASSERT_EQ(CoreDataPresenter::GameCoreConfig().luckyboxGetLevel, getLevel);
    ASSERT_EQ(CoreDataPresenter::GameCoreConfig().luckyboxTaskCnt, taskCnt);
    ASSERT_TRUE(Box().launched());
    // Offered after the sixth solved level, and the bottom button shows from that showing on.
    const size_t waiting = Dialogs().waitListCount();
    SolveLevels(getLevel - 1);
    EXPECT_EQ(Dialogs().waitListCount(), waiting);
    EXPECT_FALSE(Listed(ButtonType::Luckybox));
    SolveLevels(2);  // the seventh before the offer's turn queues nothing more
    LuckyBoxDialog* dialog = WaitForDialog(game);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Page(dialog->contentPane(), "State"), "UnReserve");
    EXPECT_TRUE(Box().IsForceOpenDialog());
    EXPECT_TRUE(LuckyBoxPresenter::ShowLuckybox());
    EXPECT_TRUE(Listed(ButtonType::Luckybox));
    dialog->Close();
    game.Run(3.f);
    EXPECT_FALSE(LuckyBoxDialog::isShowing()) << "the offer came twice";
    SolveLevels(3);  // left unreserved: not offered again
    EXPECT_EQ(WaitForDialog(game), nullptr);

    // Reserved: the countdown to local midnight; levels solved now do not count.
    MainScene::Instance->GetBottomView()->OnClick(ButtonType::Luckybox);
    game.Frames(2);
    dialog = Dialogs().GetDialog<LuckyBoxDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->OnReserve();
    EXPECT_EQ(Box().BoxState(), LuckyBoxState::Await);
    EXPECT_EQ(Page(dialog->contentPane(), "State"), "Await");
    EXPECT_NE(Shown(dialog, "timeText").find(LuckyBoxDialog::CountdownText(LuckyBoxDialog::SecondsToNewDay())),
              std::string::npos);
    SolveLevels(4);
    EXPECT_EQ(Box().TaskCnt(), 0);
    // The new day while the dialog is open: the task page.
    Box().OnNewDay();
    EXPECT_EQ(Box().BoxState(), LuckyBoxState::Task);
    EXPECT_EQ(Page(dialog->contentPane(), "State"), "Task");
    dialog->Close();
    game.Run(0.5f);
    SolveLevels(taskCnt - 1);
    EXPECT_EQ(Box().TaskCnt(), taskCnt - 1);
  });
  // The next start in Task: the dialog is queued once, shown, and then not at later starts.
  for (int start = 0; start < 2; ++start) {
    StartGame(dir.path(), [&](RoadStage& game) {
      LuckyBoxDialog* dialog = WaitForDialog(game);
      EXPECT_EQ(dialog != nullptr, start == 0);
      EXPECT_TRUE(Box().IsLauncherOpenDialog());
    });
  }
  StartGame(dir.path(), [&](RoadStage& game) {
    ChooseGame(RedeemGameType::FF, "player1");
    LuckyBoxDialog::OpenDialog();
    game.Frames(2);
    LuckyBoxDialog* dialog = Dialogs().GetDialog<LuckyBoxDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(Shown(dialog, "tipClaim").find("29/30"), std::string::npos) << Shown(dialog, "tipClaim");
    // One level short: the hints shake, nothing else changes.
    ui::Object* tip = dialog->contentPane()->GetChild("tipClaim");
    const float x = tip->x();
    dialog->OnClaim();
    game.Frames(3);
    EXPECT_NE(tip->x(), x);
    game.Run(1.5f);
    EXPECT_EQ(tip->x(), x);
    EXPECT_EQ(Box().BoxState(), LuckyBoxState::Task);
    EXPECT_TRUE(LuckyBoxDialog::isShowing());
    // Enough levels: a place in the queue, nothing paid.
    SolveLevels(1);
    const int64_t gold = Reward::RewardPresenter::Instance().goldAtom();
    dialog->OnClaim();
    EXPECT_EQ(Box().BoxState(), LuckyBoxState::Queue);
    EXPECT_GE(Box().QueueIndex(), 9000);
    EXPECT_LE(Box().QueueIndex(), 9499);
    EXPECT_EQ(Reward::RewardPresenter::Instance().goldAtom(), gold);
    auto* queue = Dialogs().GetDialog<QueueDialog>();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->queueIndex, Box().QueueIndex());
    Dialogs().CloseAllDialog();
    game.Run(1.f);
    // In the queue the button shows the place; each day lowers it to the floor.
    MainScene::Instance->GetBottomView()->OnClick(ButtonType::Luckybox);
    game.Frames(2);
    EXPECT_TRUE(QueueDialog::isShowing());
    EXPECT_FALSE(LuckyBoxDialog::isShowing());
    int place = Box().QueueIndex();
    for (int day = 0; day < 30; ++day) {
      Box().OnNewDay();
      const int next = Box().QueueIndex();
      if (place > 98 + 599) {
        EXPECT_GE(place - next, 400);
        EXPECT_LE(place - next, 599);
      }
      place = next;
    }
    EXPECT_EQ(place, 98);
    EXPECT_EQ(Box().BoxState(), LuckyBoxState::Queue);  // final
  });
}

TEST(LuckyBox, AClaimWithoutAnAccountNameOpensTheBindingPrompt) {
  RoadStage game;
  game.OpenMain();
  game.Run(0.5f);
  ChooseGame(RedeemGameType::FF, "");
  Box().SetBoxState(LuckyBoxState::Task);
  Box().SetTaskCnt(CoreDataPresenter::GameCoreConfig().luckyboxTaskCnt);
  LuckyBoxDialog::OpenDialog();
  game.Frames(2);
  Dialogs().GetDialog<LuckyBoxDialog>()->OnClaim();
  EXPECT_TRUE(BindingDialog::isShowing());
  EXPECT_FALSE(LuckyBoxDialog::isShowing());
  EXPECT_EQ(Box().BoxState(), LuckyBoxState::Task);
  EXPECT_EQ(Box().QueueIndex(), -1);
}

TEST(LuckyBox, HiddenWhileMoneyModeOrItsSwitchIsOff) {
  struct Case {
    bool money, luckybox, open;
  };
  for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    SCOPED_TRACE(std::to_string(c.money) + std::to_string(c.luckybox));
    Orvane::Session session;
    RoadStage game;
    game.OpenMain();
    game.Run(0.5f);
    Box().SetIsForceOpenDialog(true);  // the offer was shown in an earlier run
    SetSwitches(c.money, c.luckybox);
    EXPECT_EQ(LuckyBoxPresenter::OpenLuckybox(), c.open);
    EXPECT_EQ(LuckyBoxPresenter::ShowLuckybox(), c.open);
    EXPECT_EQ(Listed(ButtonType::Luckybox), c.open);
    // Off, enough levels offer nothing.
    Box().SetIsForceOpenDialog(false);
    SolveLevels(10);
    EXPECT_EQ(WaitForDialog(game) != nullptr, c.open);
  }
}

TEST(LuckyBoxFaults, ThePrizeLineNeedsAMainGameAndItsScale) {
  RoadStage game;
  game.OpenMain();
  game.Run(0.5f);
  struct Case {
    const char* what;
    std::function<void()> set;
    const char* prize;
    const char* box;
  };
  const Case cases[] = {
      {"no main game", [] {}, "", "ui://LuckyBox/giftBox"},
      {"FF, scale 1.5", [] { ChooseGame(RedeemGameType::FF, "a"); }, "+150", "ui://Common/礼盒-货币FF"},
      {"scales too short",
       [] {
         auto whole = nlohmann::ordered_json::parse(*SAssetsManager::instance().LoadJsonMetaAsset("game_core_config"));
         whole["redeems"]["scales"] = nlohmann::ordered_json::array({1.0});
         XRedeemAbUtil::instance().ReadFrom(whole.dump());
       },
       "", "ui://Common/礼盒-货币FF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    LuckyBoxDialog::OpenDialog();
    game.Frames(2);
    LuckyBoxDialog* dialog = Dialogs().GetDialog<LuckyBoxDialog>();
    ASSERT_NE(dialog, nullptr);
    ui::Component* content = dialog->contentPane();
    EXPECT_EQ(content->GetChild("moneyText")->text(), c.prize);
    EXPECT_EQ(content->GetChild("shownOnlyText")->visible(), std::string(c.prize) != "");
    EXPECT_EQ(dynamic_cast<ui::Loader*>(content->GetChildByPath("n0.boxLoader"))->url(), c.box);
    // Everything else works: the box is reserved.
    dialog->OnReserve();
    EXPECT_EQ(Box().BoxState(), LuckyBoxState::Await);
    Box().SetBoxState(LuckyBoxState::UnReserve);
    dialog->Close();
    game.Run(0.5f);
  }
}

TEST(LuckyBoxDialogText, TheCountdownReadsHoursMinutesSecondsOfTwoDigits) {
  struct Case {
    long long seconds;
    const char* text;
  };
  for (const Case c : {Case{18429, "05:07:09"}, Case{2530, "00:42:10"}, Case{31, "00:00:31"}, Case{0, "00:00:00"},
                       Case{-5, "00:00:00"}, Case{86399, "23:59:59"}}) {
    EXPECT_EQ(LuckyBoxDialog::CountdownText(c.seconds), c.text) << c.seconds;
  }
}

}  // namespace
