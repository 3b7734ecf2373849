// Gesture and sensor level templates played through engine input and the frame driver.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Input.h"
#include "engine/LegacyUi.h"
#include "engine/LevelTemplate.h"
#include "engine/SpriteRenderer.h"
#include "framework/SDialogManager.h"
#include "game/Dialog_LevelReward.h"
#include "levels/GestureScripts.h"
#include "levels/TapElements.h"
#include "levels/UiControllers.h"
#include "support/KitStage.h"

namespace {

using engine::DeviceOrientation;
using engine::Vector2;
using testsupport::KitStage;
using testsupport::RoadStage;

engine::Float2 ScreenOf(Vector2 world) { return RoadStage::Screen(world); }

// Holds the pointer on `from` and moves it by `step` pixels per frame, back and forth.
void Rub(KitStage& k, engine::Float2 from, float step, int frames) {
  k.game.input().PointerDown(from);
  k.game.Frames(1);
  // The direction flips every four frames, so with a step of 20 the finger never strays more than
  // 80 pixels from its start and stays on a small target. The pointer is still down when this
  // returns.
  for (int i = 0; i < frames; ++i) {
    const float dx = (i / 4) % 2 == 0 ? step : -step;
    from.x += dx;
    k.game.input().PointerMove(from);
    k.game.Frames(1);
  }
}

// [SECTION] Question tap

TEST(GestureQuestionTap, TheQuestionTextIsTheAnswerUntilTheLevelEnds) {
  KitStage k(214);
  UiControllers* ui = UiControllers::Instance;
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(ui->txt_Question.get(), nullptr);
  k.TapWorld("Boxes/BoxB");
  EXPECT_TRUE(k.wrong()) << "a box is a wrong answer";
  EXPECT_FALSE(k.solved());
  // The question belongs to the interface, whose positions are already in screen pixels, so this
  // point goes to Tap without the world conversion.
  const Vector2 q(ui->txt_Question->transform()->position());
  k.game.Tap({q.x, q.y});
  EXPECT_TRUE(k.solved());
  k.game.Frames(1);
  EXPECT_FALSE(ui->txt_Question->raycastTarget) << "after the level a tap on the question is no answer";
  EXPECT_FALSE(ui->txt_Question->gameObject()->GetComponent<QuestionManagers>()->_isRight);
}

// [SECTION] Race

struct Race {
  // The stage comes first because the members below look up their objects in it as they are
  // initialised.
  KitStage k{219};
  LevelScript_19* race = k.level->GetComponent<LevelScript_19>();
  engine::GameObject* monkey = k.Find("Track/Monkey");
  engine::GameObject* pony = k.Find("Track/Pony");
  engine::GameObject* bunny = k.Find("Track/Bunny");
  float X(engine::GameObject* a) const { return a->transform().position().x; }
  // Fingers from 1 up: touch 0 is the mouse's, which presses the buttons meanwhile.
  void Hold(int finger, engine::GameObject* a) {
    // The touch lands where the animal is at this moment. The animals move, so a position read
    // earlier could miss.
    k.game.input().TouchBegan(finger, ScreenOf(Vector2(a->transform().position())));
  }
};

TEST(GestureRace, HoldingBothRivalsLetsTheBunnyWin) {
  Race r;
  EXPECT_EQ(r.k.TextOf("Canvas/BtnStart/Label"), "Start");
  r.k.PressUi("Canvas/BtnStart");
  ASSERT_TRUE(r.race->_isStarted);
  EXPECT_FALSE(r.k.Get<engine::Button>("Canvas/BtnStart")->interactable);
  EXPECT_EQ(r.k.Get<engine::Image>("Canvas/BtnStart")->color, gesturecolors::grey);
  r.Hold(1, r.monkey);
  r.Hold(2, r.pony);
  // The touches take effect when the next frame reads them, so the flags can be checked only after
  // it.
  r.k.game.Frames(1);
  EXPECT_FALSE(r.race->_canMoveMonkey);
  EXPECT_FALSE(r.race->_canMovePony);
  const float monkeyAt = r.X(r.monkey);
  const float before = r.X(r.bunny);
  r.k.PressUi("Canvas/BtnHop");
  // The press itself takes two frames, during which the bunny also runs at its own speed. Those
  // two steps are added to the hop.
  EXPECT_NEAR(r.X(r.bunny) - before, LevelScript_19::kHop + 2 * LevelScript_19::kBunnySpeed * RoadStage::kDt, 1e-4f);
  // The limit of 600 frames makes a race that never ends fail the check below instead of hanging
  // the test.
  for (int i = 0; i < 600 && !r.k.solved(); ++i) r.k.game.Frames(1);
  EXPECT_TRUE(r.k.solved());
  EXPECT_FALSE(r.k.wrong());
  EXPECT_FLOAT_EQ(r.X(r.monkey), monkeyAt) << "a held animal stands still";
  EXPECT_GT(r.X(r.bunny), LevelScript_19::kFinishX);
}

TEST(GestureRace, ARivalOverTheLineLosesAndTheRaceResetsASecondLater) {
  Race r;
  // Kept from before the race, since the reset has to bring the bunny back to exactly this place.
  const float start = r.X(r.bunny);
  r.k.PressUi("Canvas/BtnStart");
  // The pony is let go again: its finger lifts.
  r.Hold(1, r.pony);
  r.k.game.Frames(1);
  EXPECT_FALSE(r.race->_canMovePony);
  // Lifting the finger gives the pony its run back, so holding a rival works only while the touch
  // lasts.
  r.k.game.input().TouchEnded(1, ScreenOf(Vector2(r.pony->transform().position())));
  r.k.game.Frames(2);
  EXPECT_TRUE(r.race->_canMovePony);
  for (int i = 0; i < 600 && !r.k.wrong(); ++i) r.k.game.Frames(1);
  ASSERT_TRUE(r.k.wrong());
  EXPECT_FALSE(r.k.solved());
  EXPECT_GT(r.X(r.pony), LevelScript_19::kFinishX);
  r.k.PressUi("Canvas/BtnHop");
  EXPECT_FALSE(r.race->_isStarted) << "no clicks until the reset";
  r.k.game.Run(1.f);
  EXPECT_TRUE(r.race->_canClick);
  EXPECT_FLOAT_EQ(r.X(r.bunny), start);
  EXPECT_TRUE(r.k.Get<engine::Button>("Canvas/BtnStart")->interactable);
  EXPECT_EQ(r.k.Get<engine::Image>("Canvas/BtnStart")->color, engine::Color::white());
}

TEST(GestureRace, TheBunnyCrossingInTheFrameARivalDoesIsWrong) {
  Race r;
  r.k.PressUi("Canvas/BtnStart");
  // Both animals are placed by hand so that the single frame below decides for each of them. The
  // rival's crossing outweighs the bunny's, so a tie is a loss.
  r.monkey->transform().SetPosition(engine::Vector3(1.495f, r.monkey->transform().position().y, 0.f));
  r.bunny->transform().SetPosition(engine::Vector3(1.595f, r.bunny->transform().position().y, 0.f));
  r.k.game.Frames(1);
  EXPECT_TRUE(r.k.wrong());
  EXPECT_FALSE(r.k.solved());
}

// [SECTION] Spinner

TEST(GestureSpinner, AddAndDecWrapAndZeroIsSkippedGoingDown) {
  struct Case {
    std::string presses;  // + or -
    int shown;
  };
  // Going up, nine is followed by zero, so ten presses end at 0. Going down, zero is passed over:
  // "+-" goes from 1 straight to 9, and "--" goes from the starting 0 to 9 and then 8.
  const Case cases[] = {{"", 0}, {"-", 9}, {"+-", 9}, {"+", 1}, {"+++++++++", 9}, {"++++++++++", 0}, {"--", 8}};
  for (const Case& c : cases) {
    KitStage k(225);
    auto* s = k.level->GetComponent<LevelScript_25>();
    for (char p : c.presses) p == '+' ? s->Add() : s->Dec();
    EXPECT_EQ(s->curNum, c.shown) << c.presses;
    EXPECT_EQ(k.TextOf("Canvas/Number"), std::to_string(c.shown)) << c.presses;
  }
}

TEST(GestureSpinner, OkAtOneIsRightAndAnyOtherValueIsWrongAndKept) {
  KitStage k(225);
  k.PressUi("Canvas/BtnEnter");
  EXPECT_TRUE(k.wrong());
  EXPECT_FALSE(k.solved());
  EXPECT_EQ(k.TextOf("Canvas/Number"), "0");
  k.PressUi("Canvas/BtnAdd");
  k.PressUi("Canvas/BtnAdd");
  // Two up and one down reach 1 from above, so the right value does not depend on the way it was
  // reached. The earlier wrong answer does not block the right one either.
  k.PressUi("Canvas/BtnDec");
  EXPECT_EQ(k.TextOf("Canvas/Number"), "1");
  k.PressUi("Canvas/BtnEnter");
  EXPECT_TRUE(k.solved());
}

TEST(GestureSpinner, ButtonsDoNothingUnderADialog) {
  KitStage k(225);
  auto* s = k.level->GetComponent<LevelScript_25>();
  // This sets the spinner to 1, the right answer, before the dialog opens. Enter would therefore
  // solve the level if the dialog did not hold it back.
  s->Add();
  Dialog_LevelReward::OpenDialogWith(LevelRewardInfo{});
  s->Add();
  s->Dec();
  s->Enter();
  EXPECT_EQ(s->curNum, 1);
  EXPECT_FALSE(k.solved());
  // The dialog manager is shared between tests, so a dialog left in it would also block the
  // buttons of a later one.
  Orvane::SDialogManager::instance().Clear();
}

// [SECTION] Sensors

// Alternating hard jolts, one per frame.
void Shake(KitStage& k, int frames) {
  for (int i = 0; i < frames; ++i) {
    // The sign changes each frame, so neighbouring readings differ by 6 on this axis. A steady
    // pull of 3 would have no such change after its first frame.
    const float g = i % 2 == 0 ? 3.f : -3.f;
    k.game.input().SetAcceleration({g, 0.f, -1.f});
    k.game.Frames(1);
  }
}

TEST(GestureShake, OnlyAShakeWhileUprightCounts) {
  struct Case {
    DeviceOrientation orientation;
    int jolts;
    bool solved;
  };
  // The second case is upright without a jolt and the last two are jolted without being upright,
  // so each condition is shown to be too little on its own.
  const Case cases[] = {
      {DeviceOrientation::Portrait, 10, true},
      {DeviceOrientation::Portrait, 0, false},
      {DeviceOrientation::LandscapeLeft, 10, false},
      {DeviceOrientation::FaceUp, 10, false},
  };
  for (const Case& c : cases) {
    KitStage k(231);
    k.game.input().SetOrientation(c.orientation);
    k.game.input().SetAcceleration({0.f, -1.f, 0.f});
    // A few frames at rest give the detector a steady reading first, so that only the jolts can
    // set it off.
    k.game.Frames(5);
    Shake(k, c.jolts);
    EXPECT_EQ(k.solved(), c.solved) << engine::DeviceOrientationName(c.orientation) << " " << c.jolts;
    if (c.solved) {
      k.game.Frames(1);
      EXPECT_FALSE(ShakeControl::Instance->_checkShake) << "cleared once complete";
    }
  }
}

TEST(GestureShake, ATemplateWithoutAShakeDetectorFailsToLoad) {
  RoadStage game;
  engine::LogCapture log;
  game.OpenMain();
  // The template holds the level script but no shake detector. The load has to give up with null,
  // and the error has to name the file, the object and what is needed.
  const auto doc = nlohmann::ordered_json::parse(R"({"name": "NoShake", "components": [{"type": "LevelScript_31"}]})");
  EXPECT_EQ(engine::LevelTemplates::Build(doc, "NoShake.json"), nullptr);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "NoShake.json: NoShake: LevelScript_31.ShakeControl: the template needs"));
}

TEST(GestureKey, UpsideDownShowsTheKeyWhichGlidesIntoTheLockFromWithinOne) {
  KitStage k(239);
  engine::GameObject* key = k.Find("Key");
  const Vector2 lock = k.World("Lock");
  k.game.input().SetOrientation(DeviceOrientation::LandscapeLeft);
  k.game.Frames(3);
  // Turning the device sideways is not enough. The key stays hidden until the screen is upside
  // down.
  EXPECT_FALSE(key->activeSelf());
  k.game.input().SetOrientation(DeviceOrientation::PortraitUpsideDown);
  k.game.Frames(1);
  ASSERT_TRUE(key->activeSelf());
  // Dropped 1.5 from the lock: out of reach, it stays.
  k.game.Drag(ScreenOf(k.World("Key")), ScreenOf(lock - Vector2(0.f, 1.5f)));
  // Three seconds are enough for the glide in the second drag, so a key still 1.5 away shows that
  // none was started.
  k.game.Run(3.f);
  EXPECT_NEAR(Vector2::Distance(k.World("Key"), lock), 1.5f, 0.01f);
  EXPECT_FALSE(k.solved());
  k.game.Drag(ScreenOf(k.World("Key")), ScreenOf(lock - Vector2(0.f, 0.9f)));
  // Letting go within reach only starts the glide. The verdict waits until the key has arrived,
  // and arrival means within kLockedReach of the lock, not exactly on it.
  EXPECT_FALSE(k.solved());
  k.game.Run(3.f);
  EXPECT_TRUE(k.solved());
  EXPECT_LE(Vector2::Distance(k.World("Key"), lock), LevelScript_39::kLockedReach);
}

TEST(GestureLandscape, OnlyLandscapeLeftIsRight) {
  struct Case {
    DeviceOrientation orientation;
    bool solved;
  };
  const Case cases[] = {
      {DeviceOrientation::LandscapeLeft, true},
      {DeviceOrientation::LandscapeRight, false},
      {DeviceOrientation::PortraitUpsideDown, false},
      {DeviceOrientation::Portrait, false},
  };
  for (const Case& c : cases) {
    // Each orientation gets a level of its own, since a right verdict from one case would
    // otherwise carry over into the next.
    KitStage k(249);
    k.game.input().SetOrientation(c.orientation);
    k.game.Frames(2);
    EXPECT_EQ(k.solved(), c.solved) << engine::DeviceOrientationName(c.orientation);
  }
}

// [SECTION] Pinch and swipe

TEST(GesturePinch, OnlyTheLargestScaleIsRight) {
  KitStage k(235);
  engine::GameObject* boat = k.Find("Boat");
  const engine::Float2 at = ScreenOf(k.World("Boat"));
  // The boat has to be held before the wheel turns, because the scaling applies to the object
  // under the press.
  k.game.input().PointerDown(at);
  k.game.Frames(1);
  k.game.input().Wheel({0.f, -1.f});  // the wheel grows the boat by one per notch
  k.game.Frames(1);
  EXPECT_FLOAT_EQ(boat->transform().localScale().x, 2.f);
  k.game.Frames(2);
  EXPECT_FALSE(k.solved()) << "bigger is not yet the biggest";
  // A second full notch would make 3, but the scale stops at 2.5. Only at that limit is the answer
  // right.
  k.game.input().Wheel({0.f, -1.f});
  k.game.Frames(2);
  EXPECT_FLOAT_EQ(boat->transform().localScale().x, 2.5f);
  EXPECT_TRUE(k.solved());
}

TEST(GesturePinch, TwoFingersSpreadingOnTheBoat) {
  KitStage k(235);
  const engine::Float2 c = ScreenOf(k.World("Boat"));
  auto& in = k.game.input();
  in.PointerDown(c);
  in.TouchBegan(0, {c.x - 20.f, c.y});
  in.TouchBegan(1, {c.x + 20.f, c.y});
  k.game.Frames(1);
  // The fingers start 40 pixels apart and spread by 10 a frame, which at a hundredth per pixel is
  // 0.1. Going from 1 to the limit of 2.5 therefore takes about 15 frames, and 20 leaves some
  // room.
  for (int i = 1; i <= 20 && !k.solved(); ++i) {
    in.TouchMoved(0, {c.x - 20.f - 5.f * static_cast<float>(i), c.y});
    in.TouchMoved(1, {c.x + 20.f + 5.f * static_cast<float>(i), c.y});
    k.game.Frames(1);
    if (i == 10) {
      EXPECT_FALSE(k.solved()) << "grown by 0.1 a frame, 1 of 1.5 so far";
    }
  }
  EXPECT_TRUE(k.solved());
}

TEST(GestureSwipe, AFastFlickFromTheAppleIsRightASlowDragIsNot) {
  {
    KitStage k(242);
    const engine::Float2 from = ScreenOf(k.World("Apple"));
    k.game.Drag(from, {from.x + 300.f, from.y}, 30);  // 10 px a frame: about 0.56 screen widths a second
    EXPECT_FALSE(k.solved());
    // This covers about 447 pixels in 5 steps, near 89 a frame against 10 in the slow drag. It
    // starts from the apple's present place, which the first drag may have changed.
    k.game.Drag(ScreenOf(k.World("Apple")), {from.x - 200.f, from.y + 400.f}, 5);
    EXPECT_TRUE(k.solved());
  }
  {
    KitStage k(242);  // a fast swipe beside the apple picks nothing
    const engine::Float2 from = ScreenOf(k.World("Apple") + Vector2(2.f, 0.f));
    // At 120 pixels a frame this is faster than the flick that won, so only its starting point
    // beside the apple can be why it fails.
    k.game.Drag(from, {from.x, from.y + 600.f}, 5);
    EXPECT_FALSE(k.solved());
  }
}

TEST(GestureRub, FourFadeStepsLeaveTheLevelOpenTheFifthCleans) {
  // Single precision: four steps of 0.2 from 1 leave 0.2 exactly as a float, not below it.
  float a = 1.f;
  for (int i = 0; i < 4; ++i) a -= LevelScript_52::kFade;
  // Checks the test's own premise: if the fade step or the limit changes so that four steps
  // already clean, the test stops here and not at a puzzling alpha further down.
  ASSERT_FALSE(a < LevelScript_52::kCleanBelow);

  KitStage k(252);
  auto* rub = k.level->GetComponent<LevelScript_52>();
  auto* mud = k.Get<engine::SpriteRenderer>("Window/Mud");
  const engine::Float2 at = ScreenOf(k.World("Window/Mud"));
  k.game.input().PointerDown(at);
  k.game.Run(3.f);  // a finger held still rubs nothing
  EXPECT_FLOAT_EQ(rub->_valueA, 1.f);
  k.game.input().PointerUp(at);
  k.game.Frames(1);

  // 128 frames fit four steps even at 31 frames each (124) but not a fifth, which needs at least
  // 150.
  Rub(k, at, 20.f, 4 * 30 + 8);  // each step takes 30 or 31 frames of summed frame time
  EXPECT_FLOAT_EQ(mud->color.a, a);
  EXPECT_FALSE(k.solved());
  // Together with the 128 frames before, this makes 168, more than the 155 that five steps can
  // take.
  Rub(k, at, 20.f, 40);
  EXPECT_TRUE(k.solved());
  EXPECT_LT(mud->color.a, 0.01f);
}

// [SECTION] Coloured taps

struct ColourTaps {
  KitStage k{253};
  LevelScript_53* s = k.level->GetComponent<LevelScript_53>();
  void One() { k.TapWorld("Pictures/One"); }
  void Two() { k.TapWorld("Pictures/Two"); }
  // Uses the bounds-checked at(), so a label missing from the list raises an exception instead of
  // reading past its end.
  engine::Text* Label() const { return UiControllers::Instance->_arrTextShowCountNum.at(LevelScript_53::kLabel).get(); }
};

TEST(GestureColourTaps, StartsYellowAndBlue) {
  ColourTaps t;
  EXPECT_EQ(t.k.Get<engine::SpriteRenderer>("Pictures/One")->color, gesturecolors::yellow);
  EXPECT_EQ(t.k.Get<engine::SpriteRenderer>("Pictures/Two")->color, gesturecolors::blue);
}

TEST(GestureColourTaps, TapSequences) {
  struct Case {
    const char* name;
    std::string taps;  // 1, 2, or p for a pause of more than a second
    bool solved;
    bool wrong;
  };
  // The level wants two taps on One and then three on Two. "12" turns to Two with one tap still
  // owed, "111" goes one past the count, and the second 2 of "1122" falls into the flash.
  const Case cases[] = {
      {"exact counts with a pause after the flash", "112p22", true, false},
      {"blue again while it flashes yellow", "1122", false, true},
      {"blue too early", "12", false, true},
      {"yellow too often", "111", false, true},
  };
  for (const Case& c : cases) {
    ColourTaps t;
    for (char tap : c.taps) {
      if (tap == '1') t.One();
      if (tap == '2') t.Two();
      // 1.1 seconds outlast the flash of one second, so the tap after the pause finds the picture
      // blue again.
      if (tap == 'p') t.k.game.Run(1.1f);
    }
    EXPECT_EQ(t.k.solved(), c.solved) << c.name;
    EXPECT_EQ(t.k.wrong(), c.wrong) << c.name;
  }
}

TEST(GestureColourTaps, ThePictureFlashesForOneSecondAtTwoLeft) {
  ColourTaps t;
  auto* two = t.k.Get<engine::SpriteRenderer>("Pictures/Two");
  t.One();
  t.One();
  EXPECT_TRUE(t.Label()->gameObject()->activeSelf());
  // The labels show the taps made so far, 2 on One here and 1 on Two below, while _numOne and
  // _numTwo hold the taps still to come.
  EXPECT_EQ(t.Label()->text, "2");
  t.Two();
  EXPECT_EQ(two->color, gesturecolors::yellow);
  ASSERT_NE(t.s->_txt_2.get(), nullptr);
  EXPECT_EQ(t.s->_txt_2->text, "1");
  // The second label hangs on the shared game panel and not inside the level, so it needs a
  // removal of its own after the win.
  EXPECT_EQ(t.s->_txt_2->gameObject()->parent(), UiControllers::Instance->_panelGamePlay.get());
  t.k.game.Run(0.9f);
  EXPECT_EQ(two->color, gesturecolors::yellow);
  t.k.game.Run(0.2f);
  EXPECT_EQ(two->color, gesturecolors::blue);
}

TEST(GestureColourTaps, AWrongTapStartsTheCountsOverAndTheLabelIsRemovedAfterTheWin) {
  ColourTaps t;
  t.One();
  t.Two();
  ASSERT_TRUE(t.k.wrong());
  // A wrong tap restores both counters to their full 2 and 3, including the one already partly
  // used, and empties both labels.
  EXPECT_EQ(t.s->_numOne, 2);
  EXPECT_EQ(t.s->_numTwo, 3);
  EXPECT_EQ(t.Label()->text, "");
  EXPECT_EQ(t.s->_txt_2->text, "");
  // Clears the first mistake from the record, so that the later check on wrong() speaks only for
  // the second attempt.
  t.k.ClearWrong();
  for (char tap : std::string("112")) tap == '1' ? t.One() : t.Two();
  t.k.game.Run(1.1f);
  t.Two();
  t.Two();
  ASSERT_TRUE(t.k.solved());
  EXPECT_FALSE(t.k.wrong());
  ASSERT_NE(t.s->_txt_2.get(), nullptr);
  // The label is still there at the moment of the win and goes a little later, so time has to run
  // before its removal can be seen.
  t.k.game.Run(0.6f);
  EXPECT_EQ(t.s->_txt_2.get(), nullptr);
}

}  // namespace
