#pragma once

#include <filesystem>
#include <memory>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "framework/EngineAccess.h"

namespace testsupport {

// A live engine, a preference store (in memory, or a file for restart tests) and pinned
// device facts, handed to the framework.
struct FrameworkFixture {
  explicit FrameworkFixture(const std::filesystem::path& prefsFile = {}, int64_t nowMs = 1700000000000,
                            int32_t zoneOffset = 0)
      : nowMs(nowMs) {
    device.SetClock([this] { return this->nowMs; });
    device.SetFixedZone(zoneOffset);
    prefs = prefsFile.empty() ? engine::Preferences::OpenInMemory() : engine::Preferences::OpenFile(prefsFile);
    Orvane::EngineAccess::Use(prefs.get(), &device);
    engine = std::make_unique<engine::Engine>();
  }
  ~FrameworkFixture() {
    engine.reset();
    Orvane::EngineAccess::Use(nullptr, nullptr);
  }
  FrameworkFixture(const FrameworkFixture&) = delete;
  FrameworkFixture& operator=(const FrameworkFixture&) = delete;

  void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine->Step(dt);
  }

  int64_t nowMs;
  engine::Device device;
  std::unique_ptr<engine::Preferences> prefs;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace testsupport
