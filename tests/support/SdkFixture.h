#pragma once

#include "engine/Log.h"
#include "framework/UtilPlatform.h"
#include "sdk/Loom.h"
#include "sdk/Mgr.h"
#include "sdk/Sdk.h"

namespace testsupport {

// Starts the SDK side on a pinned platform and device clock. Every test runs in its own
// process, so the process-wide bridge it chooses is that test's alone.
struct SdkFixture {
  explicit SdkFixture(Orvane::UtilPlatform::Kind kind = Orvane::UtilPlatform::Kind::Desktop,
                      int64_t nowMs = 1700000000000) {
    Orvane::UtilPlatform::KindOverride = kind;
    Orvane::UtilPlatform::ClockOverride = [this] { return this->nowMs; };
    this->nowMs = nowMs;
    sdk::utils::Loom::Current();
    engine::LogCapture quiet;
    sdk::Sdk::OnGameInit();
  }
  ~SdkFixture() {
    Orvane::UtilPlatform::KindOverride.reset();
    Orvane::UtilPlatform::ClockOverride = nullptr;
  }
  SdkFixture(const SdkFixture&) = delete;
  SdkFixture& operator=(const SdkFixture&) = delete;

  // One main-thread drain of the dispatcher.
  void Drain(double now = 0.0) { sdk::utils::Loom::Current().Update(now); }

  int64_t nowMs;
};

}  // namespace testsupport
