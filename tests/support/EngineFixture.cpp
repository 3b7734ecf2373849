/*
 * Implements the engine test fixture and the probe's recording, which meet in one process-wide
 * call list that every fixture clears on construction.
 */
#include "EngineFixture.h"

namespace bt_test {

std::vector<std::string>& ProbeCalls() {
  static std::vector<std::string> calls;
  return calls;
}

void Probe::Record(const char* call, const std::function<void(Probe&)>& hook) {
  // Recorded before the hook runs, so calls that the hook triggers appear after their cause.
  ProbeCalls().push_back(gameObject()->name() + "." + call);
  if (hook) hook(*this);
}

// The engine is the last member declared, so the log capture and deviceMs already exist when it is
// built.
EngineTest::EngineTest() : engine(std::make_unique<engine::Engine>(Options())) {
  ProbeCalls().clear();
}

engine::EngineOptions EngineTest::Options() {
  engine::EngineOptions o;
  // Reads deviceMs at each query through `this`, so an engine using these options must not outlive
  // the fixture.
  o.device.SetClock([this] { return deviceMs; });
  o.device.SetFixedZone(0);
  return o;
}

void EngineTest::TearDown() {
  for (const auto& e : log.Entries()) {
    if (e.level == engine::LogLevel::Error || e.level == engine::LogLevel::Exception) {
      ADD_FAILURE() << "unexpected " << engine::LogLevelName(e.level) << ": " << e.text;
    }
  }
}

void EngineTest::Frames(int count, float dt) {
  for (int i = 0; i < count; ++i) engine->Step(dt);
}

std::vector<std::string> EngineTest::Take() {
  std::vector<std::string> out;
  out.swap(ProbeCalls());
  return out;
}

void EngineTest::ExpectLogged(engine::LogLevel level, std::string_view fragment) {
  EXPECT_TRUE(log.Contains(level, fragment))
      << "expected a " << engine::LogLevelName(level) << " containing \"" << fragment << "\"";
  // Clears every entry, so check any other expected line first.
  log.Clear();
}

}  // namespace bt_test
