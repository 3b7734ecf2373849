// Each shipped level template played through the main scene: the input that solves it and
// one that fails it.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/SDialogManager.h"
#include "game/Dialog_LevelReward.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "game/MainScene.h"
#include "levels/GameControllers.h"
#include "support/RoadStage.h"

namespace {

using testsupport::RoadStage;

engine::Vector2 WorldOf(const char* path) {
  engine::GameObject* level = MainScene::Instance->levelObj.get();
  engine::GameObject* obj = level != nullptr ? level->FindChild(path) : nullptr;
  if (obj == nullptr) return {};
  return engine::Vector2(obj->transform().position());
}

struct Play {
  testsupport::TestModeOn testMode;  // the tracking lines it counts are debug lines
  RoadStage game;
  engine::LogCapture log;
  Play() { game.OpenMain(); }
  bool solved() const { return GameControllers::Instance->verdict() == GameControllers::Verdict::Right; }
  bool wrong() const { return GameControllers::Instance->verdict() == GameControllers::Verdict::Wrong; }
  int stageFinishes() const {
    int n = 0;
    for (const auto& e : log.Entries()) n += e.text.find("eventName:stage_finish") != std::string::npos;
    return n;
  }
};

void GoToLevel(int index) {
  if (index != 1) MainScene::Instance->LoadTargetLevel(index);
  ASSERT_NE(MainScene::Instance->levelObj.get(), nullptr);
}

TEST(LevelPlaythrough, TapTheRightObject) {
  Play p;
  ASSERT_EQ(LevelPresenter::Instance().LevelNum(), 1);
  ASSERT_EQ(LevelPresenter::Instance().LevelID(), 1);
  p.game.Tap(RoadStage::Screen(WorldOf("Apple")));
  EXPECT_TRUE(p.wrong());
  EXPECT_FALSE(p.solved());
  p.game.Tap(RoadStage::Screen(WorldOf("Carrot")));
  EXPECT_TRUE(p.solved());
  // The completion follows half a second later and queues the reward dialog.
  EXPECT_FALSE(LevelPresenter::Instance().IsDone());
  p.game.Run(0.6f);
  EXPECT_TRUE(LevelPresenter::Instance().IsDone());
  EXPECT_EQ(GamePresenter::Instance().TotalPassLevelCnt(), 1);
  EXPECT_EQ(p.stageFinishes(), 1);
  p.game.Run(1.f);
  EXPECT_TRUE(Dialog_LevelReward::isShowing());
}

TEST(LevelPlaythrough, DragToTheTarget) {
  Play p;
  GoToLevel(2);
  const engine::Vector2 apple = WorldOf("Apple");
  const engine::Vector2 hole = WorldOf("Hole");
  // Dropped half-way: no verdict, the apple stays where it was dropped.
  const engine::Vector2 half = (apple + hole) * 0.5f;
  p.game.Drag(RoadStage::Screen(apple), RoadStage::Screen(half));
  EXPECT_FALSE(p.solved());
  EXPECT_NEAR(WorldOf("Apple").x, half.x, 0.01f);
  p.game.Drag(RoadStage::Screen(half), RoadStage::Screen(hole));
  EXPECT_TRUE(p.solved());
  p.game.Run(0.6f);
  EXPECT_TRUE(LevelPresenter::Instance().IsDone());
}

TEST(LevelPlaythrough, WrongAnswersUntilTheHiddenOne) {
  Play p;
  GoToLevel(3);
  // The hole is tappable but wrong; the rabbit drawn on top of it wins the pick.
  p.game.Tap(RoadStage::Screen(WorldOf("Mole")));
  EXPECT_TRUE(p.wrong());
  GameControllers::Instance->_checkFalse = false;
  p.game.Tap(RoadStage::Screen(WorldOf("Hole") + engine::Vector2(0.55f, 0.f)));
  EXPECT_TRUE(p.wrong());
  EXPECT_FALSE(p.solved());
  p.game.Tap(RoadStage::Screen(WorldOf("Rabbit")));
  EXPECT_TRUE(p.solved());
  p.game.Run(0.6f);
  EXPECT_EQ(p.stageFinishes(), 1);
}

}  // namespace
