// A level solved and not claimed when the program ends: its reward comes back at the next
// start, before any other dialog, and is paid once.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "economy/RewardPresenter.h"
#include "engine/Log.h"
#include "framework/Base64.h"
#include "framework/SDialogManager.h"
#include "framework/Session.h"
#include "game/Dialog_LevelReward.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "game/MainScene.h"
#include "game/PendingLevelReward.h"
#include "levels/GameControllers.h"
#include "support/RoadStage.h"
#include "support/ScratchDir.h"
#include "support/ScreenTaps.h"

namespace {

using testsupport::RoadStage;

LevelPresenter& Level() { return LevelPresenter::Instance(); }
Reward::RewardPresenter& Wallet() { return Reward::RewardPresenter::Instance(); }

Dialog_LevelReward* ShownReward(RoadStage& game) {
  auto* dialog = Orvane::SDialogManager::instance().GetDialog<Dialog_LevelReward>();
  if (dialog == nullptr) return nullptr;
  for (int f = 0; f < 60 && !dialog->touchable(); ++f) game.Frames(1);  // its show animation
  return dialog;
}

void ExpectSameReward(const LevelRewardInfo& a, const LevelRewardInfo& b) {
  EXPECT_EQ(a.goldReward, b.goldReward);
  EXPECT_EQ(a.diamondReward, b.diamondReward);
  EXPECT_EQ(a.goldMul, b.goldMul);
  EXPECT_EQ(a.diamondMul, b.diamondMul);
  EXPECT_EQ(a.hasKey, b.hasKey);
  EXPECT_EQ(a.hasSkin, b.hasSkin);
}

// Level 5 is a prize level (chests every 5 levels), so the chest count shows the prize flag
// travelling with the reward.
TEST(PendingLevelReward, AnUnclaimedRewardComesBackFirstAfterARestartAndPaysOnce) {
  bt_test::ScratchDir dir;
  LevelRewardInfo shown;
  {
    Orvane::Session first;
    RoadStage game(dir.path());
    game.OpenMain();
    engine::LogCapture quiet;
    Level().SetLevelNum(4);
    Level().SetIsDone(true);
    MainScene::Instance->LoadLevel();
    ASSERT_EQ(Level().LevelNum(), 5);
    GameControllers::Instance->EffectCheck(true, {}, true, 0.f);
    game.Run(1.5f);
    Dialog_LevelReward* dialog = ShownReward(game);
    ASSERT_NE(dialog, nullptr);
    shown = dialog->info();
    EXPECT_TRUE(dialog->isPrize());
    // The program ends with the reward on screen, not claimed.
  }

  int64_t goldAfterClaim = 0;
  {
    Orvane::Session second;
    RoadStage game(dir.path());
    // A dialog some other start-up step queued waits behind the reward.
    std::vector<std::string> opened;
    Orvane::SDialogManager::instance().AddDialogToWaitList([&opened] { opened.push_back("other"); });
    Orvane::SDialogManager::listener().OnDialogOpen(&opened, [&opened](std::type_index type) {
      if (type == std::type_index(typeid(Dialog_LevelReward))) opened.push_back("reward");
    });
    game.OpenMain();
    engine::LogCapture quiet;
    // The solved level stays done and nothing is playable behind the reward.
    EXPECT_EQ(Level().LevelNum(), 5);
    EXPECT_TRUE(Level().IsDone());
    EXPECT_EQ(MainScene::Instance->levelObj.get(), nullptr);
    game.Run(1.5f);
    Dialog_LevelReward* dialog = ShownReward(game);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"reward"});
    ExpectSameReward(dialog->info(), shown);
    EXPECT_TRUE(dialog->isPrize());

    const int64_t gold = Wallet().goldAtom();
    const int64_t diamonds = Wallet().diamondAtom();
    const int chests = GamePresenter::Instance().ChestCnt();
    testsupport::TapChild(game.input(), dialog->contentPane(), "btnClaim");
    testsupport::TapChild(game.input(), dialog->contentPane(), "btnClaim");  // pays nothing more
    EXPECT_EQ(Wallet().goldAtom() - gold, Reward::RewardPresenter::ToAtomUnit(shown.goldAmount()));
    EXPECT_EQ(Wallet().diamondAtom() - diamonds, Reward::RewardPresenter::ToAtomUnit(shown.diamondAmount()));
    game.Run(1.f);
    EXPECT_FALSE(Dialog_LevelReward::isShowing());
    EXPECT_EQ(GamePresenter::Instance().ChestCnt(), chests + 1);
    EXPECT_EQ(Level().LevelNum(), 6);
    EXPECT_FALSE(Level().IsDone());
    EXPECT_NE(MainScene::Instance->levelObj.get(), nullptr);
    EXPECT_NE(GameControllers::Instance->verdict(), GameControllers::Verdict::Right);
    goldAfterClaim = Wallet().goldAtom();
    game.Run(2.f);
    Orvane::SDialogManager::listener().Remove(&opened);
  }

  // Claimed once, gone for good: the third start shows no reward and pays nothing.
  Orvane::Session third;
  RoadStage game(dir.path());
  game.OpenMain();
  engine::LogCapture quiet;
  game.Run(1.5f);
  EXPECT_FALSE(Dialog_LevelReward::isShowing());
  EXPECT_EQ(Wallet().goldAtom(), goldAfterClaim);
  EXPECT_EQ(Level().LevelNum(), 6);
  EXPECT_NE(MainScene::Instance->levelObj.get(), nullptr);
}

// The chest and the prize page follow the flag kept with the reward, whatever the level on
// screen is at the next start.
TEST(PendingLevelReward, TheKeptPrizeFlagDecidesTheChestNotTheLevelOnScreen) {
  bt_test::ScratchDir dir;
  LevelRewardInfo kept;
  kept.goldReward = 40;
  kept.goldMul = 2;
  {
    Orvane::Session first;
    RoadStage game(dir.path());
    game.OpenMain();
    ASSERT_EQ(Level().LevelNum(), 1);  // not a prize level, not done
    PendingLevelReward::Keep(kept, true, 5);
  }
  Orvane::Session second;
  RoadStage game(dir.path());
  game.OpenMain();
  engine::LogCapture quiet;
  const int chests = GamePresenter::Instance().ChestCnt();
  const int64_t gold = Wallet().goldAtom();
  game.Run(1.5f);
  Dialog_LevelReward* dialog = ShownReward(game);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isPrize());
  testsupport::TapChild(game.input(), dialog->contentPane(), "btnClaim");
  game.Run(1.f);
  EXPECT_EQ(Wallet().goldAtom() - gold, Reward::RewardPresenter::ToAtomUnit(80.0));
  EXPECT_EQ(GamePresenter::Instance().ChestCnt(), chests + 1);
  // The level on screen was not done: it is played again.
  EXPECT_EQ(Level().LevelNum(), 1);
}

// A kept reward that cannot be paid as it stands starts the game without a reward dialog and
// with one log line; one the range check dropped is not met again.
TEST(PendingLevelReward, ADamagedKeptRewardShowsNoDialogAndLogsOneLine) {
  struct Case {
    const char* name;
    std::string stored;  // the preference value as it is on disk
    bool dropped;        // read, then dropped (a field out of range, or nothing to pay): not met again
  };
  auto b64 = [](const char* json) { return Orvane::Base64Encode(json); };
  const std::vector<Case> cases = {
      {"not Base64", "%%%", false},
      {"JSON null", b64("null"), false},
      {"wrong type", b64(R"({"levelNum":"three","goldReward":5,"goldMul":1})"), false},
      {"no reward in it", b64(R"({"levelNum":3})"), true},
      {"gold beyond any reward", b64(R"({"levelNum":3,"goldReward":1e300,"goldMul":2})"), true},
      {"negative multiple", b64(R"({"levelNum":3,"goldReward":5,"goldMul":-1})"), true},
      {"level below 1", b64(R"({"levelNum":-7,"goldReward":5,"goldMul":1})"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bt_test::ScratchDir dir;
    {
      Orvane::Session session;
      RoadStage game(dir.path());
      game.engine->Prefs().SetString(Orvane::SDataManager::KeyPrefix() + PendingLevelReward::kStoreName, c.stored);
      engine::LogCapture log;
      game.engine->Scenes().LoadScene("MainScene");
      game.Run(1.5f);
      EXPECT_FALSE(Dialog_LevelReward::isShowing());
      EXPECT_NE(MainScene::Instance->levelObj.get(), nullptr);
      int lines = 0;
      for (const auto& e : log.Entries()) {
        if (e.level >= engine::LogLevel::Warning && e.text.find("PendingLevelReward") != std::string::npos) ++lines;
      }
      EXPECT_EQ(lines, 1);
    }
    if (!c.dropped) continue;
    Orvane::Session again;
    RoadStage game(dir.path());
    engine::LogCapture log;
    game.engine->Scenes().LoadScene("MainScene");
    game.Run(1.5f);
    EXPECT_FALSE(Dialog_LevelReward::isShowing());
    EXPECT_FALSE(log.Contains("PendingLevelReward"));
  }
}

}  // namespace
