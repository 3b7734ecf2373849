#pragma once

#include <string>
#include <vector>

#include "engine/Log.h"
#include "sdk/DefaultProxy.h"
#include "sdk/Sdk.h"
#include "support/FrameworkFixture.h"

namespace testsupport {

// A live engine over the shipped assets with in-memory preferences and a pinned device
// clock, and the SDK bridge started for the platform the engine reports (the desktop stub
// unless a test pins another platform before). The desktop stub runs in test mode (as the
// app's --test-mode): the SDK's log lines these tests read are written only then.
struct AdFixture {
  explicit AdFixture(int64_t nowMs = 1700000000000) : framework({}, nowMs, 0) {
    sdk::bridge::proxy::DefaultProxy::SetTestSwitchesOn(true);
  }

  void StartSdk() {
    engine::LogCapture quiet;
    sdk::Sdk::OnGameInit();
  }
  engine::Preferences& prefs() { return *framework.prefs; }
  void SetNow(int64_t ms) { framework.SetNow(ms); }

  FrameworkFixture framework;
};

// The texts of the captured lines that contain `fragment`, in order.
inline std::vector<std::string> LinesWith(const engine::LogCapture& capture, const std::string& fragment) {
  std::vector<std::string> out;
  for (const auto& e : capture.Entries()) {
    if (e.text.find(fragment) != std::string::npos) out.push_back(e.text);
  }
  return out;
}

}  // namespace testsupport
