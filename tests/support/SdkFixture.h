#pragma once

#include "engine/Device.h"
#include "engine/Log.h"
#include "framework/EngineAccess.h"
#include "sdk/DefaultProxy.h"
#include "sdk/Loom.h"
#include "sdk/Mgr.h"
#include "sdk/Sdk.h"

namespace testsupport {

// Starts the SDK side on a pinned platform and device clock. Every test runs in its own
// process, so the process-wide bridge it chooses is that test's alone. The desktop bridge
// runs in test mode (as the app's --test-mode): the SDK's log lines, which these tests
// read, are written only then.
struct SdkFixture {
  explicit SdkFixture(engine::PlatformId platform = engine::PlatformId::Desktop, int64_t nowMs = 1700000000000)
      : nowMs(nowMs) {
    sdk::bridge::proxy::DefaultProxy::SetTestSwitchesOn(true);
    device.SetPlatform(platform);
    device.SetClock([this] { return this->nowMs; });
    device.SetFixedZone(0);
    Orvane::EngineAccess::Use(nullptr, &device);
    sdk::utils::Loom::Current();
    engine::LogCapture quiet;
    sdk::Sdk::OnGameInit();
  }
  ~SdkFixture() { Orvane::EngineAccess::Use(nullptr, nullptr); }
  SdkFixture(const SdkFixture&) = delete;
  SdkFixture& operator=(const SdkFixture&) = delete;

  // One main-thread drain of the dispatcher.
  void Drain(double now = 0.0) { sdk::utils::Loom::Current().Update(now); }

  int64_t nowMs;
  engine::Device device;
};

}  // namespace testsupport
