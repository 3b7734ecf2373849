// The lottery's screens on the main road: the bottom bar's button by money mode and the A/B
// switch, the machine dialog's slots and finger, the draw show and its way out when the
// drawn ball never gets to the drop point, and what closing leaves behind.
#include "economy/LotteryDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "economy/LotteryMachine.h"
#include "economy/LotteryPresenter.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "framework/SDialogManager.h"
#include "framework/SPlayer.h"
#include "game/BottomView.h"
#include "game/CoreDataPresenter.h"
#include "game/GameAbData.h"
#include "game/MainScene.h"
#include "game/RedeemGameType.h"
#include "game/ResultCode.h"
#include "redeem/XRedeemPresenter.h"
#include "sdk/DefaultProxy.h"
#include "sdk/Mgr.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"

namespace {

using Json = nlohmann::ordered_json;

// New A/B values, as an update from the SDK brings them: the bar is listed again.
void SetAb(Json values) {
  sdk::bridge::proxy::DefaultProxy::SetTestJson(std::move(values));
  sdk::bridge::Mgr::Instance().PostAbListener("eid", false);
}

std::string Page(ui::Component* c, const char* controller) {
  const ui::Controller* ctl = c != nullptr ? c->GetController(controller) : nullptr;
  return ctl != nullptr && ctl->selectedPage() != nullptr ? *ctl->selectedPage() : "";
}

bool BarHasLottery() {
  BottomView* bar = MainScene::Instance->GetBottomView();
  for (int i = 0; i < bar->list->numChildren(); ++i) {
    if (dynamic_cast<FunctionButton*>(bar->list->GetChildAt(i))->type == ButtonType::Lottery) return true;
  }
  return false;
}

struct LotteryBar : ::testing::TestWithParam<std::tuple<const char*, bool>> {};

TEST_P(LotteryBar, ButtonOnlyWhileMoneyModeAndTheSwitchAreOn) {
  const auto [ab, shown] = GetParam();
  testsupport::RoadStage game;
  engine::LogCapture log;
  game.OpenMain();
  game.Run(1.f);
  SetAb(Json::parse(ab));
  game.Run(0.5f);
  SCOPED_TRACE(CoreDataPresenter::GameAbData()->ToString());
  EXPECT_EQ(LotteryPresenter::OpenLottery(), shown);
  EXPECT_EQ(BarHasLottery(), shown);
}

INSTANTIATE_TEST_SUITE_P(Switches, LotteryBar,
                         ::testing::Values(std::tuple{R"({"lucky_gold_switch": 1, "function_switch": "1,3"})", true},
                                           std::tuple{R"({"lucky_gold_switch": 0, "function_switch": "1,3"})", false},
                                           std::tuple{R"({"lucky_gold_switch": 1, "function_switch": "1,2"})", false}));

struct LotteryDialogTest : ::testing::Test {
  void SetUp() override {
    game.OpenMain();
    game.Run(1.f);
  }
  void TearDown() override { Orvane::SDialogManager::instance().CloseAllDialog(); }
  LotteryPresenter& lottery() { return LotteryPresenter::Instance(); }
  LotteryDialog* Open(int openedToday) {
    lottery().set_dailyOpenTimes(openedToday);
    LotteryDialog::OpenDialog();
    game.Frames(2);
    return Orvane::SDialogManager::instance().GetDialog<LotteryDialog>();
  }
  ui::Component* Part(LotteryDialog* d, const char* path) {
    return dynamic_cast<ui::Component*>(d->contentPane()->GetChildByPath(path));
  }
  void Coupons(int n) {
    lottery().ClearCoupon_Test();
    if (n > 0) lottery().AddCoupon(n);
  }

  testsupport::RoadStage game;  // the built-in test values: money mode, the lottery's switch on
  engine::LogCapture log;       // tracking lines
};

TEST_F(LotteryDialogTest, SlotsShowTodaysPicksAndTheFingerPointsAtTheFirstFreeOne) {
  Coupons(3);
  lottery().SubmitSelectNumber(4);
  lottery().SubmitSelectNumber(8);
  LotteryDialog* d = Open(1);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(lottery().finishFirstGuide()) << "opened with a coupon in hand";
  const std::string titles[] = {"4", "8", "3", "4", "5", "6"};
  const std::string pages[] = {"normal", "normal", "plus", "plus", "plus", "plus"};
  for (int i = 0; i < LotteryDialog::kSlots; ++i) {
    ui::Component* slot = Part(d, ("bottom.item" + std::to_string(i + 1)).c_str());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetChild("title")->text(), titles[i]) << i;
    EXPECT_EQ(Page(slot, "state"), pages[i]) << i;
  }
  ui::Component* finger = Part(d, "bottom._finger");
  ui::Component* third = Part(d, "bottom.item3");
  EXPECT_TRUE(finger->visible());
  EXPECT_FLOAT_EQ(finger->x(), third->x() + 100.f);
  EXPECT_FLOAT_EQ(finger->y(), third->y() + 100.f);
  EXPECT_EQ(Part(d, "bottom.couponNode")->GetChild("title")->text(), "1");

  // A slot tapped opens the chooser at the smallest number not picked; the pick fills it.
  game.Run(0.5f);  // the dialog takes touches once it has come in
  testsupport::TapCentre(game.input(), third);
  game.Run(0.5f);
  auto* chooser = Orvane::SDialogManager::instance().GetDialog<LotterySelectNumDialog>();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->choice(), 1);
  chooser->Choose(8);  // picked today: not offered
  EXPECT_EQ(chooser->choice(), 1);
  chooser->Choose(6);
  testsupport::TapChild(game.input(), chooser->contentPane(), "btnSubmit");
  game.Run(0.5f);
  EXPECT_EQ(lottery().GetSelectedNumbers(), (std::vector<int>{4, 8, 6}));
  EXPECT_EQ(Page(third, "state"), "normal");
  EXPECT_EQ(third->GetChild("title")->text(), "6");
  EXPECT_FALSE(finger->visible()) << "no coupon left";

  // Without a coupon a free slot opens nothing.
  testsupport::TapCentre(game.input(), Part(d, "bottom.item4"));
  game.Run(0.5f);
  EXPECT_FALSE(LotterySelectNumDialog::isShowing());
}

TEST_F(LotteryDialogTest, PrizeLineNeedsAMainGameAndSaysItIsNotPaid) {
  LotteryDialog* d = Open(1);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(Part(d, "node.top")->visible()) << "no main game: no amount";
  d->Close();
  game.Run(0.5f);
  ASSERT_EQ(XRedeemPresenter::Instance().SetFirstSelectGame(RedeemGameType::FF), ResultCode::Ok);
  d = Open(1);
  ui::Component* top = Part(d, "node.top");
  EXPECT_TRUE(top->visible());
  EXPECT_EQ(top->GetChild("rewardText")->text(), "x150");  // scale 1.5 of the price 100
  EXPECT_EQ(dynamic_cast<ui::Loader*>(top->GetChild("iLoader"))->url(), "ui://Common/礼盒-货币FF");
  EXPECT_EQ(top->GetChild("shownOnly")->text(), "Shown only, not paid");
}

TEST_F(LotteryDialogTest, DrawShowEndsWhenTheDrawnBallDropsAndOnlyOnce) {
  LotteryDialog* d = Open(0);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->drawShowRunning());
  EXPECT_FALSE(Part(d, "node")->visible()) << "the close button waits for the ball";
  LotteryBall* win = d->ball(lottery().yesterdayWinNum());
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(win->isWin());
  game.Run(6.f);
  EXPECT_TRUE(win->dropped());
  EXPECT_EQ(d->exitStepRuns(), 1);
  EXPECT_TRUE(Part(d, "node")->visible());
  game.Run(4.f);  // past the fallback's time
  EXPECT_EQ(d->exitStepRuns(), 1);
  EXPECT_EQ(lottery().dailyOpenTimes(), 1);
}

TEST_F(LotteryDialogTest, DrawShowEndsAfterEightSecondsWhenTheBallNeverDrops) {
  LotteryDialog* d = Open(0);
  ASSERT_NE(d, nullptr);
  // The drop point out of every ball's reach.
  engine::Transform* drop = d->machine()->transform().Find("DropPoint");
  ASSERT_NE(drop, nullptr);
  drop->SetLocalPosition({50.f, 50.f, 0.f});
  game.Run(7.8f);
  EXPECT_EQ(d->exitStepRuns(), 0);
  EXPECT_FALSE(Part(d, "node")->visible());
  game.Run(0.3f);
  EXPECT_EQ(d->exitStepRuns(), 1);
  game.Run(1.f);
  EXPECT_TRUE(Part(d, "node")->visible()) << "the close button shows";
  game.Run(5.f);
  EXPECT_EQ(d->exitStepRuns(), 1);
}

TEST_F(LotteryDialogTest, ClosingMidShowCancelsTheTimersAndDestroysTheMachine) {
  const int timersBefore = Orvane::SPlayer::timer().Count();
  LotteryDialog* d = Open(0);
  ASSERT_NE(d, nullptr);
  engine::Ref<engine::GameObject> machine(d->machine());
  ASSERT_TRUE(machine.alive());
  LotteryBall* win = d->ball(lottery().yesterdayWinNum());
  game.Run(6.f);
  ASSERT_TRUE(win->dropped());  // its return to the drum is still due
  d->Close();
  game.Run(0.5f);
  EXPECT_FALSE(machine.alive());
  EXPECT_EQ(Orvane::SPlayer::timer().Count(), timersBefore);
  game.Run(3.f);  // nothing of the machine runs any more
  // A second opening builds a machine of its own.
  LotteryDialog* again = Open(1);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->machine() != nullptr);
  EXPECT_FALSE(again->drawShowRunning());
}

}  // namespace
