// The main scene's level flow and the level reward, on the shipped assets.
#include <gtest/gtest.h>

#include <set>

#include "economy/CalcPresenter.h"
#include "economy/RewardPresenter.h"
#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/SDialogManager.h"
#include "framework/Session.h"
#include "framework/Util.h"
#include "game/BigTips.h"
#include "game/CoreDataPresenter.h"
#include "game/Dialog_LevelReward.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "game/MainScene.h"
#include "game/QueueDialog.h"
#include "game/TopView.h"
#include "levels/GameControllers.h"
#include "support/RoadStage.h"
#include "support/ScratchDir.h"
#include "support/ScreenTaps.h"
#include "ui/Text.h"

namespace {

using testsupport::RoadStage;

LevelPresenter& Level() { return LevelPresenter::Instance(); }

TEST(MainScene, PastTheLastAuthoredLevelTheIndexIsDrawnFromTheAuthoredSet) {
  RoadStage game;
  game.OpenMain();
  Level().SetLevelNum(88);
  Level().SetIsDone(true);
  MainScene::Instance->LoadLevel();
  EXPECT_EQ(Level().LevelIndex(), 89);
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    Level().SetIsDone(true);
    MainScene::Instance->LoadLevel();
    ASSERT_GE(Level().LevelIndex(), 1);
    ASSERT_LE(Level().LevelIndex(), 89);
    seen.insert(Level().LevelIndex());
    ASSERT_NE(MainScene::Instance->levelObj.get(), nullptr) << "index " << Level().LevelIndex();
  }
  EXPECT_EQ(Level().LevelNum(), 149);
  EXPECT_GT(seen.size(), 20u);
  // A level that was not done reloads the same template without advancing.
  MainScene::Instance->LoadLevel();
  EXPECT_EQ(Level().LevelNum(), 149);
}

TEST(MainScene, SkipAndTargetLevelClearTheFreezeFlagsOfTheLastLevel) {
  testsupport::TestModeOn testMode;  // the tracking lines it reads are debug lines
  RoadStage game;
  game.OpenMain();
  engine::LogCapture log;  // tracking lines
  GameControllers& gc = *GameControllers::Instance;
  gc._stopDrag = gc._checkDone = gc._checkFalse = true;
  MainScene::Instance->SkipLevel();
  EXPECT_EQ(Level().LevelNum(), 2);
  EXPECT_FALSE(gc._stopDrag || gc._checkDone || gc._checkFalse);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "eventName:skip_level--espands:eb_key1,1#"));
  gc._checkDone = true;
  MainScene::Instance->LoadTargetLevel(3);
  EXPECT_FALSE(gc._checkDone);
  EXPECT_EQ(Level().LevelID(), 3);
}

TEST(MainScene, AMissingTemplateShowsNoLevelButTheGameGoesOn) {
  RoadStage game;
  game.OpenMain();
  {
    engine::LogCapture log;
    MainScene::Instance->LoadTargetLevel(500);  // no row: id 0, no template, no texts
    EXPECT_EQ(Level().LevelID(), 0);
    EXPECT_EQ(MainScene::Instance->levelObj.get(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "KorvelQuestion_0"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "KorvelTip_0"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no usable template"));
    game.Frames(2);
  }
  MainScene::Instance->SkipLevel();
  EXPECT_NE(MainScene::Instance->levelObj.get(), nullptr);
}

// A template put on screen out of the sequence (the app's --level) shows its place in the
// play order in the header, or its id where it has none (the sliding picture and the peg
// board are in no place), with its own question; the player's place is left as it was, and
// the sequence's next level shows its own number again.
TEST(MainScene, AShownTemplateNamesItsPlaceInThePlayOrderOrItsId) {
  RoadStage game;
  game.OpenMain();
  TopView* bar = MainScene::Instance->GetTopView();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->text_Level->displayText(), "Level 1");
  struct Row {
    int id;
    const char* header;
    const char* question;
  };
  const Row rows[] = {
      {100, "Level 6", "KorvelQuestion_100"},
      {121, "Level 121", "KorvelQuestion_121"},
      {122, "Level 122", "KorvelQuestion_122"},
  };
  for (const Row& row : rows) {
    MainScene::Instance->ShowLevelTemplate(row.id);
    game.Frames(1);
    ASSERT_NE(MainScene::Instance->levelObj.get(), nullptr) << row.id;
    EXPECT_EQ(bar->text_Level->displayText(), row.header);
    std::string question;
    ASSERT_TRUE(Orvane::LanguageMgr::Instance().GetTextByKey(row.question, question));
    EXPECT_EQ(bar->text_Question->text(), question) << row.id;
  }
  EXPECT_EQ(Level().LevelNum(), 1);
  EXPECT_EQ(Level().LevelIndex(), 1);
  engine::LogCapture log;  // tracking lines
  MainScene::Instance->SkipLevel();
  EXPECT_EQ(bar->text_Level->displayText(), "Level 2");
}

TEST(MainScene, RewardDrawsInOrderAndRespectsTheDiamondLimit) {
  auto reward = [](uint32_t seed, bool overLimit) {
    RoadStage game({}, seed);
    game.OpenMain();
    if (overLimit) {
      auto& wallet = Reward::RewardPresenter::Instance();
      wallet.Add(RewardItemType::Diamond, wallet.GetCollectTarget(RewardItemType::Diamond));
    }
    return MainScene::MakeLevelReward();
  };
  const LevelRewardInfo a = reward(11, false);
  const LevelRewardInfo b = reward(11, false);
  EXPECT_EQ(a.goldMul, b.goldMul);
  EXPECT_EQ(a.diamondReward, b.diamondReward);
  EXPECT_EQ(a.diamondMul, b.diamondMul);
  EXPECT_GE(a.goldReward, 1);
  EXPECT_GT(a.diamondReward, 0);
  // Layout 6 with money mode on: the scratch cards' key comes with every level's reward
  // (keyGetLevel 1); the skin card does not.
  EXPECT_TRUE(a.hasKey);
  EXPECT_FALSE(a.hasSkin);

  const LevelRewardInfo over = reward(11, true);
  EXPECT_EQ(over.diamondReward, 0);
  EXPECT_EQ(over.diamondMul, 0);
  // Same seed, same first draw: the gold multiple; the gold adds the extra prize.
  EXPECT_EQ(over.goldMul, a.goldMul);
  EXPECT_GT(over.goldReward, a.goldReward);
}

TEST(MainScene, ClaimPaysIntoTheWalletAndClosingLoadsTheNextLevel) {
  testsupport::TestModeOn testMode;  // the tracking lines it reads are debug lines
  RoadStage game;
  game.OpenMain();
  engine::LogCapture log;
  GameControllers::Instance->EffectCheck(true, {}, true, 0.f);
  game.Run(1.5f);
  auto* dialog = Orvane::SDialogManager::instance().GetDialog<Dialog_LevelReward>();
  ASSERT_NE(dialog, nullptr);
  const LevelRewardInfo info = dialog->info();
  auto& wallet = Reward::RewardPresenter::Instance();
  const int64_t gold = wallet.goldAtom();
  const int64_t diamonds = wallet.diamondAtom();
  for (int f = 0; f < 60 && !dialog->touchable(); ++f) game.Frames(1);  // its show animation
  testsupport::TapChild(game.input(), dialog->contentPane(), "btnClaim");
  testsupport::TapChild(game.input(), dialog->contentPane(), "btnClaim");  // a second press pays nothing more
  EXPECT_EQ(wallet.goldAtom() - gold, Reward::RewardPresenter::ToAtomUnit(info.goldAmount()));
  EXPECT_EQ(wallet.diamondAtom() - diamonds, Reward::RewardPresenter::ToAtomUnit(info.diamondAmount()));
  game.Run(1.f);
  EXPECT_FALSE(Dialog_LevelReward::isShowing());
  EXPECT_EQ(Level().LevelNum(), 2);
  EXPECT_EQ(Level().LevelID(), 2);
  EXPECT_NE(GameControllers::Instance->verdict(), GameControllers::Verdict::Right);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "eventName:stage_show_close"));
}

TEST(MainScene, ProgressSurvivesARestart) {
  bt_test::ScratchDir dir;
  {
    // The first run of the program, in a session of its own.
    Orvane::Session first;
    RoadStage game(dir.path());
    game.OpenMain();
    engine::LogCapture quiet;
    GameControllers::Instance->EffectCheck(true, {}, true, 0.f);
    game.Run(1.5f);
    auto* dialog = Orvane::SDialogManager::instance().GetDialog<Dialog_LevelReward>();
    ASSERT_NE(dialog, nullptr);
    for (int f = 0; f < 60 && !dialog->touchable(); ++f) game.Frames(1);
    testsupport::TapChild(game.input(), dialog->contentPane(), "btnClaim");
    game.Run(1.f);
    ASSERT_EQ(Level().LevelNum(), 2);
  }

  // The second run: a new session on the same data folder.
  Orvane::Session second;
  EXPECT_EQ(static_cast<MainScene*>(MainScene::Instance), nullptr);
  RoadStage game(dir.path());
  game.OpenMain();
  EXPECT_EQ(Level().LevelNum(), 2);
  EXPECT_FALSE(Level().IsDone());
  EXPECT_EQ(GamePresenter::Instance().TotalPassLevelCnt(), 1);
  EXPECT_GT(Reward::RewardPresenter::Instance().goldAtom(), 0);
}

}  // namespace

namespace {

TEST(MainScene, PlaySecondsCountAtMostOnePerFrame) {
  testsupport::RoadStage game;
  game.OpenMain();
  game.Run(2.f);  // past the first network time, whose new day restarts the count
  MainScene::Instance->curTime = 0.f;
  const int before = GamePresenter::Instance().OnlineTime();
  game.Frames(1, 1.5f);
  EXPECT_EQ(GamePresenter::Instance().OnlineTime(), before + 1);
  game.Frames(2, 0.5f);  // the half second left over was dropped: 1.0 is not over a second
  EXPECT_EQ(GamePresenter::Instance().OnlineTime(), before + 1);
  game.Frames(1, 0.25f);
  EXPECT_EQ(GamePresenter::Instance().OnlineTime(), before + 2);
}

}  // namespace

namespace {

// Replays the draws by hand on the same seed: the gold multiple first, then the diamond
// random factor, then the diamond multiple.
TEST(MainScene, RewardDrawOrderAndTheChestPrizesOfLayoutThree) {
  struct Case {
    int layout;
    int levelNum;  // 5 is a prize level (chests every 5 levels)
    bool chest;
  };
  for (const Case& c : {Case{0, 5, false}, Case{3, 4, false}, Case{3, 5, true}}) {
    testsupport::RoadStage game;
    game.OpenMain();
    MainScene::redeemLayoutVersion = c.layout;
    Level().SetLevelNum(c.levelNum);
    const GameCoreConfig& config = CoreDataPresenter::GameCoreConfig();
    auto& calc = CalcPresenter::Instance();
    auto& wallet = Reward::RewardPresenter::Instance();

    game.engine->GetRandom().Seed(99);
    const double goldMul = calc.GetMultiple(RewardItemType::Gold);
    const double random = calc.GetDiamondRandomRatio();
    const double diamondMul = calc.GetMultiple(RewardItemType::Diamond);
    const double goldPrize = c.chest ? config.chestGoldPrize : config.normalGoldPrize;
    const double diamondPrize = c.chest ? config.chestDiamondPrize : config.normalDiamondPrize;

    game.engine->GetRandom().Seed(99);
    const LevelRewardInfo info = MainScene::MakeLevelReward();
    EXPECT_EQ(info.goldReward, Reward::RewardPresenter::ToGoldUnit(calc.GetGoldRatio() * goldPrize)) << c.layout;
    EXPECT_EQ(info.diamondReward, wallet.ToDiamondUnit(calc.GetDiamondRatio() * diamondPrize * random)) << c.layout;
    EXPECT_EQ(info.goldMul, c.chest ? 1.0 : goldMul) << c.layout;
    EXPECT_EQ(info.diamondMul, c.chest ? 1.0 : diamondMul) << c.layout;
    MainScene::redeemLayoutVersion = 0;
  }
}

}  // namespace

namespace {

TEST(MainScene, LeavingTheSceneDropsTheSubscriptionsOfItsViews) {
  testsupport::RoadStage game;
  game.OpenMain();
  GameControllers::Instance->EffectCheck(true, {}, true, 0.f);
  game.Run(1.5f);
  ASSERT_TRUE(Dialog_LevelReward::isShowing());
  {
    engine::LogCapture quiet;
    game.engine->Scenes().LoadScene("LoadingScene");
    game.Frames(3);
  }
  EXPECT_EQ(static_cast<MainScene*>(MainScene::Instance), nullptr);
  EXPECT_FALSE(Dialog_LevelReward::isShowing());
  // The top bar is gone; a level event must not reach it (the sanitizer would see it).
  Level().listener.EmitEvent(LevelPresenter::EventType::LoadLevel);
  EXPECT_EQ(Level().LevelNum(), 1) << "closing the reward dialog on the way out loads no level";
}

}  // namespace

namespace {

TEST(MainScene, LeavingTheSceneRemovesItsToasts) {
  testsupport::RoadStage game;
  game.OpenMain();
  ui::Ref<BigTips> toast(BigTips::ShowTips(std::string("Saved")));
  ASSERT_TRUE(toast.alive());
  game.engine->Scenes().LoadScene("LoadingScene");
  game.Frames(1);
  EXPECT_FALSE(toast.alive());
  EXPECT_TRUE(BigTips::countedTips().empty());
}

}  // namespace

namespace {

// The keys 2 and Space as the window gives them; only a test build listens.
TEST(MainScene, TestKeysClearTheBalancesAndShowTheQueueOnlyInTestMode) {
  for (const bool testMode : {false, true}) {
    Orvane::Session session;  // each case a run of its own
    testsupport::RoadStage game;
    game.OpenMain();
    Orvane::Util::IsTestMode = testMode;
    auto& wallet = Reward::RewardPresenter::Instance();
    wallet.Add(RewardItemType::Gold, 120);
    wallet.Add(RewardItemType::Diamond, 3);
    GamePresenter::Instance().SetTotalPassLevelCnt(9);

    game.input().KeyDown("2");
    game.Frames(1);
    game.input().KeyUp("2");
    game.Frames(1);
    EXPECT_EQ(wallet.goldAtom(), testMode ? 0 : 120 * 10000) << testMode;
    EXPECT_EQ(wallet.diamondAtom(), testMode ? 0 : 3 * 10000) << testMode;
    EXPECT_EQ(GamePresenter::Instance().TotalPassLevelCnt(), testMode ? 0 : 9) << testMode;

    game.input().KeyDown("Space");
    game.Frames(1);
    game.input().KeyUp("Space");
    game.Run(0.5f);
    ASSERT_EQ(QueueDialog::isShowing(), testMode);
    if (testMode) {
      auto* d = Orvane::SDialogManager::instance().GetDialog<QueueDialog>();
      ASSERT_NE(d, nullptr);
      auto* text = dynamic_cast<ui::TextField*>(d->contentPane()->GetChild("queueText"));
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->displayText(), "You are number 50 in the queue");
    }
  }
}

}  // namespace
