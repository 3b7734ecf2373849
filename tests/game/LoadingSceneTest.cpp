// The loading scene's timed bar, its consent gate and the held activation of the main scene.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "framework/SDialogManager.h"
#include "framework/Session.h"
#include "game/LoadingPrivacyDialog.h"
#include "game/LoadingScene.h"
#include "game/MainScene.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Stage.h"
#include "ui/Tweens.h"

namespace {

using testsupport::RoadStage;

struct Loading {
  RoadStage game;
  engine::LogCapture log;  // the scene's own lines and the missing music clip
  engine::Ref<LoadingScene> scene;
  int readyAt;  // the second at which the SDK reports ready

  explicit Loading(int sdkReadyAt, engine::PlatformId platform = engine::PlatformId::Desktop, bool returning = false)
      : game({}, 7, platform), readyAt(sdkReadyAt) {
    if (returning) {
      game.engine->Prefs().SetInt(LoadingScene::kEnterCountKey, 1);
      game.engine->Prefs().SetInt(LoadingScene::kAgreeKey, 1);
    }
    LoadingScene::IsSdkReady = [this] { return scene.alive() && scene->timeRunFromStart >= readyAt; };
    game.engine->Scenes().LoadScene(LoadingScene::kSceneName);
    scene = engine::GameObject::Find("LoadingScene")->GetComponent<LoadingScene>();
    game.Frames(1);
  }
  ~Loading() { LoadingScene::IsSdkReady = nullptr; }
  // Runs until the main scene is active; returns the unscaled seconds that took.
  float UntilMain(float limit) {
    const float start = game.engine->GetTime().unscaledTime();
    while (MainScene::Instance == nullptr && game.engine->GetTime().unscaledTime() - start < limit) game.Frames(1);
    return game.engine->GetTime().unscaledTime();
  }
};

TEST(LoadingScene, FirstLaunchWithTheSdkReadyAfterFiveSecondsOpensAtEight) {
  Loading l(5);
  EXPECT_EQ(l.scene->timeNeedForLoad, 15);
  l.game.Run(5.05f);
  EXPECT_EQ(l.scene->timeNeedForLoad, 8);
  EXPECT_FALSE(l.scene->allowSwitchScene);
  // The restarted bar reaches 99 three seconds later, never 100 before the release.
  l.game.Run(2.9f);
  EXPECT_FALSE(l.scene->hasFinishProgress);
  EXPECT_LT(l.scene->progress->value(), 99.0);
  const float at = l.UntilMain(1.f);
  EXPECT_NEAR(at, 8.f, 0.1f);
  ASSERT_NE(MainScene::Instance, nullptr);
  EXPECT_EQ(l.game.engine->Prefs().GetInt(LoadingScene::kAgreeKey, 0), 1);
  EXPECT_EQ(l.game.engine->Prefs().GetInt(LoadingScene::kEnterCountKey, 0), 1);
}

// A restart replaces the running bar animation: the first one, still 10 s from its end,
// must not pull the bar back down once the restarted one has reached 99.
TEST(LoadingScene, RestartingTheBarLeavesOneAnimation) {
  Loading l(5);
  l.scene->OnClickAgree();  // untick: the gate stays shut and the bar stays on screen
  l.game.Run(5.05f);
  ASSERT_EQ(l.scene->timeNeedForLoad, 8);
  ui::ProgressBar* bar = l.scene->progress.get();
  ASSERT_NE(bar, nullptr);
  double last = bar->value();
  while (l.game.engine->GetTime().unscaledTime() < 12.f) {
    l.game.Frames(1);
    ASSERT_GE(bar->value(), last) << "at " << l.game.engine->GetTime().unscaledTime() << " s";
    last = bar->value();
  }
  EXPECT_EQ(bar->value(), 99.0);
  EXPECT_TRUE(l.scene->hasFinishProgress);
  EXPECT_FALSE(ui::Stage::Current().tweens().IsTweening(bar));
}

TEST(LoadingScene, SdkReadyLateChangesNothing) {
  Loading l(13);
  l.game.Run(13.05f);
  EXPECT_EQ(l.scene->timeNeedForLoad, 15);
  EXPECT_TRUE(l.scene->hasSDKLoadingReady);
}

TEST(LoadingScene, ReturningPlayerWithConsentOpensAtTheFirstEvenSecondAfterTheBar) {
  Loading l(100, engine::PlatformId::Desktop, true);
  EXPECT_EQ(l.scene->timeNeedForLoad, 3);
  EXPECT_FALSE(l.scene->agreeBtn->visible());
  l.game.Run(3.5f);
  EXPECT_FALSE(l.scene->allowSwitchScene) << "second 3 is not a check second";
  EXPECT_NEAR(l.UntilMain(2.f), 4.f, 0.1f);
}

TEST(LoadingScene, IphoneNeedsNoTickButStoresConsent) {
  Loading l(100, engine::PlatformId::IPhone);
  l.scene->agreeTicked = false;
  l.UntilMain(20.f);
  ASSERT_NE(MainScene::Instance, nullptr);
  EXPECT_EQ(l.game.engine->Prefs().GetInt(LoadingScene::kAgreeKey, 0), 1);
}

TEST(LoadingScene, UntickedBoxOpensTheConsentDialogAndConfirmOpensTheGate) {
  Loading l(100);
  l.scene->OnClickAgree();  // untick
  EXPECT_FALSE(l.scene->agreeTicked);
  l.game.Run(16.05f);
  EXPECT_TRUE(LoadingPrivacyDialog::isShowing());
  EXPECT_FALSE(l.scene->allowSwitchScene);
  auto* dialog = Orvane::SDialogManager::instance().GetDialog<LoadingPrivacyDialog>();
  ASSERT_TRUE(dialog->onConfirmEnter);
  dialog->onConfirmEnter();
  EXPECT_TRUE(l.scene->allowSwitchScene);
  EXPECT_EQ(l.game.engine->Prefs().GetInt(LoadingScene::kAgreeKey, 0), 1);
  l.UntilMain(1.f);
  EXPECT_NE(MainScene::Instance, nullptr);
}

// Declining on the consent dialog ends the program through the engine's quit (every
// record written, the store saved), which stops the app's frame loop; the app then leaves
// as after Escape (the ctest ConsentDeclinedEndsTheSession runs the program so).
// On Android the close box only closes the dialog, and the next check asks again.
TEST(LoadingScene, DecliningConsentQuitsTheProgramWhereThePlatformAllows) {
  struct Row {
    engine::PlatformId platform;
    const char* button;
    bool quits;
  };
  const Row rows[] = {
      {engine::PlatformId::Desktop, "m_btnNo", true},
      {engine::PlatformId::Desktop, "bg.btnClose", true},
      {engine::PlatformId::Android, "m_btnNo", true},
      {engine::PlatformId::Android, "bg.btnClose", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.button) + (row.platform == engine::PlatformId::Android ? " on Android" : ""));
    Orvane::Session run;  // each row a run of its own
    Loading l(100, row.platform);
    l.scene->OnClickAgree();  // untick
    l.game.Run(17.f);         // the dialog is up and its show animation done
    auto* dialog = Orvane::SDialogManager::instance().GetDialog<LoadingPrivacyDialog>();
    ASSERT_NE(dialog, nullptr);
    testsupport::TapChild(l.game.input(), dialog->contentPane(), row.button);
    EXPECT_EQ(l.game.engine->quitRequested(), row.quits);
    EXPECT_FALSE(LoadingPrivacyDialog::isShowing());
    EXPECT_FALSE(l.scene->allowSwitchScene);
    if (!row.quits) {
      l.game.Run(2.f);
      EXPECT_TRUE(LoadingPrivacyDialog::isShowing()) << "asked again";
    }
  }
}

}  // namespace
