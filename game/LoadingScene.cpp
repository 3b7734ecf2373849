/*
 * Runs the start screen as two tracks that meet in Update. One loads the main scene in the
 * background with its activation held back; the other is a gate, checked on a timer, that opens
 * once the waiting time is over and consent does not stand in the way. The gate only sets
 * allowSwitchScene; Update activates the scene when the load is ready as well. Start prepares
 * both: it reads the stored launch count and consent, picks the countdown's length and sets the
 * timers.
 */
#include "game/LoadingScene.h"

#include <any>
#include <exception>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/SPlayer.h"
#include "framework/Util.h"
#include "game/LoadingPrivacyDialog.h"
#include "game/MainScene.h"
#include "sdk/Sdk.h"
#include "sdk/Track.h"
#include "tween/Ease.h"
#include "ui/Controller.h"
#include "ui/Package.h"
#include "ui/Stage.h"
#include "ui/Text.h"

namespace {

constexpr const char* kCheckSkipKey = "CheckSkipLoading";

engine::Preferences& Prefs() { return engine::Engine::Current().Prefs(); }

// A null component or a missing controller is passed over, so callers can hand in a failed lookup
// unchecked.
void SelectPage(ui::Component* com, const char* controller, const char* page) {
  if (com == nullptr) return;
  if (ui::Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

// 100-ns ticks of unscaled engine time: only differences are logged.
int64_t Ticks() { return static_cast<int64_t>(engine::Engine::Current().GetTime().unscaledTime() * 1e7); }

}  // namespace

// [SECTION] Life cycle

void LoadingScene::Awake() { Orvane::SPlayer::instance().CheckInit(); }

void LoadingScene::Start() {
  // Update drives this timer, so the load begins in a later frame and not inside Start.
  timer.SetTimer(0.2f, [this] { StartLoadScene(); });

  if (ui::Stage::HasCurrent()) {
    try {
      ui::Package::AddPackage("ui/loading");
      if (auto* panel = dynamic_cast<ui::Component*>(ui::Package::CreateObject("loading", "LoadingView"))) {
        ui::Stage::Current().root()->AddChild(panel);
        view = panel;
      }
    } catch (const std::exception& ex) {
      engine::Log::Error(std::string("LoadingScene: the loading panel could not be built: ") + ex.what());
    }
  }
  ui::Component* v = view.get();
  if (v != nullptr) {
    if (auto* text = dynamic_cast<ui::TextField*>(v->GetChild("gText"))) {
      text->SetVar("AppName", sdk::Sdk::GetAppName());
      text->FlushVars();
    }
    agreeBtn = dynamic_cast<ui::Button*>(v->GetChildByPath("mTextBtnNode.m_btn"));
    progress = dynamic_cast<ui::ProgressBar*>(v->GetChild("m_proBar"));
  }
  if (ui::ProgressBar* bar = progress.get()) bar->SetValue(0);

  sdk::SdkTrack::Track512Commit("s_load");

  // A stored count out of range (negative, or at the int's end, where one more overflows)
  // starts again from 0.
  int entered = Prefs().GetInt(kEnterCountKey, 0);
  if (entered < 0 || entered >= 1000000000) {
    engine::Log::Warning(std::string("LoadingScene: stored \"") + kEnterCountKey + "\" " + std::to_string(entered) +
                         " is outside 0 to 1e9; counting from 0");
    entered = 0;
  }
  // An absent or reset count gives 1, which selects the first-open page and the 15-second
  // countdown below; a stored 4 gives 5 and the 3-second one.
  enterGameCount = entered + 1;
  Prefs().SetInt(kEnterCountKey, enterGameCount);
  Prefs().Save();
  Orvane::Util::LogDebugValues(TAG, "进入次数", enterGameCount);

  needAgree = !Orvane::Util::IsIOS();
  SelectPage(v, "platform", Orvane::Util::IsIOS() ? "ios" : "android");
  SelectPage(v, "isFirstOpen", enterGameCount == 1 ? "yes" : "no");

  if (enterGameCount == 1) {
    timeNeedForLoad = kFirstLoadSeconds;
    Orvane::Util::LogDebugValues(TAG, "首次登录");
  } else {
    timeNeedForLoad = kLoadSeconds;
    Orvane::Util::LogDebugValues(TAG, "m_loadTime = " + std::to_string(timeNeedForLoad));
  }
  StartProgress(static_cast<float>(timeNeedForLoad));

  const bool agreed = Prefs().GetInt(kAgreeKey, 0) == 1;
  // With consent stored, the box gets no click handler and cannot clear agreeTicked, which starts
  // true, so the gate does not ask again.
  if (agreed) {
    HidePolicy();
  } else if (ui::Button* box = agreeBtn.get()) {
    box->onClick().Add([this] { OnClickAgree(); });
  }
  SelectPage(textBtnNode(), "tab", agreed ? "yes" : "no");

  if (ui::Component* node = textBtnNode()) {
    // The node has one text for each "tab" page, and the page can change later, so both get the
    // link handler.
    for (const char* name : {"textYes", "textNo"}) {
      if (auto* text = dynamic_cast<ui::RichTextField*>(node->GetChild(name))) {
        text->onClickLink().Add([](ui::EventContext& ev) {
          if (const auto* tag = std::any_cast<std::string>(&ev.data)) OnClickLink(*tag);
        });
      }
    }
  }

  // The period must stay at 1 second: CheckSkipLoading counts its own calls as seconds.
  timer.SetTimer(
      1.f, [this] { CheckSkipLoading(); }, std::string(kCheckSkipKey), 0);
  if (v != nullptr) Orvane::LanguageMgr::AddObserver(v);
}

void LoadingScene::Update() {
  timer.Update(engine::Engine::Current().GetTime().deltaTime());
  // With activation held back, progress of 0.9 counts as loaded; waiting for 1 would rely on the
  // activation that this flag is meant to release.
  if (!isLoadSceneFinish && load && load->progress() >= 0.9f) {
    isLoadSceneFinish = true;
    Orvane::Util::LogDebugValues(
        TAG, "GetItemAsset->finish:" + std::to_string(static_cast<double>(Ticks() - startLoadTick) / 1e7));
  }
  // The gate and the load may finish in either order. isLoadSceneFinish is set only with a load
  // present, so the pointer is valid here, and switchSceneFinish keeps this to one run.
  if (allowSwitchScene && isLoadSceneFinish && !switchSceneFinish) {
    sdk::SdkTrack::Track512Commit("s_load_end");
    if (ui::ProgressBar* bar = progress.get()) bar->SetValue(100);
    load->SetAllowSceneActivation(true);
    switchSceneFinish = true;
  }
}

void LoadingScene::OnDestroy() {
  timer.Clear();
  // The view leaves the language observers before it is disposed, so a language change cannot
  // reach a dead panel.
  if (ui::Component* v = view.get()) {
    Orvane::LanguageMgr::RemoveObserver(v);
    v->Dispose();
  }
}

void LoadingScene::StartLoadScene() {
  Orvane::Util::LogDebugValues(TAG, "GetItemAsset->LoadMainResource");
  startLoadTick = Ticks();
  load = engine::Engine::Current().Scenes().LoadSceneAsync(MainScene::kSceneName);
  if (load) load->SetAllowSceneActivation(false);
}

void LoadingScene::StartProgress(float seconds) {
  hasFinishProgress = false;
  ui::ProgressBar* bar = progress.get();
  if (bar == nullptr) {
    // Without a panel the countdown alone decides.
    return;
  }
  // A restart replaces the running animation; left alive, the first one would go on
  // writing the bar beside the new one and pull it back once the new one ends.
  if (barTween.IsActive()) barTween.Kill();
  // The bar stops at 99; Update writes 100 when the scene is really released.
  barTween =
      bar->TweenValue(99, seconds).SetEase(tween::Ease::OutQuad).OnComplete([this] { hasFinishProgress = true; });
}

// [SECTION] Gate

ui::Component* LoadingScene::textBtnNode() const {
  ui::Component* v = view.get();
  return v != nullptr ? v->GetChild<ui::Component>("mTextBtnNode") : nullptr;
}

// Hiding the box also makes a tick final, as it can no longer be clicked.
void LoadingScene::HidePolicy() {
  SelectPage(textBtnNode(), "tab", "yes");
  if (ui::Button* box = agreeBtn.get()) box->SetVisible(false);
}

void LoadingScene::StoreAgree() {
  Prefs().SetInt(kAgreeKey, 1);
  Prefs().Save();
}

void LoadingScene::OnClickLink(const std::string& tag) {
  if (tag == "link1") {
    sdk::Sdk::Jump2PrivacyCenter("");
  } else if (tag == "link2") {
    sdk::Sdk::Jump2TermsUse("");
  }
}

// agreeTicked starts true, so the first click clears it and the second sets it again. Ticking
// checks the gate at once instead of waiting for the timer, but the countdown still applies.
void LoadingScene::OnClickAgree() {
  if (agreeTicked) {
    agreeTicked = false;
    if (ui::Button* box = agreeBtn.get()) SelectPage(box, "state", "no");
    return;
  }
  agreeTicked = true;
  if (ui::Button* box = agreeBtn.get()) SelectPage(box, "state", "ok");
  HidePolicy();
  CheckSwitchScene();
}

void LoadingScene::CheckSkipLoading() {
  ++timeRunFromStart;
  const bool ready = *IsSdkReady ? IsSdkReady() : sdk::Sdk::IsSdkReady();
  if (!hasSDKLoadingReady && ready) {
    hasSDKLoadingReady = true;
    // Only a long wait is cut, and only once. Ready at second 4 of 15 leaves 11, more than 3, so
    // the limit becomes 7 and the bar restarts for 3 seconds. A 3-second countdown is never
    // changed.
    if (timeNeedForLoad - timeRunFromStart > kLoadSeconds) {
      timeNeedForLoad = timeRunFromStart + kLoadSeconds;
      Orvane::Util::LogDebugValues(TAG, "CheckSkipLoading m_loadTime = " + std::to_string(timeNeedForLoad));
      StartProgress(static_cast<float>(kLoadSeconds));
    }
  }
  // With an interval of 2 the gate is tried on even seconds, so a limit of 3 is met at second 4.
  // An interval of 0 tries it every second and avoids a division by zero.
  if (checkInterval != 0 && timeRunFromStart % checkInterval != 0) return;
  CheckSwitchScene();
}

void LoadingScene::CheckSwitchScene() {
  if (hasSwitchScene) {
    Orvane::Util::LogDebugValues(TAG, "已切换场景");
    return;
  }
  // Either the finished bar or the elapsed count is enough to pass.
  if (!hasFinishProgress && timeRunFromStart < timeNeedForLoad) {
    Orvane::Util::LogDebugValues(TAG, "倒计时没走完", timeRunFromStart, timeNeedForLoad);
    return;
  }
  if (!needAgree || agreeTicked) {
    // Set first so that later timer calls return early and neither store the consent nor dispose
    // the node again.
    hasSwitchScene = true;
    StoreAgree();
    if (ui::Component* node = textBtnNode()) node->Dispose();
    allowSwitchScene = true;
    Orvane::Util::LogDebugValues(TAG, "进入游戏", timeRunFromStart);
    return;
  }
  Orvane::Util::LogDebugValues(TAG, "没点勾");
  // The timer keeps trying the gate while the player reads, so an open dialog must not be opened
  // again.
  if (LoadingPrivacyDialog::isShowing()) {
    Orvane::Util::LogDebugValues(TAG, "窗口显示中");
    return;
  }
  LoadingPrivacyDialog* dialog = LoadingPrivacyDialog::OpenDialog();
  // Declining ends the program where the platform lets a program end itself: on Android and
  // on the desktop (iPhone asks for no consent). The desktop has no back gesture that would
  // leave the dialog either, so its close box declines too; on Android it only closes, and
  // the next gate check asks again.
  dialog->onCancelEnter = [] {
    if (!Orvane::Util::IsIOS()) engine::Engine::Current().Quit();
  };
  if (!Orvane::Util::IsAndroid() && !Orvane::Util::IsIOS()) {
    dialog->onCloseEnter = [] { engine::Engine::Current().Quit(); };
  }
  // The countdown was over before the dialog opened, so with agreeTicked set the closing check
  // goes straight on to the switch.
  dialog->onConfirmEnter = [this] {
    agreeTicked = true;
    if (ui::Button* box = agreeBtn.get()) SelectPage(box, "state", "ok");
    StoreAgree();
    HidePolicy();
    CheckSwitchScene();
  };
}
