// The whole play order: every position of the level table solved in turn by its template's
// solver, through the reward dialog, and what comes after the last authored position.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/LuckyBoxDialog.h"
#include "economy/NewbieTaskDialog.h"
#include "economy/RewardPresenter.h"
#include "engine/LevelTemplate.h"
#include "framework/LanguageMgr.h"
#include "framework/SDialogManager.h"
#include "game/CoreDataPresenter.h"
#include "game/Dialog_LevelReward.h"
#include "game/EvaluateDialog.h"
#include "game/GameConst.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "levels/TapScripts.h"
#include "redeem_side/BlindboxPresenter.h"
#include "support/KitStage.h"
#include "support/LevelSolvers.h"
#include "support/ScreenTaps.h"

namespace {

using testsupport::LevelRun;
using testsupport::LevelSolvers;
using testsupport::RoadStage;

TEST(LevelSequence, EveryPositionHasATemplateItsTextsAndASolver) {
  RoadStage game;
  game.OpenMain();
  const LevelConfig& table = CoreDataPresenter::LevelConfig();
  for (int index = 1; index <= GameConst::MAX_LEVEL; ++index) {
    const int id = table.GetLevelID(index);
    ASSERT_NE(id, 0) << "no row for position " << index;
    std::string text;
    EXPECT_TRUE(Orvane::LanguageMgr::Instance().GetTextByKey("KorvelQuestion_" + std::to_string(id), text)) << id;
    EXPECT_TRUE(Orvane::LanguageMgr::Instance().GetTextByKey("KorvelTip_" + std::to_string(id), text)) << id;
    EXPECT_TRUE(LevelSolvers().contains(id)) << "template " << id << " at position " << index << " has no solver";
  }
  EXPECT_EQ(table.GetLevelID(GameConst::MAX_LEVEL + 1), 0) << "positions beyond the last are drawn at random";
}

// The newbie tasks' dialog (a task done) and the lucky box's offer (enough levels solved)
// open by themselves a second after the road is clear; the player closes each.
void CloseWelfareDialogs(RoadStage& game) {
  auto& dialogs = Orvane::SDialogManager::instance();
  for (int round = 0; round < 4 && (dialogs.dialogCount() > 0 || dialogs.waitListCount() > 0); ++round) {
    game.Run(1.5f);
    Orvane::SDialog* shown = dialogs.GetDialog<NewbieTaskDialog>();
    const char* close = "n0.btnClose";
    if (shown == nullptr) {
      shown = dialogs.GetDialog<LuckyBoxDialog>();
      close = "btnClose";
    }
    if (shown == nullptr) continue;
    for (int f = 0; f < 60 && !shown->touchable(); ++f) game.Frames(1);
    testsupport::TapChild(game.input(), shown->contentPane(), close);
    game.Run(1.f);  // its closing animation takes touches
  }
}

TEST(LevelSequence, AllPositionsInOrderThenTheAuthoredSet) {
  RoadStage game;
  game.OpenMain();
  // Play seconds fill the blind box, which then opens itself some levels on (its own tests
  // play that); here the levels play alone, on a box whose target this run never reaches.
  BlindboxPresenter::Instance().SetCollectTarget(1000000);
  engine::LogCapture log;
  // The desktop stub plays with money mode on: the card level wants the player's chosen game.
  FirstSelectGameSource = [] { return RedeemGameType::ML; };
  const LevelConfig& table = CoreDataPresenter::LevelConfig();
  LevelPresenter& level = LevelPresenter::Instance();
  GamePresenter& counters = GamePresenter::Instance();
  auto& wallet = Reward::RewardPresenter::Instance();
  std::set<int> authored;
  for (int index = 1; index <= GameConst::MAX_LEVEL; ++index) {
    const int id = table.GetLevelID(index);
    authored.insert(id);
    ASSERT_EQ(level.LevelNum(), index);
    ASSERT_EQ(level.LevelIndex(), index);
    ASSERT_EQ(level.LevelID(), id);
    const auto solver = LevelSolvers().find(id);
    ASSERT_NE(solver, LevelSolvers().end()) << "template " << id << " has no solver";
    const int passed = counters.TotalPassLevelCnt();

    LevelRun run(game);
    ASSERT_NE(run.level, nullptr) << "position " << index << ": template " << id << " is not on screen";
    solver->second(run);
    for (int f = 0; f < 10 * 60 && !Dialog_LevelReward::isShowing(); ++f) game.Frames(1);
    ASSERT_TRUE(Dialog_LevelReward::isShowing()) << "position " << index << ": template " << id << " was not solved";
    EXPECT_EQ(counters.TotalPassLevelCnt(), passed + 1) << "position " << index;

    auto* dialog = Orvane::SDialogManager::instance().GetDialog<Dialog_LevelReward>();
    ASSERT_NE(dialog, nullptr);
    const LevelRewardInfo info = dialog->info();
    const int64_t gold = wallet.goldAtom();
    const int64_t diamonds = wallet.diamondAtom();
    for (int f = 0; f < 60 && !dialog->touchable(); ++f) game.Frames(1);  // its show animation
    const int chests = counters.ChestCnt();
    testsupport::TapChild(game.input(), dialog->contentPane(), "btnClaim");
    EXPECT_GT(wallet.goldAtom(), gold) << "position " << index;
    EXPECT_EQ(wallet.goldAtom() - gold, Reward::RewardPresenter::ToAtomUnit(info.goldAmount())) << "position " << index;
    EXPECT_EQ(wallet.diamondAtom() - diamonds, Reward::RewardPresenter::ToAtomUnit(info.diamondAmount()));
    std::printf("position %2d template %3d gold %s diamond %s\n", index, id, wallet.goldString().c_str(),
                wallet.diamondString().c_str());
    for (int f = 0; f < 3 * 60 && level.LevelNum() == index; ++f) game.Frames(1);
    game.Frames(1);  // the next level's components start, as a player would see it first
    // The first and the third chest offer the rating prompt; the player closes it.
    if (counters.ChestCnt() != chests && (counters.ChestCnt() == 1 || counters.ChestCnt() == 3)) {
      Dialogs::EvaluateDialog* prompt = nullptr;
      for (int f = 0; f < 3 * 60 && (prompt == nullptr || !prompt->touchable()); ++f) {
        game.Frames(1);
        prompt = Orvane::SDialogManager::instance().GetDialog<Dialogs::EvaluateDialog>();
      }
      ASSERT_NE(prompt, nullptr) << "position " << index << ": no rating prompt";
      testsupport::TapChild(game.input(), prompt->contentPane(), "node.btnClose");
      for (int f = 0; f < 3 * 60 && Orvane::SDialogManager::instance().dialogCount() > 0; ++f) game.Frames(1);
      game.Run(1.f);  // its closing animation takes touches
    }
    CloseWelfareDialogs(game);
  }
  // Past the authored order the positions are drawn from it.
  EXPECT_EQ(level.LevelNum(), GameConst::MAX_LEVEL + 1);
  EXPECT_GE(level.LevelIndex(), 1);
  EXPECT_LE(level.LevelIndex(), GameConst::MAX_LEVEL);
  EXPECT_TRUE(authored.contains(level.LevelID())) << level.LevelID();
  EXPECT_NE(MainScene::Instance->levelObj.get(), nullptr);
  FirstSelectGameSource = nullptr;
}

// Each solver on its own template, freshly loaded: a fault shows here by template, before the
// whole order runs into it.
class EachSolver : public testing::TestWithParam<int> {};

TEST_P(EachSolver, SolvesItsTemplateWithoutAWrongAnswer) {
  const int id = GetParam();
  FirstSelectGameSource = [] { return RedeemGameType::ML; };  // as in the order run
  testsupport::KitStage k(id);
  LevelRun run(k.game);
  LevelSolvers().at(id)(run);
  for (int f = 0; f < 5 * 60 && !k.solved(); ++f) k.game.Frames(1);
  EXPECT_TRUE(k.solved()) << "template " << id;
  EXPECT_FALSE(k.wrong()) << "template " << id;
  FirstSelectGameSource = nullptr;
}

std::vector<int> SolverIds() {
  std::vector<int> ids;
  for (const auto& [id, solver] : LevelSolvers()) ids.push_back(id);
  return ids;
}

INSTANTIATE_TEST_SUITE_P(Templates, EachSolver, testing::ValuesIn(SolverIds()),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Template" + std::to_string(info.param);
                         });

}  // namespace
