#include "game/GameScenes.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LegacyUi.h"
#include "engine/LevelTemplate.h"
#include "engine/Scene.h"
#include "framework/SCameraAdjust.h"
#include "framework/SceneComponents.h"
#include "game/LoadingScene.h"
#include "game/MainScene.h"
#include "game/MenuScenes.h"
#include "levels/GameControllers.h"
#include "levels/LevelClasses.h"

namespace {

// An effect template: a short-lived marker that removes itself.
engine::GameObject* MakeEffect(engine::GameObject* holder, const char* name) {
  engine::GameObject* e = engine::GameObject::Create(name);
  e->SetParent(holder, false);
  e->AddComponent<AutoDestroy>()->time = 0.5f;
  return e;
}

// An authored effect template (drawn on the in-level overlay, in its design units). When it
// does not load, the loader has named the fault and an empty marker stands in, so a verdict
// still works.
engine::GameObject* LoadEffect(engine::GameObject* holder, const char* path, const char* name) {
  if (engine::GameObject* e = engine::LevelTemplates::Instantiate(path, holder)) return e;
  return MakeEffect(holder, name);
}

void BuildMainScene(engine::Scene&) {
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition(engine::Vector3(0.f, 0.f, -10.f));
  cam->AddComponent<engine::Camera>();
  // On a screen taller than the design the level keeps its width.
  cam->AddComponent<Orvane::SCameraAdjust>();
  // The in-level overlay's canvas renders through this one (it never draws the level).
  engine::GameObject::Create("UICamera")->AddComponent<engine::Camera>();
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

  // The holder stays inactive, so the templates never run; their copies do.
  engine::GameObject* effects = engine::GameObject::Create("[Effects]");
  effects->SetActive(false);
  engine::GameObject* controllers = engine::GameObject::Create("GameControllers");
  auto* gc = controllers->AddComponent<GameControllers>();
  gc->_effectTouch = MakeEffect(effects, "EffectTouch");
  // The verdict marks are templates whose classes the level registry knows.
  RegisterLevelClasses();
  gc->_effectRight = LoadEffect(effects, GameControllers::kEffectRightPath, "EffectRight");
  gc->_effectWrong = LoadEffect(effects, GameControllers::kEffectWrongPath, "EffectWrong");

  engine::GameObject::Create("MainScene")->AddComponent<MainScene>();
}

void BuildLoadingScene(engine::Scene&) {
  engine::GameObject::Create("LoadingScene")->AddComponent<LoadingScene>();
}

}  // namespace

void RegisterGameScenes(engine::SceneManager& scenes) {
  if (!scenes.HasScene(LoadingScene::kSceneName)) scenes.Register(LoadingScene::kSceneName, BuildLoadingScene);
  if (!scenes.HasScene(MainScene::kSceneName)) scenes.Register(MainScene::kSceneName, BuildMainScene);
  // The older level-select front end is off the game's road; its scenes exist so that
  // anything loading them by name finds them.
  RegisterMenuScenes(scenes);
}
