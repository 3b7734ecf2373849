#pragma once
// A kit level template loaded by id into the running main scene, the way the level flow
// loads one (shrunk by the scene's level scale), and played through input.
#include <string>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/LegacyUi.h"
#include "engine/LevelTemplate.h"
#include "engine/Log.h"
#include "game/MainScene.h"
#include "levels/GameControllers.h"
#include "support/RoadStage.h"

namespace testsupport {

struct KitStage {
  RoadStage game;
  engine::LogCapture log;
  engine::GameObject* level = nullptr;

  explicit KitStage(int id, uint32_t seed = 7) : game({}, seed) {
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

  engine::GameObject* Find(const std::string& path) const {
    engine::GameObject* obj = level != nullptr ? level->FindChild(path) : nullptr;
    if (obj == nullptr) ADD_FAILURE() << "no object " << path << " in the level";
    return obj;
  }
  template <class T>
  T* Get(const std::string& path) const {
    engine::GameObject* obj = Find(path);
    return obj != nullptr ? obj->GetComponent<T>() : nullptr;
  }
  engine::Vector2 World(const std::string& path) const {
    engine::GameObject* obj = Find(path);
    return obj != nullptr ? engine::Vector2(obj->transform().position()) : engine::Vector2();
  }
  // The overlay keeps screen pixels, so an element's place is where the finger goes.
  void PressUi(const std::string& path) {
    engine::Vector2 p = World(path);
    game.Tap({p.x, p.y});
  }
  void TapWorld(const std::string& path) { game.Tap(RoadStage::Screen(World(path))); }
  const std::string& TextOf(const std::string& path) const {
    static const std::string none;
    auto* t = Get<engine::Text>(path);
    return t != nullptr ? t->text : none;
  }

  bool solved() const { return GameControllers::Instance->_checkComplete; }
  bool wrong() const { return GameControllers::Instance->_checkFalse; }
  void ClearWrong() { GameControllers::Instance->_checkFalse = false; }
};

}  // namespace testsupport
