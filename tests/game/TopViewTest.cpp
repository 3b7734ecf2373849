// The main scene's top bar on the shipped assets: hint, settings and skip buttons, the hint
// nudge, the bar's texts following the language, and the balances it shows.
#include "game/TopView.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "economy/RewardPresenter.h"
#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/SDialogManager.h"
#include "framework/SPlayer.h"
#include "framework/Session.h"
#include "game/CoreDataPresenter.h"
#include "game/Dialog_LevelReward.h"
#include "game/Dialog_Tip.h"
#include "game/GameAbData.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "game/MainScene.h"
#include "game/SettingDialog.h"
#include "levels/GameControllers.h"
#include "redeem/SettingDialogV6.h"
#include "redeem/XRedeemPresenter.h"
#include "sdk/AdSdkPresenter.h"
#include "support/RoadStage.h"
#include "support/ScratchDir.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"
#include "ui/Transition.h"

namespace {

using testsupport::RoadStage;

// Exercises the main scene's top bar through taps, direct calls and changes made in the presenters
// behind it, and compares what the bar shows with what those presenters hold. Clicks are
// recognised in the captured log by the tracking text built here from a click code. Most of the
// tests share a fixture that has the scene open and past its first day change; the balance tests
// build their own stage, since one of them needs two sessions on one data folder and the other a
// fresh stage for each language. Static state that a test forces, such as the layout version or
// the language, is put back at its end.
std::string ClickTrack(int code) { return "eventName:c_index--espands:eb_key1," + std::to_string(code) + "#"; }

struct TopViewTest : ::testing::Test {
  void SetUp() override {
    game.OpenMain();
    game.Run(3.f);  // a fresh install's first day change has passed
    bar = MainScene::Instance->GetTopView();
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests use the
    // bar without checking it again.
    ASSERT_NE(bar, nullptr);
  }
  static LevelPresenter& Level() { return LevelPresenter::Instance(); }
  static GamePresenter& Game() { return GamePresenter::Instance(); }
  static std::string Page(const ui::Component* com, const char* controller) {
    const ui::Controller* c = com->GetController(controller);
    const std::string* page = c != nullptr ? c->selectedPage() : nullptr;
    return page != nullptr ? *page : std::string("<none>");
  }
  void Tap(const ui::Object* obj) {
    testsupport::TapCentre(game.input(), obj);
    // One frame lets the effects of the tap take place before the caller looks at them.
    game.Frames(1);
  }

  testsupport::TestModeOn testMode;  // the tracking lines these tests read are debug lines
  RoadStage game;
  TopView* bar = nullptr;
};

TEST_F(TopViewTest, TheHintButtonShowsUsedHaveOrNoneWithTheCount) {
  struct Case {
    bool paid;
    int count;
    const char* page;
    const char* title;
  };
  // The title keeps its last count while the hint is paid for: "7" stays from the row before.
  const Case cases[] = {
      {false, 2, "have", "2"}, {false, 0, "none", "0"}, {false, 7, "have", "7"}, {true, 4, "used", "7"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page + std::string(" ") + std::to_string(c.count));
    // The flag has to be set before the count: the count's event is what redraws the button, and
    // in the other order it would still show the old flag.
    Level().SetWasShowTip(c.paid);
    Game().SetTipCnt(c.count);  // the count event refreshes the button
    EXPECT_EQ(Page(bar->btn_Tip.get(), "State"), c.page);
    EXPECT_EQ(bar->btn_Tip->title(), c.title);
  }
}

TEST_F(TopViewTest, TheHintButtonTracksAndOpensTheHintDialogWhichMarksItUsed) {
  // The count starts at 2. Opening the dialog uses one, but the title stays at "2" while the
  // button reads used; the 1 that is left shows only on the next level.
  Game().SetTipCnt(2);
  engine::LogCapture log;
  Tap(bar->btn_Tip.get());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, ClickTrack(TopView::kClickTip)));
  EXPECT_TRUE(Dialog_Tip::isShowing());
  EXPECT_EQ(Page(bar->btn_Tip.get(), "State"), "used");
  EXPECT_EQ(bar->btn_Tip->title(), "2");

  // The next level offers a hint again.
  Orvane::SDialogManager::instance().CloseAllDialog();
  game.Run(0.5f);
  MainScene::Instance->SkipLevel();
  EXPECT_FALSE(Level().WasShowTip());
  EXPECT_EQ(Page(bar->btn_Tip.get(), "State"), "have");
  EXPECT_EQ(bar->btn_Tip->title(), "1");
}

TEST_F(TopViewTest, TheSettingsButtonTracksAndOpensTheSettings) {
  engine::LogCapture log;
  Tap(bar->btn_Setting.get());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, ClickTrack(TopView::kClickSetting)));
  // Layout 6 with money mode on has a settings page of its own.
  const bool v6 = MainScene::redeemLayoutVersion == 6 && CoreDataPresenter::GameAbData()->openMoney();
  // The two expectations are opposites, so one settings page and not the other must be open,
  // whichever layout the scene started with.
  EXPECT_EQ(Orvane::SDialogManager::instance().HasDialog<SettingDialogV6>(), v6);
  EXPECT_EQ(Orvane::SDialogManager::instance().HasDialog<SettingDialog>(), !v6);
}

TEST_F(TopViewTest, FreeSkipsGoFirstThenEachPaidVideoSkipsOnce) {
  auto& ads = GameSdk::AdSdkPresenter::Instance();
  ads.Test_FREE_VIDEO = true;  // the desktop stub pays at once
  Game().SetFreeSkipCnt(3);
  EXPECT_EQ(Page(bar->btn_Skip.get(), "State"), "free");
  // Taken as a baseline, so the checks below count only the videos of this test.
  const int videos = Game().WatchVideoCnt();
  engine::LogCapture log;
  // From level 1 with three free skips, the taps lead to level 2 with 2 left, level 3 with 1 left
  // and level 4 with none.
  for (int i = 1; i <= 3; ++i) {
    Tap(bar->btn_Skip.get());
    EXPECT_EQ(Level().LevelNum(), 1 + i);
    EXPECT_EQ(Game().FreeSkipCnt(), 3 - i);
  }
  EXPECT_EQ(Game().WatchVideoCnt(), videos);
  EXPECT_EQ(Page(bar->btn_Skip.get(), "State"), "normal");

  // With the free skips gone, each tap pays with a video: level 5 after the first, level 6 after
  // the second, and the free count stays at 0.
  for (int i = 1; i <= 2; ++i) {
    Tap(bar->btn_Skip.get());
    EXPECT_EQ(Level().LevelNum(), 4 + i);
    EXPECT_EQ(Game().WatchVideoCnt(), videos + i);
  }
  EXPECT_EQ(Game().FreeSkipCnt(), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, ClickTrack(TopView::kClickSkip)));

  // Another slot's reward skips nothing.
  ads.listener().EmitVideoAdReward(Configure::Ad::SdkIdentify::ji_1);
  EXPECT_EQ(Level().LevelNum(), 6);
}

TEST_F(TopViewTest, SkipDuringTheCompletionHoldOnlyTracks) {
  Game().SetFreeSkipCnt(1);
  // The hold is set by hand and no frame runs until it is cleared, so nothing but the click itself
  // can change the level.
  GameControllers::Instance->_checkComplete = true;
  engine::LogCapture log;
  bar->OnSkipClick();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, ClickTrack(TopView::kClickSkip)));
  EXPECT_EQ(Level().LevelNum(), 1);
  // The free skip must survive as well: a click during the hold may not spend it without moving
  // on.
  EXPECT_EQ(Game().FreeSkipCnt(), 1);
  GameControllers::Instance->_checkComplete = false;
}

TEST_F(TopViewTest, TheNudgePlaysOnTheTwentySecondTickThenEveryThird) {
  ui::Transition* tips = bar->btn_Tip->GetTransition("tips");
  ASSERT_NE(tips, nullptr);
  // Starts the count from zero, as the one-second timer has been running while the fixture let
  // time pass.
  bar->UpdateLevel();
  std::vector<int> playedAt;
  for (int tick = 1; tick <= 28; ++tick) {
    // Stopped before each tick, so that playing afterwards means this very tick started it; a
    // nudge begun on tick 22 could otherwise still be playing on tick 23.
    tips->Stop();
    bar->CheckBtnTipAnim();
    if (tips->playing()) playedAt.push_back(tick);
  }
  // The name means the 22nd tick, not twenty seconds: ticks 1 to 21 are silent, then one nudge
  // comes every three ticks.
  EXPECT_EQ(playedAt, (std::vector<int>{22, 25, 28}));

  // Paying for the hint stops the nudge; a new level starts the count again.
  Level().SetWasShowTip(true);
  // Ten ticks are enough to tell: at the old pace the nudge would have come on ticks 31, 34 and
  // 37.
  for (int tick = 0; tick < 10; ++tick) {
    tips->Stop();
    bar->CheckBtnTipAnim();
    EXPECT_FALSE(tips->playing());
  }
  MainScene::Instance->SkipLevel();
  EXPECT_EQ(bar->levelHoldTime, 0.f);
  EXPECT_EQ(bar->tipAnimTime, 0.f);
}

TEST_F(TopViewTest, TheNudgeIsCountedByAOneSecondGlobalTimer) {
  EXPECT_TRUE(Orvane::SPlayer::timer().HasTimer(TopView::kTipAnimTimer));
  bar->UpdateLevel();
  game.Run(2.5f);
  // Two whole ticks fall into the 2.5 s, each adding 1. Small whole numbers are exact in a float,
  // so the plain comparison holds.
  EXPECT_EQ(bar->levelHoldTime, 2.f);
}

TEST_F(TopViewTest, TheBarsTextsFollowTheLanguage) {
  ui::TextField* skipLabel = dynamic_cast<ui::TextField*>(bar->btn_Skip->GetChild("label"));
  ASSERT_NE(skipLabel, nullptr);
  EXPECT_EQ(bar->text_Level->displayText(), "Level 1");
  EXPECT_EQ(bar->text_Question->text(), "Tap the carrot");
  EXPECT_EQ(skipLabel->displayText(), "Skip");

  // No frame runs between the change and the checks, so the texts have to be rewritten within this
  // call.
  Orvane::LanguageMgr::SetCurLanguageKey("fr");
  EXPECT_EQ(bar->text_Level->displayText(), "Niveau 1");
  EXPECT_EQ(bar->text_Question->text(), "Touchez la carotte");
  EXPECT_EQ(skipLabel->displayText(), "Passer");
  Orvane::LanguageMgr::SetCurLanguageKey("en");
}

TEST_F(TopViewTest, TheBarsControllersFollowTheAbRecordAndTheRedeemLayout) {
  // A new player's layout, taken from the redeem presenter when the scene starts.
  EXPECT_EQ(MainScene::redeemLayoutVersion, XRedeemPresenter::Instance().xRedeemVersion());
  EXPECT_EQ(Page(bar, "Version"), MainScene::redeemLayoutVersion == 6 ? "V6" : "V3");
  // Writing the static alone does not redraw the bar; the event sent next makes it read the
  // version again.
  MainScene::redeemLayoutVersion = 3;
  CoreDataPresenter::Instance().listener.EmitEvent(CoreDataPresenter::EventType::OnAbUpdate);
  EXPECT_EQ(Page(bar, "Version"), "V3");
  EXPECT_EQ(Page(bar, "OpenMoney"), CoreDataPresenter::GameAbData()->openMoney() ? "true" : "false");
  EXPECT_EQ(Page(bar->levelCom.get(), "IsPrize"), "false");

  // A new A/B record re-reads the layout.
  MainScene::redeemLayoutVersion = 6;
  CoreDataPresenter::Instance().listener.EmitEvent(CoreDataPresenter::EventType::OnAbUpdate);
  EXPECT_EQ(Page(bar, "Version"), "V6");
  // The version is static and outlives the scene, so the forced 6 is not left for a later test.
  MainScene::redeemLayoutVersion = 0;
}

// Solves the level on screen, waits for the reward dialog and claims it; returns what it paid.
LevelRewardInfo SolveAndClaim(RoadStage& game) {
  GameControllers::Instance->EffectCheck(true, {}, true, 0.f);
  game.Run(1.5f);
  auto* dialog = Orvane::SDialogManager::instance().GetDialog<Dialog_LevelReward>();
  if (dialog == nullptr) {
    // ASSERT macros return without a value and cannot be used in a function that returns one,
    // hence the recorded failure and the empty result.
    ADD_FAILURE() << "no reward dialog";
    return {};
  }
  // Copied before the tap, because the claim may close the dialog that holds it.
  const LevelRewardInfo info = dialog->info();
  // Waits up to 60 frames for the dialog to accept input; a tap sent earlier would miss the
  // button.
  for (int f = 0; f < 60 && !dialog->touchable(); ++f) game.Frames(1);
  testsupport::TapChild(game.input(), dialog->contentPane(), "btnClaim");
  game.Frames(1);
  return info;
}

TEST(TopViewBalances, TheCountersShowTheWalletAfterStartAndAfterEveryClaim) {
  bt_test::ScratchDir dir;
  // Declared outside the first session's block, so the texts it showed are still there to compare
  // with in the second.
  std::string goldShown, diamondsShown;
  {
    // Declared before the stage and so destroyed after it: the stage is gone before its session
    // ends.
    Orvane::Session first;
    RoadStage game(dir.path());
    game.OpenMain();
    engine::LogCapture quiet;
    TopView* bar = MainScene::Instance->GetTopView();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->text_Gold.get(), nullptr);
    ASSERT_NE(bar->text_Diamond.get(), nullptr);
    ASSERT_NE(bar->ico_Gold.get(), nullptr) << "the coins' landing point";
    ASSERT_NE(bar->ico_Diamond.get(), nullptr);
    EXPECT_EQ(bar->text_Gold->text(), "0");
    EXPECT_EQ(bar->text_Diamond->text(), "0");

    const LevelRewardInfo paid = SolveAndClaim(game);
    game.Run(2.5f);  // the claim's coins fly to the counters and they roll to the balance
    auto& wallet = Reward::RewardPresenter::Instance();
    ASSERT_GT(paid.goldAmount(), 0);
    // The wallet started empty, so the claim is the whole balance. It is held in atoms, 10000 to a
    // unit: 25 gold would be 250000.
    EXPECT_EQ(wallet.goldAtom(), Reward::RewardPresenter::ToAtomUnit(paid.goldAmount()));
    EXPECT_EQ(bar->text_Gold->text(), wallet.ToGoldString(paid.goldAmount()));
    EXPECT_EQ(bar->text_Diamond->text(), wallet.ToDiamondString(paid.diamondAmount()));
    EXPECT_NE(bar->text_Gold->text(), "0");

    // Any change of the wallet shows, whoever makes it.
    wallet.Add(RewardItemType::Gold, 1000000);
    // Checked without running a frame: a gain added without a coin flight has to show at once.
    EXPECT_EQ(bar->text_Gold->text(), wallet.ToGoldStringAtom(wallet.goldAtom()));
    wallet.Clear(RewardItemType::Gold);
    wallet.Add(RewardItemType::Gold, 1234567);
    game.Frames(1);
    goldShown = bar->text_Gold->text();
    diamondsShown = bar->text_Diamond->text();
    EXPECT_EQ(goldShown, wallet.ToGoldStringAtom(wallet.goldAtom()));
  }
  // The next start shows the stored balances before anything changes them.
  Orvane::Session second;
  RoadStage game(dir.path());
  game.OpenMain();
  TopView* bar = MainScene::Instance->GetTopView();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->text_Gold->text(), goldShown);
  EXPECT_EQ(bar->text_Diamond->text(), diamondsShown);
  // Had the first session shown "0", a second start that had lost the balance would pass the
  // comparison above.
  EXPECT_NE(goldShown, "0");
}

TEST(TopViewBalances, TheRewardDialogNamesWhatItPaysWithItsIcon) {
  // Each row holds the language key, the name of gold and the name of diamonds; the loop below
  // pairs the names with their label rows.
  const char* langs[][3] = {{"en", "Gold", "Diamonds"},
                            {"fr", "Or", "Diamants"},
                            {"ar", "\u0630\u0647\u0628", "\u0623\u0644\u0645\u0627\u0633"}};
  for (const auto& lang : langs) {
    SCOPED_TRACE(lang[0]);
    RoadStage game;
    game.OpenMain();
    engine::LogCapture quiet;
    Orvane::LanguageMgr::SetCurLanguageKey(lang[0]);
    LevelRewardInfo info;
    info.goldReward = 25;
    info.goldMul = 1;
    info.diamondReward = 3;
    info.diamondMul = 1;
    // Opened directly with a made-up reward, so no level has to be solved and both rows have
    // something to pay.
    Dialog_LevelReward::OpenDialogWith(info);
    game.Frames(2);
    auto* dialog = Orvane::SDialogManager::instance().GetDialog<Dialog_LevelReward>();
    ASSERT_NE(dialog, nullptr);
    const ui::Component* content = dialog->contentPane();
    for (const auto& [row, name] : {std::pair{"GoldLabel", lang[1]}, std::pair{"DiamondLabel", lang[2]}}) {
      SCOPED_TRACE(row);
      const auto* item = dynamic_cast<const ui::Component*>(content->GetChild(row));
      ASSERT_NE(item, nullptr);
      EXPECT_TRUE(item->visible());
      EXPECT_EQ(item->GetChild("name")->text(), name);
      const ui::Object* icon = item->GetChild("icon");
      ASSERT_NE(icon, nullptr);
      EXPECT_TRUE(icon->visible());
      // Visibility alone would also hold for an icon without any size.
      EXPECT_GT(icon->width(), 40.f);
      EXPECT_EQ(item->text().front(), '+');
    }
    // The dialog goes before the language returns to English, so each round opens a new one in its
    // own language.
    Orvane::SDialogManager::instance().Clear();
    Orvane::LanguageMgr::SetCurLanguageKey("en");
  }
}

}  // namespace
