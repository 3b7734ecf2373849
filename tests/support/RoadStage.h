#pragma once
// The game on its shipped assets: engine, UI stage, SDK on the desktop stub, the game's
// presenter table and scenes. Tests open the main scene and play through the input router,
// the road a player's input takes from the window.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/AwardPresenter.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Vector2.h"
#include "framework/SPlayer.h"
#include "game/GameScenes.h"
#include "game/PresenterRegistry.h"
#include "host/FontMeasurer.h"
#include "host/InputRouter.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemPresenter.h"
#include "sdk/DefaultProxy.h"
#include "sdk/Sdk.h"
#include "ui/UI.h"

namespace testsupport {

// Test mode, as the app's --test-mode gives it: the desktop bridge reports the SDK's log
// flag on, so the game shows its test buttons and panels and writes its debug lines (some
// tests read those). Declare it before the RoadStage it is for; it lasts the session.
struct TestModeOn {
  TestModeOn() { sdk::bridge::proxy::DefaultProxy::SetTestSwitchesOn(true); }
};

// The game's adapter with the redeem walk-through (game choice, account name, guides) held
// back, as the adapter does while a game is in progress.
struct NoRedeemGuideAdapter : XRedeemConfigAdapter {
  bool AllowShowXRedeemGuide() override { return false; }
};
inline const std::vector<XRedeemConfigAdapterFactory>& NoRedeemGuideAdapters() {
  static const std::vector<XRedeemConfigAdapterFactory> table{[] { return std::make_unique<NoRedeemGuideAdapter>(); }};
  return table;
}

struct RoadStage {
  static constexpr float kDt = 1.f / 60.f;

  // The main road's tests play levels and their dialogs; the redeem walk-through and the
  // double-payout guide (which comes once the diamonds reach its item) open nothing by
  // themselves unless a test asks for them before OpenMain.
  bool redeemGuide = false;
  // Nor does the sign-in dialog that opens by itself once the guides are over, unless a test
  // asks for it (or puts its own opener in place) before OpenMain.
  bool signDialog = false;

  explicit RoadStage(const std::filesystem::path& dataDir = {}, uint32_t seed = 7,
                     engine::PlatformId platform = engine::PlatformId::Desktop) {
    engine::EngineOptions options;
    options.assetsDir = BT_ASSETS_DIR;
    options.dataDir = dataDir;
    options.randomSeed = seed;
    options.device.SetPlatform(platform);
    options.device.SetFixedZone(0);
    options.device.SetClock([] { return int64_t{1700000000000}; });
    engine = std::make_unique<engine::Engine>(std::move(options));
    {
      engine::LogCapture quiet;
      sdk::Sdk::OnGameInit();
    }
    stage = std::make_unique<ui::Stage>();
    host::InstallFontMeasurer(*stage);  // the game's texts laid out as on screen
    Orvane::SPlayer::presenterTable = &PresenterRegistry();
    RegisterGameScenes(engine->Scenes());
    router = std::make_unique<host::InputRouter>(*engine, stage.get());
  }
  ~RoadStage() {
    router.reset();
    engine->Quit();
    engine.reset();
    stage.reset();
    ui::Package::RemoveAllPackages();
  }
  RoadStage(const RoadStage&) = delete;
  RoadStage& operator=(const RoadStage&) = delete;

  void OpenMain() {
    if (!redeemGuide) XRedeemHelper::adapterTable = &NoRedeemGuideAdapters();
    if (!signDialog && !Award::AwardPresenter::links->openSignDialogDelay) {
      Award::AwardPresenter::links->openSignDialogDelay = [] {};
    }
    engine::LogCapture capture;
    engine->Scenes().LoadScene("MainScene");
    Frames(2);
    if (!redeemGuide) XRedeemPresenter::Instance().set_DoubleGuideEnd(true);
    for (const auto& e : capture.Entries()) {
      if (e.level >= engine::LogLevel::Error) {
        ADD_FAILURE() << "opening the main scene logged: " << e.text;
      }
    }
  }
  void Frames(int count, float dt = kDt) {
    for (int i = 0; i < count; ++i) engine->Step(dt);
  }
  void Run(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f)); }

  // Where a test's input goes: screen pixels (y up) as engine::Input has them, or stage
  // units through TapStage; each press reaches the level scene and the UI stage alike.
  host::InputRouter& input() { return *router; }
  // The screen pixel of a world point through the main camera.
  static engine::Float2 Screen(engine::Vector2 world) {
    engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(engine::Vector3(world.x, world.y, 0.f));
    return {s.x, s.y};
  }
  void Tap(engine::Float2 at) {
    input().PointerDown(at);
    Frames(1);
    input().PointerUp(at);
    Frames(1);
  }
  void Drag(engine::Float2 from, engine::Float2 to, int steps = 5) {
    input().PointerDown(from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(steps);
      input().PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      Frames(1);
    }
    input().PointerUp(to);
    Frames(1);
  }

  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<ui::Stage> stage;
  std::unique_ptr<host::InputRouter> router;
};

}  // namespace testsupport
