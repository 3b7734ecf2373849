/*
 * Checks that an Engine passes its options on to its services, and that input fed at the start of
 * a frame is seen by that frame's updates. The option tests make engines of their own, while the
 * input test uses the fixture's engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace {

using engine::Engine;
using engine::EngineOptions;
using engine::GameObject;

TEST(EngineServices, OptionsReachTheServices) {
  bt_test::ScratchDir dir;
  EngineOptions options;
  options.assetsDir = dir / "assets";
  options.dataDir = dir / "data";
  options.randomSeed = 42;
  options.device.SetPlatform(engine::PlatformId::Android);
  options.device.SetClock([] { return int64_t{1'700'000'000'123}; });
  dir.Write("assets/config/hello.txt", "hi");

  // Declared outside the inner scope because the numbers are compared after the first engine has
  // gone. That engine must end before the second is made, as two can't exist at once.
  std::vector<int> draws;
  {
    Engine e(options);
    EXPECT_EQ(e.GetDevice().Platform(), engine::PlatformId::Android);
    EXPECT_EQ(e.GetDevice().UnixTimeSeconds(), 1'700'000'000);
    EXPECT_EQ(e.GetResources().LoadText("config/hello"), "hi");
    EXPECT_EQ(e.GetResources().PersistentDataPath(), dir / "data");
    EXPECT_EQ(e.Prefs().FilePath(), dir / "data" / "prefs.db");
    for (int i = 0; i < 3; ++i) draws.push_back(e.GetRandom().Range(0, 1000));
    e.Prefs().SetInt("coins", 7);
    e.Quit();  // saves the preferences
  }
  // A separate generator with the same seed must give the same numbers, which also shows that the
  // engine drew none before the test did.
  engine::Random same(42);
  for (int d : draws) EXPECT_EQ(d, same.Range(0, 1000));
  // Built from the same options, so it opens the same preferences file and finds the saved coins.
  Engine again(options);
  EXPECT_EQ(again.Prefs().GetInt("coins"), 7);
}

TEST(EngineServices, DefaultPreferencesAreInMemory) {
  Engine e;
  EXPECT_TRUE(e.Prefs().FilePath().empty());
}

class InputFrame : public bt_test::EngineTest {};

TEST_F(InputFrame, InputFedBeforeAFrameIsSeenDuringItsUpdate) {
  auto* p = GameObject::Create("P")->AddComponent<bt_test::Probe>();
  std::vector<bool> down;
  p->onUpdate = [&](bt_test::Probe&) { down.push_back(engine->GetInput().GetMouseButtonDown(0)); };
  engine->AddFrameCallback(engine::FramePhase::BeginFrame, [&] {
    // The frame count has already advanced when this callback runs, so the press arrives in the
    // second frame, ahead of its updates. In the third frame the down edge has passed.
    if (engine->GetTime().frameCount() == 2) engine->GetInput().PointerDown({10, 20});
  });
  Frames(3);
  EXPECT_THAT(down, testing::ElementsAre(false, true, false));
}

}  // namespace
