// Toasts on the top UI layer and the queue dialog.
#include "game/BigTips.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/Log.h"
#include "framework/STopUILayer.h"
#include "game/QueueDialog.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Stage.h"
#include "ui/Text.h"

namespace {

using testsupport::RoadStage;

struct ToastTest : ::testing::Test {
  void SetUp() override { game.OpenMain(); }
  // The toast just added to the top layer.
  static BigTips* Show(const std::string& text) { return BigTips::ShowTips(text); }
  static float RootH() { return ui::Root::inst()->height(); }
  static float RootW() { return ui::Root::inst()->width(); }

  RoadStage game;
};

TEST_F(ToastTest, ALoneToastPopsDriftsUpAndGoes) {
  BigTips* t = Show("hello");
  ASSERT_NE(t, nullptr);
  ui::Ref<BigTips> ref(t);
  EXPECT_EQ(t->title(), "hello");
  EXPECT_EQ(t->name(), "新通用提示");
  EXPECT_FALSE(t->touchable());
  EXPECT_FLOAT_EQ(t->width(), RootW());
  EXPECT_FLOAT_EQ(t->y(), RootH() * 0.5f);
  EXPECT_FLOAT_EQ(t->scaleY(), 0.1f);
  game.Run(0.3f);
  EXPECT_FLOAT_EQ(t->alpha(), 1.f);
  EXPECT_FLOAT_EQ(t->scaleY(), 1.f);
  game.Run(0.8f);  // 1.1 s: it has left the count
  EXPECT_TRUE(t->isCostCount);
  EXPECT_TRUE(BigTips::countedTips().empty());
  game.Run(0.45f);  // 1.55 s: the drift is over
  EXPECT_NEAR(t->y(), RootH() * 0.4f, 0.01f);
  game.Run(0.3f);
  EXPECT_FALSE(ref.alive());
}

TEST_F(ToastTest, AThirdToastPushesOutTheNewerOfTheTwoCounted) {
  ui::Ref<BigTips> first(Show("1"));
  game.Run(0.2f);
  ui::Ref<BigTips> second(Show("2"));
  game.Run(0.1f);
  ui::Ref<BigTips> third(Show("3"));
  EXPECT_EQ(BigTips::countedTips(), (std::vector<BigTips*>{first.get(), third.get()}));
  EXPECT_TRUE(second->isCostCount);
  game.Run(0.15f);
  EXPECT_FALSE(second.alive());
  EXPECT_TRUE(first.alive());
  EXPECT_TRUE(third.alive());
  game.Run(1.4f);  // the third, counted second, stops 20 units below a lone toast
  EXPECT_NEAR(third->y(), RootH() * 0.4f + 20.f, 0.01f);
}

TEST_F(ToastTest, AToastOneSecondLaterStopsWhereALoneOneWould) {
  ui::Ref<BigTips> first(Show("1"));
  game.Run(1.05f);
  ui::Ref<BigTips> second(Show("2"));
  EXPECT_EQ(BigTips::countedTips(), (std::vector<BigTips*>{second.get()}));
  game.Run(1.55f);
  EXPECT_NEAR(second->y(), RootH() * 0.4f, 0.01f);
}

TEST_F(ToastTest, ToastsGoneEarlyLeaveTheCount) {
  ui::Ref<BigTips> a(Show("a"));
  ui::Ref<BigTips> b(Show("b"));
  game.Run(0.2f);
  b->Dispose();
  EXPECT_EQ(BigTips::countedTips(), (std::vector<BigTips*>{a.get()}));
  BigTips::ClearBigTips();
  game.Frames(1);
  EXPECT_FALSE(a.alive());
  EXPECT_TRUE(BigTips::countedTips().empty());
  // Two new toasts are both counted: nothing stale pushes the second out.
  ui::Ref<BigTips> c(Show("c"));
  ui::Ref<BigTips> d(Show("d"));
  game.Run(0.2f);
  EXPECT_TRUE(c.alive());
  EXPECT_TRUE(d.alive());
  EXPECT_FALSE(d->isCostCount);
  BigTips::ClearBigTips();
  BigTips::ClearBigTips();  // nothing left: nothing happens
}

TEST_F(ToastTest, AResultCodeShowsItsTextOrItsName) {
  EXPECT_EQ(BigTips::ShowTips(ResultCode::NotEnough)->title(), "Not enough");
  EXPECT_EQ(BigTips::ShowTips(ResultCode::Evaluate_Ab_Close)->title(), "Evaluate_Ab_Close");
}

TEST_F(ToastTest, APathNamingNoItemIsAProgrammingError) {
  const std::string kept = TipsConst::TipsPath;
  TipsConst::TipsPath = "ui://Commond/nothing";
  EXPECT_THROW(
      {
        try {
          BigTips::ShowTips("x");
        } catch (const std::logic_error& e) {
          EXPECT_STREQ(e.what(), "需要适配tips的路径");
          throw;
        }
      },
      std::logic_error);
  TipsConst::TipsPath = kept;
}

// Leaving a scene clears toasts whether or not a UI stage is up: without one, clearing
// must neither fail nor make a stage nor log.
TEST(ToastWithoutStage, ClearingDoesNothing) {
  ASSERT_FALSE(ui::Stage::HasCurrent());
  engine::LogCapture log;
  EXPECT_NO_THROW(BigTips::ClearBigTips());
  EXPECT_FALSE(ui::Stage::HasCurrent());
  EXPECT_TRUE(BigTips::countedTips().empty());
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ToastTest, QueueDialogShowsThePositionAndBothButtonsClose) {
  for (const char* button : {"btnConfirm", "n0.btnClose"}) {
    QueueDialog* d = QueueDialog::OpenDialog(7);
    game.Run(0.5f);  // show animation
    auto* text = dynamic_cast<ui::TextField*>(d->contentPane()->GetChild("queueText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->displayText(), "You are number 7 in the queue");
    testsupport::TapChild(game.input(), d->contentPane(), button);
    game.Run(0.5f);
    EXPECT_FALSE(QueueDialog::isShowing()) << button;
  }
}

}  // namespace
