#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "framework/EngineAccess.h"
#include "framework/SAssetsManager.h"
#include "sdk/DefaultProxy.h"
#include "support/SdkFixture.h"

namespace testsupport {

// An engine on the shipped assets with in-memory preferences, the desktop bridge answering
// every A/B group with `abValues`, and the asset manager bound to the engine's resources.
struct CoreDataFixture {
  explicit CoreDataFixture(nlohmann::ordered_json abValues = nlohmann::ordered_json::object())
      : engine(MakeOptions()) {
    sdk::bridge::proxy::DefaultProxy::SetTestJson(std::move(abValues));
    Orvane::EngineAccess::Use(&engine.Prefs(), &sdkSide.device);
    SAssetsManager::SetInstance(std::make_unique<SAssetsManager>(engine.GetResources(), ""));
  }
  ~CoreDataFixture() {
    SAssetsManager::SetInstance(nullptr);
    Orvane::EngineAccess::Use(nullptr, nullptr);
  }
  CoreDataFixture(const CoreDataFixture&) = delete;
  CoreDataFixture& operator=(const CoreDataFixture&) = delete;

  static void SetAb(nlohmann::ordered_json abValues) {
    sdk::bridge::proxy::DefaultProxy::SetTestJson(std::move(abValues));
  }

  static engine::EngineOptions MakeOptions() {
    engine::EngineOptions options;
    options.assetsDir = BT_ASSETS_DIR;
    return options;
  }

  SdkFixture sdkSide;
  engine::Engine engine;
};

}  // namespace testsupport
