#pragma once
// A level template loaded by id into the running main scene, the way the level flow loads
// one (overlay rebuilt, shrunk by the scene's level scale), and played through input.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/MainScene.h"
#include "levels/GameControllers.h"
#include "support/LevelHands.h"
#include "support/RoadStage.h"

namespace testsupport {

struct KitStage : LevelHands {
  TestModeOn testMode;  // the tracking lines some tests count are debug lines
  RoadStage game;
  engine::LogCapture log;

  explicit KitStage(int id, uint32_t seed = 7) : game({}, seed) {
    fingers = &game;
    game.OpenMain();
    MainScene* scene = MainScene::Instance;
    scene->ShowLevelTemplate(id);
    level = scene->levelObj.get();
    if (level == nullptr) {
      ADD_FAILURE() << "level " << id << " did not load";
      return;
    }
    GameControllers::Instance->ResetGameState();
    game.Frames(1);
  }
};

}  // namespace testsupport
