// The play-order positions a phone solves by shaking, turning or two fingers, played at the
// desktop window: keys and mouse buttons through the window's stand-ins (host::DeviceStandIns,
// which render::HandleEvent feeds), each stand-in moved on between frames as the window's
// loop does, until the level's verdict.
#include <string>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "game/LevelPresenter.h"
#include "game/MainScene.h"
#include "host/DeviceStandIns.h"
#include "levels/GameControllers.h"
#include "support/RoadStage.h"

namespace {

using host::DeviceStandIns;
using testsupport::RoadStage;

// A person at the window: the pointer, its two buttons and the keys, in window pixels.
struct AtTheWindow {
  RoadStage game;
  DeviceStandIns standIns{game.input()};

  explicit AtTheWindow(int position) {
    game.OpenMain();
    if (position != 1) MainScene::Instance->LoadTargetLevel(position);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      standIns.Advance(RoadStage::kDt);
      game.engine->Step(RoadStage::kDt);
    }
  }
  // Runs until the verdict is right, at most `seconds`.
  bool RunUntilSolved(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.f) && !solved(); ++i) Frames(1);
    return solved();
  }
  bool solved() const { return GameControllers::Instance->verdict() == GameControllers::Verdict::Right; }

  engine::GameObject* Find(const std::string& path) const {
    engine::GameObject* level = MainScene::Instance->levelObj.get();
    engine::GameObject* obj = level != nullptr ? level->FindChild(path) : nullptr;
    if (obj == nullptr) ADD_FAILURE() << "no object " << path << " in the level";
    return obj;
  }
  // Where the pointer goes for a level object (through the main camera) or an element of
  // the overlay (which keeps screen pixels), as window pixels.
  engine::Float2 Window(engine::Float2 screen) const {
    return game.router->viewport().ScreenToTarget(screen.x, screen.y);
  }
  engine::Float2 OnObject(const std::string& path) const {
    engine::GameObject* obj = Find(path);
    return Window(RoadStage::Screen(obj != nullptr ? engine::Vector2(obj->transform().position()) : engine::Vector2()));
  }
  engine::Float2 OnOverlay(const std::string& path) const {
    engine::GameObject* obj = Find(path);
    const engine::Vector3 p = obj != nullptr ? obj->transform().position() : engine::Vector3();
    return Window({p.x, p.y});
  }

  void Point(engine::Float2 at) { standIns.MouseMove(at.x, at.y); }
  void Press(DeviceStandIns::Button b, engine::Float2 at) {
    Point(at);
    standIns.MouseDown(b, at.x, at.y);
  }
  void Release(DeviceStandIns::Button b, engine::Float2 at) { standIns.MouseUp(b, at.x, at.y); }
  void Click(engine::Float2 at) {
    Press(DeviceStandIns::Button::Left, at);
    Frames(1);
    Release(DeviceStandIns::Button::Left, at);
    Frames(1);
  }
  void Key(std::string_view name) {
    standIns.KeyDown(name);
    Frames(1);
    standIns.KeyUp(name);
    Frames(1);
  }
};

void ExpectTemplate(int position, int id) {
  ASSERT_EQ(LevelPresenter::Instance().LevelIndex(), position);
  ASSERT_EQ(LevelPresenter::Instance().LevelID(), id) << "the play order moved: position " << position;
}

// The race: the pinned finger holds the pony back, the mouse the monkey; the bunny walks over
// the line alone.
TEST(StandInPlaythrough, Position34HoldsBothRivalsWithTwoFingers) {
  AtTheWindow w(34);
  ExpectTemplate(34, 219);
  w.Click(w.OnOverlay("Canvas/BtnStart"));
  w.Point(w.OnObject("Track/Pony"));
  w.standIns.KeyDown(DeviceStandIns::kSecondFingerKey);
  w.Press(DeviceStandIns::Button::Left, w.OnObject("Track/Monkey"));
  EXPECT_TRUE(w.RunUntilSolved(10.f));
  w.Release(DeviceStandIns::Button::Left, w.OnObject("Track/Monkey"));
  w.standIns.KeyUp(DeviceStandIns::kSecondFingerKey);
  w.Frames(1);
}

// Woken by a shake only while upright: on its side the shake does nothing.
TEST(StandInPlaythrough, Position39ShakesUpright) {
  AtTheWindow w(39);
  ExpectTemplate(39, 231);
  w.Key(DeviceStandIns::kLandscapeRightKey);
  w.Key(DeviceStandIns::kShakeKey);
  w.Frames(40);
  EXPECT_FALSE(w.solved());
  w.Key(DeviceStandIns::kPortraitKey);
  w.Key(DeviceStandIns::kShakeKey);
  EXPECT_TRUE(w.RunUntilSolved(1.f));
}

// Upside down the key falls out; dragged near the lock it glides in.
TEST(StandInPlaythrough, Position43TurnsUpsideDownThenDragsTheKey) {
  AtTheWindow w(43);
  ExpectTemplate(43, 239);
  w.Key(DeviceStandIns::kUpsideDownKey);
  const engine::Float2 from = w.OnObject("Key");
  const engine::Float2 to = w.OnObject("Lock");
  w.Press(DeviceStandIns::Button::Left, from);
  w.Frames(1);
  for (int i = 1; i <= 5; ++i) {
    const float t = static_cast<float>(i) / 5.f;
    w.Point({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    w.Frames(1);
  }
  w.Release(DeviceStandIns::Button::Left, to);
  EXPECT_TRUE(w.RunUntilSolved(5.f));
}

// Landscape left stands the rabbit up; landscape right does not.
TEST(StandInPlaythrough, Position48TurnsLandscapeLeft) {
  AtTheWindow w(48);
  ExpectTemplate(48, 249);
  w.Key(DeviceStandIns::kLandscapeRightKey);
  EXPECT_FALSE(w.solved());
  w.Key(DeviceStandIns::kLandscapeLeftKey);
  EXPECT_TRUE(w.RunUntilSolved(0.5f));
}

// Both ends of the cable held at once: the pinned finger or the right button on one end, the
// mouse on the other.
TEST(StandInPlaythrough, Positions53And86HoldBothWireEnds) {
  for (const bool byKey : {true, false}) {
    const int position = byKey ? 53 : 86;
    SCOPED_TRACE(position);
    AtTheWindow w(position);
    ExpectTemplate(position, 112);
    const engine::Float2 a = w.OnObject("WireA");
    const engine::Float2 b = w.OnObject("WireB");
    // One finger alone is not enough.
    w.Press(DeviceStandIns::Button::Left, b);
    w.Frames(3);
    EXPECT_FALSE(w.solved());
    w.Release(DeviceStandIns::Button::Left, b);
    w.Frames(1);
    if (byKey) {
      w.Point(a);
      w.standIns.KeyDown(DeviceStandIns::kSecondFingerKey);
    } else {
      w.Press(DeviceStandIns::Button::Right, a);
    }
    w.Press(DeviceStandIns::Button::Left, b);
    EXPECT_TRUE(w.RunUntilSolved(0.5f));
    w.Release(DeviceStandIns::Button::Left, b);
    if (byKey) {
      w.standIns.KeyUp(DeviceStandIns::kSecondFingerKey);
    } else {
      w.Release(DeviceStandIns::Button::Right, a);
    }
    w.Frames(1);
  }
}

// Held while the phone lies on its left side, the crate stays and the marble rolls out.
TEST(StandInPlaythrough, Position56HoldsTheCrateAndTurnsLandscapeLeft) {
  AtTheWindow w(56);
  ExpectTemplate(56, 257);
  const engine::Float2 crate = w.OnObject("Crate");
  w.Press(DeviceStandIns::Button::Left, crate);
  w.Frames(1);
  w.Key(DeviceStandIns::kLandscapeLeftKey);
  EXPECT_TRUE(w.RunUntilSolved(5.f));
  w.Release(DeviceStandIns::Button::Left, crate);
  w.Frames(1);
}

// A shake shows the stars; the verdict follows.
TEST(StandInPlaythrough, Position62Shakes) {
  AtTheWindow w(62);
  ExpectTemplate(62, 268);
  w.Frames(30);
  EXPECT_FALSE(w.solved()) << "standing still is no shake";
  w.Key(DeviceStandIns::kShakeKey);
  EXPECT_TRUE(w.RunUntilSolved(1.5f));
  w.Frames(40);  // the completion follows the verdict
  EXPECT_TRUE(LevelPresenter::Instance().IsDone());
}

}  // namespace
