#pragma once

// A running engine with a UI stage driven by its frames, the framework started on an empty
// presenter table, and the SDK on the chosen platform. The framework's start-up connects
// the stage to the engine's frame (stage update with the scaled frame time, end-of-frame
// frees; see LibraryFrame). Dialog and localisation tests build on it.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/SPlayer.h"
#include "host/FontMeasurer.h"
#include "sdk/Sdk.h"
#include "ui/UI.h"

namespace testsupport {

struct DialogStage {
  explicit DialogStage(std::filesystem::path assets = BT_ASSETS_DIR,
                       engine::PlatformId platform = engine::PlatformId::Desktop) {
    engine::EngineOptions options;
    options.assetsDir = assets;
    options.device.SetPlatform(platform);
    options.device.SetFixedZone(0);
    options.device.SetClock([] { return int64_t{1700000000000}; });
    engine = std::make_unique<engine::Engine>(std::move(options));
    {
      engine::LogCapture quiet;
      sdk::Sdk::OnGameInit();
    }
    stage = std::make_unique<ui::Stage>();
    host::InstallFontMeasurer(*stage);  // dialogs laid out as on screen
    root = stage->root();
    static const std::vector<Orvane::PresenterRegistration> none;
    Orvane::SPlayer::presenterTable = &none;
    Orvane::SPlayer::instance().CheckInit();
  }
  ~DialogStage() {
    stage.reset();
    ui::Package::RemoveAllPackages();
  }
  DialogStage(const DialogStage&) = delete;
  DialogStage& operator=(const DialogStage&) = delete;

  void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine->Step(dt);
  }
  // Runs frames of `dt` until `seconds` of unscaled time have passed.
  void Run(float seconds, float dt = 0.05f) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }
  float scaledTime() const { return engine->GetTime().time(); }

  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<ui::Stage> stage;
  ui::Root* root = nullptr;
};

}  // namespace testsupport
