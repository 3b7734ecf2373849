#pragma once

#include <filesystem>
#include <memory>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"

namespace testsupport {

// A live engine with pinned device facts (clock, zone) and its preference store: in memory,
// or <dataDir>/prefs.db for restart tests. The framework reaches both through the engine.
struct FrameworkFixture {
  explicit FrameworkFixture(const std::filesystem::path& dataDir = {}, int64_t nowMs = 1700000000000,
                            int32_t zoneOffset = 0) {
    engine::EngineOptions options;
    options.dataDir = dataDir;
    // The game's presenters read the shipped configuration texts at start-up.
    options.assetsDir = BT_ASSETS_DIR;
    options.device.SetFixedZone(zoneOffset);
    engine = std::make_unique<engine::Engine>(std::move(options));
    SetNow(nowMs);
    prefs = &engine->Prefs();
  }
  FrameworkFixture(const FrameworkFixture&) = delete;
  FrameworkFixture& operator=(const FrameworkFixture&) = delete;

  void SetNow(int64_t ms) {
    nowMs = ms;
    engine->GetDevice().SetClock([this] { return nowMs; });
  }
  void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine->Step(dt);
  }

  int64_t nowMs = 0;
  std::unique_ptr<engine::Engine> engine;
  engine::Preferences* prefs = nullptr;
};

}  // namespace testsupport
