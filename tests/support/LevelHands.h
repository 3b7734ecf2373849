#pragma once
// The level template on screen, looked at and played by input: find its objects, tap or
// drag them through the main camera, press its legacy-UI elements.
#include <string>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/LegacyUi.h"
#include "levels/GameControllers.h"
#include "support/RoadStage.h"

namespace testsupport {

struct LevelHands {
  RoadStage* fingers = nullptr;
  engine::GameObject* level = nullptr;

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
    fingers->Tap({p.x, p.y});
  }
  void TapWorld(const std::string& path) { fingers->Tap(RoadStage::Screen(World(path))); }
  void DragWorld(const std::string& from, const std::string& to, int steps = 5) {
    fingers->Drag(RoadStage::Screen(World(from)), RoadStage::Screen(World(to)), steps);
  }
  const std::string& TextOf(const std::string& path) const {
    static const std::string none;
    auto* t = Get<engine::Text>(path);
    return t != nullptr ? t->text : none;
  }

  bool solved() const { return GameControllers::Instance->verdict() == GameControllers::Verdict::Right; }
  bool wrong() const { return GameControllers::Instance->verdict() == GameControllers::Verdict::Wrong; }
  void ClearWrong() { GameControllers::Instance->_checkFalse = false; }
};

}  // namespace testsupport
