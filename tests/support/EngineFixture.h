#pragma once

// A live engine per test (preferences in memory, a device clock the test sets through
// `deviceMs`, the UTC zone, the default random seed), a log capture that fails the test on
// an error it did not expect, and a probe behaviour that records its life-cycle calls.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace bt_test {

// Calls recorded by every Probe, as "<object name>.<call>", in order.
std::vector<std::string>& ProbeCalls();

// Records each life-cycle call; optional hooks run after the record.
class Probe : public engine::Behaviour {
 public:
  std::function<void(Probe&)> onAwake, onStart, onUpdate, onFixedUpdate, onDestroy;
  // FixedUpdate runs many times a frame; it is recorded only when asked for.
  bool traceFixed = false;

  void Awake() override { Record("Awake", onAwake); }
  void OnEnable() override { Record("OnEnable", nullptr); }
  void Start() override { Record("Start", onStart); }
  void Update() override { Record("Update", onUpdate); }
  void FixedUpdate() override {
    if (traceFixed) Record("FixedUpdate", onFixedUpdate);
    else if (onFixedUpdate) onFixedUpdate(*this);
  }
  void OnDisable() override { Record("OnDisable", nullptr); }
  void OnDestroy() override { Record("OnDestroy", onDestroy); }
  void OnApplicationPause(bool paused) override {
    Record(paused ? "Pause(true)" : "Pause(false)", nullptr);
  }
  void OnApplicationQuit() override { Record("Quit", nullptr); }

 private:
  void Record(const char* call, const std::function<void(Probe&)>& hook);
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  void TearDown() override;

  // The options of the fixture's engine, for tests that make their own.
  engine::EngineOptions Options();

  void Frames(int count, float dt = 0.1f);
  // The recorded probe calls since the last Take, then clears them.
  std::vector<std::string> Take();
  // Passes when an entry of `level` containing `fragment` was logged; forgets the log so
  // that TearDown does not count it as unexpected.
  void ExpectLogged(engine::LogLevel level, std::string_view fragment);

  engine::LogCapture log;
  int64_t deviceMs = 1'700'000'000'000;  // what the device clock reads
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace bt_test
