/*
 * Drives a three-reel slot machine one frame at a time and checks how the reels start, speed up,
 * slow down and settle on their target ids. The fixture builds a small package from text, makes
 * the machine from it and prepares a config of five icons, which InitWorld must hand over before a
 * spin. Frames then advances the machine's world and the fixture's own clock together, so
 * callbacks can note when something happened, and SettledY tells where a target item came to rest.
 * The last test repeats a spin without the fixture, on the authored package and the registered
 * classes.
 */
#include "levels/LevelClasses.h"
#include "levels/SlotMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/SPlayer.h"
#include "ui/UI.h"

namespace {

// Reels of three 100-pixel rows: the centre row starts at y 100, the window is 300 high.
constexpr const char* kPackage = R"({
  "name": "SlotTest",
  "images": [
    { "name": "icon1", "size": [100, 100], "color": "#FF002800" },
    { "name": "icon2", "size": [100, 100], "color": "#FF005000" },
    { "name": "icon3", "size": [100, 100], "color": "#FF007800" },
    { "name": "icon4", "size": [100, 100], "color": "#FF00A000" },
    { "name": "icon5", "size": [100, 100], "color": "#FF00C800" } ],
  "components": [
    { "name": "Item", "kind": "label", "size": [100, 100],
      "children": [ { "type": "loader", "name": "icon", "size": [100, 100] } ] },
    { "name": "Strip", "size": [100, 300], "children": [
      { "type": "component", "name": "item0", "src": "Item", "pos": [0, 0] },
      { "type": "component", "name": "item1", "src": "Item", "pos": [0, 100] } ] },
    { "name": "SpinBar", "size": [100, 300],
      "children": [ { "type": "component", "name": "container", "src": "Strip" } ] },
    { "name": "Body", "size": [100, 300],
      "children": [ { "type": "component", "name": "spinBar", "src": "SpinBar" } ] },
    { "name": "Machine", "size": [300, 300], "children": [
      { "type": "component", "name": "body0", "src": "Body", "pos": [0, 0] },
      { "type": "component", "name": "body1", "src": "Body", "pos": [100, 0] },
      { "type": "component", "name": "body2", "src": "Body", "pos": [200, 0] } ] }
  ]
})";

constexpr float kFrame = 1.f / 60.f;
constexpr float kCenterY = 100.f;

class SlotMachineTest : public ::testing::Test {
 protected:
  SlotMachineTest() {
    stage = std::make_unique<ui::Stage>();
    // The package has to be there before the machine is made, because the URL in the next call is
    // resolved in it.
    ui::Package::AddPackageFromText(kPackage, "SlotTest.json");
    machine = ui::Package::CreateObjectFromURL<Slot::SlotMachineComponent>("ui://SlotTest/Machine");
    stage->root()->AddChild(machine);
    // Ids and icon numbers match on purpose: a reel told to stop on id 1 must show icon1, which
    // lets a test check the picture as well as the position.
    for (int id = 1; id <= 5; ++id) config.AddItem(id, "ui://SlotTest/icon" + std::to_string(id));
  }
  ~SlotMachineTest() override {
    // The running switch is static and outlives the test. It is turned on again here in case a
    // test that paused the game ended early.
    Orvane::SPlayer::SetRunning(true);
    // Taken down in the reverse order of building: the machine, the stage it was added to, and
    // last the package it came from.
    machine->Dispose();
    stage.reset();
    ui::Package::RemoveAllPackages();
  }

  Slot::SlotMachineWorld& World() { return machine->_slotMachineWorld; }
  std::vector<ui::Component*> Reels() {
    std::vector<ui::Component*> reels;
    for (int i = 0; i < 3; ++i) reels.push_back(machine->GetChild("body" + std::to_string(i))->As<ui::Component>());
    return reels;
  }
  void InitWorld() { machine->SetConfig(config); }
  Slot::SlotSpinBody& Body(int i) { return *World()._bodyList[static_cast<size_t>(i)]; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      World().Update(kFrame);
      // The clock moves after the update, so a callback fired inside it notes the time at which
      // that frame began. The tolerances of a few frames in the timetable test cover this.
      now += kFrame;
    }
  }
  // The settled item's top on the strip's parent, which is where the centre row is.
  float SettledY(int i) {
    ui::Object* target = World().GetSpinBodyTargetShowObj(i);
    // An item's y counts from the strip, and the strip itself moves, so both are added: an item at
    // -300 on a strip at 400 sits at 100. Without a target the result is NAN, which fails a
    // nearness check instead of passing by chance.
    return target == nullptr ? NAN : target->y() + Body(i)._container->y();
  }

  // Declared first, so it is built before the other members and destroyed after them.
  engine::LogCapture log;
  std::unique_ptr<ui::Stage> stage;
  Slot::SlotMachineComponent* machine = nullptr;
  Slot::SlotSpinConfig config;
  float now = 0.f;
};

TEST_F(SlotMachineTest, ConstructFindsThreeReelsAndFillsTheirStrips) {
  ASSERT_EQ(World()._bodyList.size(), 3u);
  EXPECT_EQ(World().GetSpinBodyShowObj(2), Reels()[2]);
  InitWorld();
  Slot::SlotSpinBody& b = Body(0);
  EXPECT_FLOAT_EQ(b._itemHeight, 100.f);
  EXPECT_FLOAT_EQ(b._centerPosition.y, kCenterY);
  ASSERT_EQ(b._itemList.size(), 5u);
  // The bottom item hangs out of the window, so it waits above the top one.
  EXPECT_EQ(b._itemList[0].id, 5);
  EXPECT_FLOAT_EQ(b._itemList[0].showObj->y(), -100.f);
  EXPECT_EQ(b._itemList[0].showObj->icon(), "ui://SlotTest/icon5");
  // The authored strip has only two items; the config brings it to one per entry.
  EXPECT_EQ(b._container->numChildren(), 5);
  EXPECT_FALSE(Reels()[0]->touchable());
}

TEST_F(SlotMachineTest, SpinStopsEveryReelOnItsTargetOnTheDefaultTimetable) {
  InitWorld();
  // Minus one marks a moment not seen yet; the clock starts at 0, so it cannot be mistaken for a
  // time.
  std::vector<float> started(3, -1.f), speedUpDone(3, -1.f), slowing(3, -1.f), stopped(3, -1.f);
  World().AddOnOneSpinBodyStart([&](int i) { started[static_cast<size_t>(i)] = now; });
  World().AddOnOneSpinBodyStop([&](int i) { stopped[static_cast<size_t>(i)] = now; });
  int finished = 0;
  machine->onSpinFinish().Add([&] { ++finished; });

  machine->StartSpin({3, 1, 4});
  EXPECT_FALSE(machine->AllowStop());
  for (int f = 0; f < 60 * 8 && finished == 0; ++f) {
    Frames(1);
    for (int i = 0; i < 3; ++i) {
      // The steps are passing states, so they are sampled after every frame and only the first
      // sighting is kept.
      const auto step = Body(i)._velocityStep;
      if (speedUpDone[i] < 0 && step == Slot::VelocityStep::SpeedUpFinish) speedUpDone[i] = now;
      if (slowing[i] < 0 && step == Slot::VelocityStep::SpeedDownStart) slowing[i] = now;
    }
  }
  // Stops the test here if the spin never finished, since the times below would then still hold
  // -1.
  ASSERT_EQ(finished, 1);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("reel " + std::to_string(i));
    const float fi = static_cast<float>(i);
    // The times build on each other. Reel 2 starts at 0.5 + 0.5 x 2 = 1.5 seconds, is up to speed
    // at 2.5, and begins to slow 1 + 0.5 x 2 = 2 seconds later, at 4.5.
    EXPECT_NEAR(started[i], 0.5f + 0.5f * fi, 2 * kFrame);
    EXPECT_NEAR(speedUpDone[i], started[i] + 1.f, 2 * kFrame);
    EXPECT_NEAR(slowing[i], speedUpDone[i] + 1.f + 0.5f * fi, 4 * kFrame);  // armed and fired on later frames
    EXPECT_GT(stopped[i], slowing[i] + 0.5f);
    EXPECT_NEAR(SettledY(i), kCenterY, 1e-3f);
    EXPECT_TRUE(Body(i).isSpinFinish());
  }
  EXPECT_EQ(World().GetSpinBodyTargetShowObj(1)->icon(), "ui://SlotTest/icon1");
  EXPECT_FALSE(World()._isPlaying);
}

TEST_F(SlotMachineTest, RepeatedStartOrStopChangesNothing) {
  InitWorld();
  World().StartSpin({2, 2, 2});
  World().StartSpin({4, 4, 4});
  // The second start is ignored while the reels are spinning, so the first targets stand.
  EXPECT_EQ(World().GetSpinBodyTargetId(0), 2);
  Frames(60 * 2);  // reel 0 is past its speed-up
  Body(0).StopSpin(1.f, false);
  const float left = Body(0)._timer.GetLeftTime("stop");
  // Asks for an immediate stop; if it armed the timer again, the time left would drop instead of
  // staying equal.
  Body(0).StopSpin(0.f, false);
  EXPECT_FLOAT_EQ(Body(0)._timer.GetLeftTime("stop"), left);
}

TEST_F(SlotMachineTest, SpinWinIdNeedsEveryReelOnTheSameTarget) {
  InitWorld();
  struct Case {
    std::vector<int> targets;
    int win;
  };
  // The odd reel is once the last and once the first, so comparing just one pair of neighbours
  // would not pass. A result of 0 means no win.
  for (const Case& c : {Case{{3, 3, 3}, 3}, Case{{3, 3, 1}, 0}, Case{{1, 3, 3}, 0}}) {
    // Setting the config again clears the spin of the previous case; a start during a running spin
    // would be ignored and keep the old targets.
    InitWorld();
    World().StartSpin(c.targets);
    EXPECT_EQ(World().spinWinId(), c.win);
  }
}

TEST_F(SlotMachineTest, ReelsFreezeWhileTheGameIsPausedAndResumeWhereTheyWere) {
  InitWorld();
  World().StartSpin({1, 1, 1});
  // Reel 0 starts after about half a second, so after one second it is in the middle of its
  // speed-up, where a pause would show most.
  Frames(60);
  const float y = Body(0)._position.y;
  const float velocity = Body(0)._velocity;
  Orvane::SPlayer::SetRunning(false);
  Frames(120);
  EXPECT_FLOAT_EQ(Body(0)._position.y, y);
  Orvane::SPlayer::SetRunning(true);
  Frames(1);
  EXPECT_GT(Body(0)._position.y, y);
  // The speed has not dropped either, so the speed-up goes on from where it was instead of
  // starting again.
  EXPECT_GE(Body(0)._velocity, velocity);
}

// A stop asked for before the reels move used to divide by their zero speed, so the slow-down
// never came; the settling leg divides by the speed the slow-down leaves, here below zero.
TEST_F(SlotMachineTest, AStopBeforeTheReelsMoveStillSettles) {
  InitWorld();
  int finished = 0;
  World().AddOnSpinFinish([&] { ++finished; });
  World().StartSpin({1, 1, 1});
  EXPECT_FLOAT_EQ(Body(0).CalcRunToTargetDeltaTime(), 0.f);
  World().StopSpin(0);
  for (int i = 0; i < 3; ++i) {
    // A stop delay of 0 still leaves the reels staggered: 1, 1.5 and 2 seconds.
    EXPECT_NEAR(Body(i)._timer.GetLeftTime("stop"), 1.f + 0.5f * static_cast<float>(i), 1e-5f);
  }
  Frames(60 * 4);
  ASSERT_EQ(finished, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(std::isfinite(Body(i)._position.y));
    EXPECT_NEAR(SettledY(i), kCenterY, 1e-3f);
  }
}

// A target no item carries could never settle, so the spin is refused as a whole.
TEST_F(SlotMachineTest, UnknownTargetsOrTooFewTargetsStartNothing) {
  InitWorld();
  // The first list has the right length but an unknown id in the middle, the second is one target
  // short. In both cases even the reels with a valid target must stay still.
  for (const std::vector<int>& targets : {std::vector<int>{1, 99, 1}, std::vector<int>{1, 1}}) {
    World().StartSpin(targets);
    EXPECT_FALSE(World()._isPlaying);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Body(i)._spinning);
  }
  World().StartSpinBody(0, 42);
  EXPECT_FALSE(Body(0)._spinning);
  // Each refused start warns exactly once: the id 99, the short list, and the id 42 on a single
  // reel.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no item with id 99"));

  // The refusals leave nothing behind that would block a proper spin afterwards.
  World().StartSpin({1, 2, 3});
  Frames(60 * 8);
  EXPECT_NEAR(SettledY(2), kCenterY, 1e-3f);
}

}  // namespace

namespace {

TEST(SlotMachinePackage, TheAuthoredMachineIsMadeAsTheSlotClassAndSpins) {
  engine::LogCapture log;
  engine::EngineOptions options;
  options.assetsDir = BT_ASSETS_DIR;
  engine::Engine engine(std::move(options));
  auto stage = std::make_unique<ui::Stage>();
  ui::Package::AddPackage("ui/SlotMachine");
  // The registration must come before the machine is created, so that its URL yields the slot
  // class and the cast below does not give null.
  RegisterLevelClasses();
  auto* machine = ui::Package::CreateObjectFromURL(Slot::SlotMachineComponent::kUrl)->As<Slot::SlotMachineComponent>();
  ASSERT_NE(machine, nullptr);
  Slot::SlotSpinConfig config;
  for (const char* icon : {"cherry", "lemon", "bell", "seven"}) {
    // The id is the list's size plus one before the entry goes in, so cherry is 1 and seven is 4,
    // the target used below.
    config.AddItem(static_cast<int>(config.itemList.size()) + 1, std::string("ui://SlotMachine/") + icon);
  }
  machine->SetConfig(config);
  int finished = 0;
  machine->onSpinFinish().Add([&] { ++finished; });
  machine->StartSpin({4, 4, 4});
  for (int f = 0; f < 60 * 8 && finished == 0; ++f) machine->_slotMachineWorld.Update(kFrame);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(machine->_slotMachineWorld.spinWinId(), 4);
  EXPECT_EQ(machine->_slotMachineWorld.GetSpinBodyTargetShowObj(0)->icon(), "ui://SlotMachine/seven");
  machine->Dispose();
  stage.reset();
  ui::Package::RemoveAllPackages();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

}  // namespace
