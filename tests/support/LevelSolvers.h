#pragma once
// How a person solves each shipped level template: input only, on the level the running main
// scene shows. The whole play order is played through these, so a template that joins the
// level table brings its solver here.
#include <map>

#include "game/MainScene.h"
#include "support/LevelHands.h"

namespace testsupport {

struct LevelRun : LevelHands {
  RoadStage& game;
  explicit LevelRun(RoadStage& g) : game(g) {
    fingers = &g;
    level = MainScene::Instance != nullptr ? MainScene::Instance->levelObj.get() : nullptr;
  }
};

using LevelSolver = void (*)(LevelRun&);

// Template id -> its solver.
const std::map<int, LevelSolver>& LevelSolvers();

}  // namespace testsupport
