#pragma once

// The behaviour of the first scene: runs the framework's one-time start-up, shows a timed
// progress bar, loads the main scene in the background with its activation held back, and
// lets it start only when the countdown has run and, where consent is needed, the player has
// accepted the privacy terms.
//
// Index
//   [SECTION] Life cycle    Awake, Start, Update
//   [SECTION] Gate          CheckSkipLoading, CheckSwitchScene, consent box and dialog

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "framework/STimer.h"
#include "framework/Session.h"
#include "tween/Tween.h"
#include "ui/Component.h"
#include "ui/Ref.h"
#include "ui/Widgets.h"

class LoadingScene : public engine::Behaviour {
 public:
  static constexpr const char* TAG = "LoadingScene";
  static constexpr const char* kSceneName = "LoadingScene";
  static constexpr const char* kEnterCountKey = "start_page_enterGameCount";
  static constexpr const char* kAgreeKey = "start_page_enterAgree";
  static constexpr int kFirstLoadSeconds = 15;
  static constexpr int kLoadSeconds = 3;

  Orvane::STimer timer;
  ui::Ref<ui::Component> view;
  ui::Ref<ui::ProgressBar> progress;
  tween::Tween barTween;  // the bar's running animation, replaced on a restart
  ui::Ref<ui::Button> agreeBtn;
  bool hasSwitchScene = false;
  bool hasFinishProgress = false;
  bool hasSDKLoadingReady = false;
  int timeNeedForLoad = 1;
  int enterGameCount = 0;
  int timeRunFromStart = 0;
  bool needAgree = true;
  bool agreeTicked = true;
  int checkInterval = 2;
  std::shared_ptr<engine::AsyncOperation> load;
  bool allowSwitchScene = false;
  bool switchSceneFinish = false;
  int64_t startLoadTick = 0;
  bool isLoadSceneFinish = false;

  // Whether the native SDK reports ready; tests replace it.
  static inline Orvane::SessionValue<std::function<bool()>> IsSdkReady;

  // [SECTION] Life cycle
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // [SECTION] Gate
  void CheckSkipLoading();
  void CheckSwitchScene();
  void OnClickAgree();
  // The privacy page for "link1", the terms page for "link2"; other tags do nothing.
  static void OnClickLink(const std::string& tag);

 private:
  void StartLoadScene();
  void StartProgress(float seconds);
  void HidePolicy();
  void StoreAgree();
  ui::Component* textBtnNode() const;
};
