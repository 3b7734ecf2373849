// The hint dialog on the main scene: paying for a level's hint, the video path, pictures.
#include "game/Dialog_Tip.h"

#include <gtest/gtest.h>

#include "framework/LanguageMgr.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "game/MainScene.h"
#include "game/RedeemGameType.h"
#include "sdk/AdSdkIdentify.h"
#include "sdk/AdSdkPresenter.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"
#include "ui/Text.h"

namespace {

using testsupport::RoadStage;

struct HintDialogTest : ::testing::Test {
  void SetUp() override {
    game.OpenMain();
    game.Run(3.f);  // a fresh install's first day change has passed
    // The free repeat view depends on this mark, so each test needs a level whose hint has not
    // been shown yet.
    ASSERT_FALSE(Level().WasShowTip());
  }
  static LevelPresenter& Level() { return LevelPresenter::Instance(); }
  static GamePresenter& Game() { return GamePresenter::Instance(); }
  // Runs the show animation to its end, so that the close and video buttons can be tapped
  // afterwards. The hint is paid for during this call when there is a stock.
  Dialog_Tip* Open() {
    Dialog_Tip* d = Dialog_Tip::OpenDialog();
    game.Run(0.7f);  // show animation
    return d;
  }
  // Closes through the real button and waits for the closing animation. The dialog is freed
  // afterwards, so the pointer must not be used again.
  void CloseAndWait(Dialog_Tip* d) {
    testsupport::TapChild(game.input(), d->contentPane(), "n0.btnClose");
    game.Run(0.5f);
    ASSERT_FALSE(Dialog_Tip::isShowing());
  }
  // Gives an empty string when no page is selected, so that a comparison fails without a null
  // access.
  static std::string Page(const Dialog_Tip* d) {
    const std::string* page = d->controller->selectedPage();
    return page != nullptr ? *page : std::string();
  }

  testsupport::TestModeOn testMode;  // the tracking lines these tests read are debug lines
  RoadStage game;
};

TEST_F(HintDialogTest, FirstViewCostsOneHintAndLaterViewsAreFree) {
  Game().SetTipCnt(2);
  // The counter is compared with its value before the test, since the start-up may have changed
  // it.
  const int used = Game().UseTipCnt();
  int reduceEvents = 0;
  Game().listener.OnReduceTip(this, [&] { ++reduceEvents; });
  engine::LogCapture log;
  Dialog_Tip* d = Open();
  // The stock goes from 2 to 1, and the reduce event is sent exactly once for it.
  EXPECT_EQ(Game().TipCnt(), 1);
  EXPECT_EQ(Game().UseTipCnt(), used + 1);
  EXPECT_EQ(reduceEvents, 1);
  EXPECT_TRUE(Level().WasShowTip());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "eventName:tips_level"));
  EXPECT_EQ(Page(d), "Words");
  EXPECT_EQ(d->textTip->text(), "It is the long orange one");
  CloseAndWait(d);

  // A second capture, because the first one already holds the tips_level line of the paid view.
  engine::LogCapture again;
  d = Open();
  EXPECT_EQ(Game().TipCnt(), 1);
  EXPECT_EQ(Game().UseTipCnt(), used + 1);
  EXPECT_FALSE(again.Contains(engine::LogLevel::Info, "tips_level"));
  EXPECT_EQ(Page(d), "Words");
  // The callback counts in a local variable, so it has to be removed before the test ends.
  Game().listener.Remove(this);
}

TEST_F(HintDialogTest, WithoutHintsTheVideoGivesAHintThatIsSpentAtOnce) {
  Game().SetTipCnt(0);
  const int videos = Game().WatchVideoCnt();
  Dialog_Tip* d = Open();
  EXPECT_EQ(Page(d), "None");
  EXPECT_FALSE(Level().WasShowTip());
  ASSERT_TRUE(d->btnVideo->visibleInTree());

  // Another slot's reward is not this dialog's.
  GameSdk::AdSdkPresenter::Instance().listener().EmitVideoAdReward(Configure::Ad::SdkIdentify::ji_3);
  EXPECT_EQ(Page(d), "None");
  EXPECT_EQ(Game().TipCnt(), 0);

  // Must be set before the tap, because the reward then arrives inside the click and the checks
  // follow without running a frame.
  GameSdk::AdSdkPresenter::Instance().Test_FREE_VIDEO = true;  // the desktop stub pays at once
  engine::LogCapture log;
  testsupport::TapCentre(game.input(), d->btnVideo.get());
  // The video adds one hint and the view spends it, 0 to 1 to 0. The watched videos and the
  // level's mark show that this happened.
  EXPECT_EQ(Game().TipCnt(), 0);
  EXPECT_EQ(Game().WatchVideoCnt(), videos + 1);
  EXPECT_TRUE(Level().WasShowTip());
  EXPECT_EQ(Page(d), "Words");
  EXPECT_EQ(d->textTip->text(), "It is the long orange one");
}

TEST_F(HintDialogTest, AStockBelowZeroStillCountsAsHints) {
  Game().SetTipCnt(-1);
  Dialog_Tip* d = Open();
  EXPECT_EQ(Page(d), "Words");
  // The view takes one from -1 as it would from any stock. The video offer appears at 0, not at a
  // negative count.
  EXPECT_EQ(Game().TipCnt(), -2);
  EXPECT_TRUE(Level().WasShowTip());
}

TEST_F(HintDialogTest, AHintStartingWithUiShowsThePictureAtThatAddress) {
  Game().SetTipCnt(1);
  // Set before the dialog opens, since the hint is taken from the level current at that moment.
  Level().SetLevelID(15);
  Dialog_Tip* d = Open();
  EXPECT_EQ(Page(d), "Image");
  EXPECT_EQ(d->loaderTip->url(), "ui://Main/提示图_15");
  // The address alone does not show that the picture exists; a loaded component does.
  ASSERT_NE(d->loaderTip->component(), nullptr);
  EXPECT_TRUE(d->loaderTip->visibleInTree());
  EXPECT_FALSE(d->textTip->visibleInTree());
  // The picture's caption is a text of the language table, not its key.
  auto* caption = dynamic_cast<ui::TextField*>(d->loaderTip->component()->GetChild("caption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), "Same colour as the big card");
  // The caption has to change while the picture is on screen, without opening the dialog again.
  Orvane::LanguageMgr::SetCurLanguageKey("fr");
  EXPECT_EQ(caption->text(), "Même couleur que la grande carte");
}

// The card picture shows the card the level asks for: the chosen game's once there is one.
TEST_F(HintDialogTest, TheCardPictureShowsTheChosenGamesCard) {
  // One hint is enough for both rounds: the first pays for the level and the second view is free.
  Game().SetTipCnt(1);
  Level().SetLevelID(15);
  // Pairs the chosen game's number with the controller page expected for it; 0 stands for no
  // choice.
  for (const auto& [chosen, page] : {std::pair{0, "Default"}, std::pair{7, "LM"}}) {
    FirstSelectGameSource = [chosen] { return static_cast<RedeemGameType>(chosen); };
    Dialog_Tip* d = Open();
    ui::Component* picture = d->loaderTip->component();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->GetController("Game"), nullptr);
    EXPECT_EQ(*picture->GetController("Game")->selectedPage(), page);
    // Both the big card and the matching card must switch. The other game's part is checked for
    // being hidden, so that the two never show together.
    for (const char* part : {"big_", "match_"}) {
      EXPECT_TRUE(picture->GetChild(std::string(part) + page)->visibleInTree()) << part << page;
      EXPECT_FALSE(picture->GetChild(std::string(part) + (chosen == 0 ? "LM" : "Default"))->visibleInTree())
          << part << page;
    }
    CloseAndWait(d);
  }
  // The source is global, so it is cleared for the tests that follow.
  FirstSelectGameSource = nullptr;
}

TEST_F(HintDialogTest, TheHintFollowsTheLanguageWhileOpenAndNotAfterClosing) {
  Game().SetTipCnt(1);
  Dialog_Tip* d = Open();
  Orvane::LanguageMgr::SetCurLanguageKey("fr");
  EXPECT_EQ(d->textTip->text(), "C'est la longue orange");
  CloseAndWait(d);
  // The dialog must really be gone before the next language change, or that change would still
  // reach a living text.
  game.Frames(2);                                // freed
  Orvane::LanguageMgr::SetCurLanguageKey("en");  // reaches no dialog (the sanitizer would tell)
  EXPECT_EQ(Game().TipCnt(), 0);
}

}  // namespace
