// The desktop's stand-ins for moving the phone and for a second finger: what the engine's
// input reports after each key, button and script line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/LegacyUi.h"
#include "host/DeviceStandIns.h"
#include "host/InputRouter.h"
#include "host/ScriptPlayer.h"
#include "ui/Stage.h"
#include "ui/Text.h"

namespace {

using engine::DeviceOrientation;
using host::DeviceStandIns;

class DeviceStandInsTest : public ::testing::Test {
 protected:
  // One frame's worth: the stand-ins move on, then the engine's input takes the events.
  void Frame(double dt = 1.0 / 60.0) {
    standIns.Advance(dt);
    input.BeginFrame();
  }
  const engine::Touch* Finger(int id) const {
    for (int i = 0; i < input.TouchCount(); ++i) {
      if (input.GetTouch(i).fingerId == id) return &input.GetTouch(i);
    }
    return nullptr;
  }
  static void ExpectNear(engine::Float3 a, engine::Float3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  }

  engine::Engine engine;
  engine::Input& input = engine.GetInput();
  ui::Stage stage;
  host::InputRouter router{engine, &stage};
  DeviceStandIns standIns{router};
};

TEST_F(DeviceStandInsTest, TurnKeysSetTheOrientationAndGravityTogether) {
  // Nothing is reported before the first stand-in: the game sees the engine's defaults.
  standIns.KeyDown("A");
  Frame();
  EXPECT_EQ(input.Orientation(), DeviceOrientation::Unknown);

  const struct {
    const char* key;
    DeviceOrientation orientation;
    engine::Float3 gravity;
  } turns[] = {
      {"L", DeviceOrientation::LandscapeLeft, {-1.f, 0.f, 0.f}},
      {"r", DeviceOrientation::LandscapeRight, {1.f, 0.f, 0.f}},
      {"U", DeviceOrientation::PortraitUpsideDown, {0.f, 1.f, 0.f}},
      {"P", DeviceOrientation::Portrait, {0.f, -1.f, 0.f}},
  };
  for (const auto& t : turns) {
    SCOPED_TRACE(t.key);
    standIns.KeyDown(t.key);
    standIns.KeyUp(t.key);
    Frame();
    EXPECT_EQ(input.Orientation(), t.orientation);
    ExpectNear(input.Acceleration(), t.gravity);
    EXPECT_TRUE(input.GetKeyDown(t.key)) << "the key still reaches the game as itself";
  }
}

TEST_F(DeviceStandInsTest, ShakeIsABurstAlongXThatEndsAtGravity) {
  standIns.KeyDown("S");
  standIns.KeyDown("S", /*repeat=*/true);  // a held key shakes once
  int frames = 0, positive = 0, negative = 0;
  for (; standIns.shaking() && frames < 120; ++frames) {
    Frame();
    if (!standIns.shaking()) break;  // the frame that ends it reports gravity
    const float x = input.Acceleration().x;
    EXPECT_GE(std::fabs(x), DeviceStandIns::kShakeAmplitude - 1e-4f);
    positive += x > 0.f;
    negative += x < 0.f;
  }
  EXPECT_EQ(frames, 29);  // the burst's first value, 29 frames, then gravity in the 30th
  EXPECT_GT(positive, 0);
  EXPECT_GT(negative, 0);
  EXPECT_EQ(input.Orientation(), DeviceOrientation::Portrait) << "the device starts upright";
  ExpectNear(input.Acceleration(), {0.f, -1.f, 0.f});
  standIns.KeyUp("S");
}

TEST_F(DeviceStandInsTest, ArrowsTiltWhileHeldAndLevelOnRelease) {
  standIns.KeyDown("Right");
  for (int i = 0; i < 60; ++i) Frame();  // longer than the lean takes
  const float s = std::sin(DeviceStandIns::kMaxTiltDegrees * 3.14159265f / 180.f);
  ExpectNear(input.Acceleration(), {s, -s, 0.f});
  standIns.KeyDown("Up");
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_LT(input.Acceleration().z, -0.1f) << "the top tipped away: the screen faces up more";
  EXPECT_NEAR(std::hypot(input.Acceleration().x, input.Acceleration().y, input.Acceleration().z), 1.f, 1e-4f);
  standIns.KeyUp("Right");
  standIns.KeyUp("Up");
  Frame(0.25);  // half-way back
  EXPECT_GT(input.Acceleration().x, 0.1f);
  Frame(0.5);
  ExpectNear(input.Acceleration(), {0.f, -1.f, 0.f});

  // A script's tilt is where the device rests; a turn levels it.
  standIns.SetTilt(-30.f, 0.f);
  Frame();
  EXPECT_NEAR(input.Acceleration().x, -0.5f, 1e-4f);
  standIns.Turn(DeviceOrientation::LandscapeLeft);
  Frame();
  ExpectNear(input.Acceleration(), {-1.f, 0.f, 0.f});
}

TEST_F(DeviceStandInsTest, SecondFingerPinnedByTheKeyOrTheRightButton) {
  const engine::Float2 a = router.viewport().TargetToScreen(100.f, 200.f);
  const engine::Float2 b = router.viewport().TargetToScreen(700.f, 900.f);
  // F pins touch 1 where the pointer is; the mouse then moves and presses on its own.
  standIns.MouseMove(100.f, 200.f);
  standIns.KeyDown("F");
  standIns.MouseMove(700.f, 900.f);
  standIns.MouseDown(DeviceStandIns::Button::Left, 700.f, 900.f);
  Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  ASSERT_NE(Finger(DeviceStandIns::kSecondFinger), nullptr);
  EXPECT_EQ(Finger(DeviceStandIns::kSecondFinger)->position, a);
  EXPECT_EQ(Finger(0)->position, b);
  // The right button cannot take the finger the key holds.
  standIns.MouseDown(DeviceStandIns::Button::Right, 700.f, 900.f);
  Frame();
  EXPECT_EQ(Finger(DeviceStandIns::kSecondFinger)->position, a);
  standIns.MouseUp(DeviceStandIns::Button::Right, 700.f, 900.f);
  standIns.KeyUp("F");
  standIns.MouseUp(DeviceStandIns::Button::Left, 700.f, 900.f);
  Frame();
  Frame();
  EXPECT_EQ(input.TouchCount(), 0);

  // The right button pins it where it was pressed; the pointer moves on without it.
  standIns.MouseDown(DeviceStandIns::Button::Right, 100.f, 200.f);
  Frame();
  standIns.MouseMove(700.f, 900.f);
  Frame();
  ASSERT_NE(Finger(DeviceStandIns::kSecondFinger), nullptr);
  EXPECT_EQ(Finger(DeviceStandIns::kSecondFinger)->position, a);
  EXPECT_EQ(input.MousePosition(), b);
  EXPECT_FALSE(input.GetMouseButton(0)) << "the right button is no mouse press";
  standIns.MouseUp(DeviceStandIns::Button::Right, 700.f, 900.f);
  Frame();
  EXPECT_FALSE(standIns.secondFingerDown());
}

TEST_F(DeviceStandInsTest, LettersTypeWhileATextInputHasFocus) {
  auto* field = ui::Create<ui::TextInput>();
  stage.root()->AddChild(field);
  stage.SetFocus(field);
  for (const char* key : {"S", "L", "F", "Left"}) standIns.KeyDown(key);
  Frame();
  EXPECT_FALSE(standIns.shaking());
  EXPECT_FALSE(standIns.secondFingerDown());
  EXPECT_EQ(input.Orientation(), DeviceOrientation::Unknown);
  EXPECT_TRUE(input.GetKeyDown("L"));
}

TEST_F(DeviceStandInsTest, LettersTypeWhileALevelTextFieldIsSelected) {
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  engine::GameObject* answer = engine::GameObject::Create("Answer");
  auto* field = answer->AddComponent<engine::InputField>();
  engine::EventSystem::current()->SetSelectedGameObject(answer);
  standIns.KeyDown("R");  // the "r" of "carrot", not a turn to landscape
  Frame();
  EXPECT_EQ(input.Orientation(), DeviceOrientation::Unknown);
  field->interactable = false;  // a field that takes no typing leaves the keys to the stand-ins
  standIns.KeyUp("R");
  standIns.KeyDown("R");
  Frame();
  EXPECT_EQ(input.Orientation(), DeviceOrientation::LandscapeRight);
}

TEST_F(DeviceStandInsTest, ScriptLinesPlayTheStandIns) {
  host::ScriptPlayer player(engine::InputScript::Parse("0 turn PortraitUpsideDown\n"
                                                       "0.5 key S\n"
                                                       "2 tilt 30 0\n"
                                                       "3 key l\n"),
                            router);
  player.Advance(0.0);
  input.BeginFrame();
  EXPECT_EQ(input.Orientation(), DeviceOrientation::PortraitUpsideDown);
  ExpectNear(input.Acceleration(), {0.f, 1.f, 0.f});
  player.Advance(0.5);
  input.BeginFrame();
  EXPECT_TRUE(player.standIns().shaking()) << "a script's key S shakes as the window's does";
  player.Advance(1.5);
  input.BeginFrame();
  EXPECT_FALSE(player.standIns().shaking());
  EXPECT_NEAR(input.Acceleration().x, -0.5f, 1e-4f);  // upside down, turned clockwise
  player.Advance(1.0);
  input.BeginFrame();
  EXPECT_EQ(input.Orientation(), DeviceOrientation::LandscapeLeft);
  EXPECT_TRUE(player.finished());

  // The router alone has no device to move.
  const auto shake = engine::InputScript::Parse("0 shake\n").events.at(0);
  EXPECT_THROW(router.Feed(shake), std::logic_error);
}

}  // namespace
