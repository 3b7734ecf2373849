// The gesture and sensor level templates played through input: the input that solves each,
// one that fails it or does nothing, the timing rules (holds, tap windows, the running
// light), and the load-time checks of their authored references.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/SpriteRenderer.h"
#include "levels/SensorScripts.h"
#include "support/KitStage.h"

namespace {

using engine::Vector2;
using testsupport::KitStage;
using testsupport::RoadStage;

// Presses at a world point and keeps the pointer down for `frames` frames (the press frame
// included); the release is left to the caller.
void PressFor(KitStage& k, Vector2 world, int frames) {
  k.game.input().PointerDown(RoadStage::Screen(world));
  k.game.Frames(frames);
}
// Runs one frame after the pointer goes up, so the scripts have handled the release before the
// caller checks anything.
void Release(KitStage& k, Vector2 world) {
  k.game.input().PointerUp(RoadStage::Screen(world));
  k.game.Frames(1);
}
// Rounds to the nearest frame instead of cutting off: 0.3 seconds are 18 frames, and a quotient of
// 17.99 must not become 17.
int FramesOf(float seconds) { return static_cast<int>(std::lround(seconds / RoadStage::kDt)); }

// [SECTION] Rub

// Strokes back and forth of `pixels` per frame for `frames` frames after the press.
void Rub(KitStage& k, Vector2 world, int frames, float pixels) {
  engine::Float2 at = RoadStage::Screen(world);
  k.game.input().PointerDown(at);
  k.game.Frames(1);
  for (int i = 0; i < frames; ++i) {
    // Even frames go out by `pixels`, odd ones come back to the start. The pointer therefore moves
    // the same distance every frame, which fixes its speed, and stays within `pixels` of the
    // pressed point.
    k.game.input().PointerMove({at.x + ((i % 2 == 0) ? pixels : 0.f), at.y});
    k.game.Frames(1);
  }
  k.game.input().PointerUp(at);
  k.game.Frames(1);
}

TEST(SensorRub, ASecondOfRubbingInStrokesShowsTheCoinWhoseTapWins) {
  KitStage k(254);
  auto* rub = k.level->GetComponent<LevelScript_54>();
  const Vector2 dust = k.World("Dust");
  // Rubbing time carries over from one rub to the next: these 30 strokes and the 31 below make 61
  // frames, just over a second, though the pointer goes up in between.
  Rub(k, dust, 30, 20.f);
  EXPECT_FALSE(rub->_checkDone) << "half a second is not enough";
  EXPECT_FALSE(k.Find("Coin")->activeSelf());
  Rub(k, dust, 31, 20.f);
  EXPECT_TRUE(rub->_checkDone);
  EXPECT_TRUE(k.Find("Coin")->activeSelf());
  // The rubbing only uncovers the coin; the level is solved by tapping it.
  EXPECT_FALSE(k.solved());
  k.TapWorld("Coin");
  EXPECT_TRUE(k.solved());
}

TEST(SensorRub, SlowStrokesAndTapsRevealNothing) {
  KitStage k(254);
  auto* rub = k.level->GetComponent<LevelScript_54>();
  // One pixel a frame is about 0.06 screen widths a second: below the rubbing speed.
  Rub(k, k.World("Dust"), FramesOf(2.f), 1.f);
  for (int i = 0; i < 5; ++i) k.TapWorld("Dust");
  // The count still stands at its full second, so neither two seconds of slow strokes nor five
  // taps took anything off it.
  EXPECT_FLOAT_EQ(rub->_timeCount, 1.f);
  EXPECT_FALSE(k.Find("Coin")->activeSelf());
  EXPECT_FALSE(k.solved());
  EXPECT_FALSE(k.wrong());
}

// [SECTION] Turn

TEST(SensorTurn, HoldingTheBoxWhileTurningLetsTheBallOut) {
  KitStage k(257);
  const Vector2 box = k.World("Crate");
  // The press has to come before the turn. A box that is not held when the device turns slides
  // out, as the next test shows.
  PressFor(k, box, 1);
  k.game.input().SetOrientation(engine::DeviceOrientation::LandscapeLeft);
  k.game.Frames(30);
  EXPECT_TRUE(k.Find("Marble")->activeSelf());
  // The marble has come within the script's reach of the point (-2, 0); the extra 0.01 allows for
  // rounding.
  EXPECT_LE(Vector2::Distance(k.World("Marble"), Vector2(-2.f, 0.f)), LevelScript_57::kReach + 0.01f);
  EXPECT_TRUE(k.solved());
  EXPECT_FALSE(k.wrong());
  // The release comes after the checks, so the level was won while the box was still held.
  Release(k, box);
}

TEST(SensorTurn, UnheldTheBoxSlidesOutIsWrongAndComesBackWithAPause) {
  KitStage k(257);
  const Vector2 start = k.World("Crate");
  k.game.Run(1.f);
  EXPECT_EQ(k.World("Crate"), start) << "nothing moves in portrait";
  k.game.input().SetOrientation(engine::DeviceOrientation::LandscapeLeft);
  // Half a second is enough for the whole failure: the box slides out, the verdict falls, and the
  // box is back at its start.
  k.game.Run(0.5f);
  EXPECT_TRUE(k.wrong());
  EXPECT_FALSE(k.solved());
  EXPECT_NEAR(k.World("Crate").x, start.x, 1e-4f);
  EXPECT_NEAR(k.World("Crate").y, start.y, 1e-4f);
  EXPECT_FALSE(k.Find("Marble")->activeSelf());
  k.ClearWrong();
  // The verdict fell at some point in the first half second, so its pause of a second ends between
  // 1.0 and 1.5 seconds after the turn. The check at 1.0 finds nothing yet, and the one at 1.6
  // finds the next verdict.
  k.game.Run(0.5f);
  EXPECT_FALSE(k.wrong()) << "judging pauses for a second after a wrong verdict";
  EXPECT_EQ(k.World("Crate"), start);
  k.game.Run(0.6f);
  EXPECT_TRUE(k.wrong()) << "then the box slides out again";
}

// [SECTION] Hold

// Frames of holding until the square is red enough, counted the way the script sums them.
int HoldFramesToRed() {
  // Subtracts frame by frame instead of dividing, because rounding adds up in single precision and
  // could shift the result by a frame. The hold test depends on the exact frame.
  float value = 1.f;
  int frames = 0;
  while (value > LevelScript_58::kDoneValue) {
    value -= RoadStage::kDt / LevelScript_58::kFadeSeconds;
    ++frames;
  }
  return frames;
}

TEST(SensorHold, ThreeSecondsThenOneAndAHalfMoreTurnsItRed) {
  KitStage k(258);
  auto* hold = k.level->GetComponent<LevelScript_58>();
  auto* sr = k.Get<engine::SpriteRenderer>("Square");
  const Vector2 at = k.World("Square");
  const int total = HoldFramesToRed();
  // Guards the helper itself: the count must come to about 4.5 seconds, 270 frames, within two
  // frames.
  EXPECT_NEAR(total * RoadStage::kDt, 4.5f, 2 * RoadStage::kDt);
  PressFor(k, at, FramesOf(3.f));
  // Green has lost 0.6 in three seconds, 0.2 a second, so 4.5 seconds bring it to about 0.1. Blue
  // falls with it while red stays full, which turns the white square red.
  EXPECT_NEAR(sr->color.g, 0.4f, 1e-3f);
  EXPECT_FLOAT_EQ(sr->color.g, sr->color.b);
  EXPECT_FLOAT_EQ(sr->color.r, 1.f);
  Release(k, at);
  // Colour and progress part here: the square goes back to white on release, but _value stays at
  // 0.4 and the next hold goes on from there.
  EXPECT_EQ(sr->color, engine::Color::white());
  EXPECT_NEAR(hold->_value, 0.4f, 1e-3f) << "a release keeps the progress";
  // Stops one frame short of the end: with a total of 270 this holds for 270 - 180 - 1 = 89
  // frames. The single frame after it must then solve the level.
  PressFor(k, at, total - FramesOf(3.f) - 1);
  EXPECT_FALSE(k.solved());
  k.game.Frames(1);
  EXPECT_TRUE(k.solved());
  EXPECT_TRUE(hold->_checkDone);
}

TEST(SensorHold, HoldingBesideTheSquareDoesNothing) {
  KitStage k(258);
  const Vector2 beside = k.World("Square") + Vector2(0.f, 2.5f);
  // Five seconds would be more than enough on the square, so only the place of the press, 2.5
  // units above it, can explain that nothing happens.
  PressFor(k, beside, FramesOf(5.f));
  Release(k, beside);
  EXPECT_FLOAT_EQ(k.level->GetComponent<LevelScript_58>()->_value, 1.f);
  EXPECT_FALSE(k.solved());
}

// [SECTION] Taps

TEST(SensorTaps, FourTapsCountFromTheFirstAndMustFitInASecond) {
  struct Case {
    float gap;  // seconds from one press to the next
    bool solved;
  };
  // Four taps have three gaps between them: 3 x 0.3 is 0.9 seconds and fits in the second, 3 x 0.4
  // is 1.2 and does not.
  const Case cases[] = {{0.3f, true}, {0.4f, false}};
  for (const Case& c : cases) {
    KitStage k(259);
    auto* taps = k.level->GetComponent<LevelScript_59>();
    for (int i = 0; i < 4; ++i) {
      k.TapWorld("Bell");
      // The gap runs from press to press, so the two frames the tap itself takes come off the
      // wait: 0.3 seconds are 18 frames, of which 16 are waited.
      if (i < 3) k.game.Frames(FramesOf(c.gap) - 2);
    }
    EXPECT_EQ(k.solved(), c.solved) << "gap " << c.gap;
    if (c.solved) continue;
    // A slow round leaves neither taps nor time behind, so the next round needs four full taps of
    // its own.
    EXPECT_EQ(taps->_count, 0) << "the count starts again";
    EXPECT_FLOAT_EQ(taps->_time, 0.f);
    for (int i = 0; i < 4; ++i) k.TapWorld("Bell");
    EXPECT_TRUE(k.solved()) << "four quick taps after a slow round";
  }
}

// [SECTION] Shake

TEST(SensorShake, AShakeShowsTheStarsAndWinsHalfASecondLater) {
  KitStage k(268);
  // Starts with a second at rest, gravity alone, so that the tilt and then the shake are each a
  // change from a steady reading.
  k.game.input().SetAcceleration({0.f, 0.f, -1.f});
  k.game.Run(1.f);
  k.game.input().SetAcceleration({0.3f, 0.2f, -1.f});  // tilting is no shake
  k.game.Run(1.f);
  EXPECT_FALSE(k.Find("Stars")->activeSelf());
  EXPECT_FALSE(k.solved());
  k.game.input().SetAcceleration({2.5f, 0.f, -1.f});
  k.game.Frames(1);
  EXPECT_TRUE(k.Find("Stars")->activeSelf());
  EXPECT_FALSE(k.solved());
  // The two waits bracket the delay: about 0.4 seconds after the stars appear the level is still
  // open, at about 0.6 it is solved.
  k.game.Run(0.4f);
  EXPECT_FALSE(k.solved());
  k.game.Run(0.2f);
  EXPECT_TRUE(k.solved());
}

// [SECTION] Split

TEST(SensorSplit, HoldASecondThenSplitPullsTheTwoApart) {
  KitStage k(274);
  auto* split = k.level->GetComponent<LevelScript_74>();
  const Vector2 cell = k.World("Cell");
  // The first hold is 58 frames and the second 30, together 88 and well over a second. If holds
  // were added up across releases, the split would have shown here.
  PressFor(k, cell, FramesOf(1.f) - 2);
  Release(k, cell);
  PressFor(k, cell, FramesOf(0.5f));
  Release(k, cell);
  EXPECT_FALSE(split->_checkDone) << "every release starts the hold again";
  EXPECT_FALSE(k.Find("BtnSplit")->activeSelf());
  // One frame more than a second, all in a single hold, is what brings up the button and the copy.
  PressFor(k, cell, FramesOf(1.f) + 1);
  Release(k, cell);
  ASSERT_TRUE(split->_checkDone);
  EXPECT_TRUE(k.Find("BtnSplit")->activeSelf());
  engine::GameObject* copy = split->_objectCopy.get();
  // The script fills this reference when the hold completes, so it is checked before the copy is
  // used in the lines below.
  ASSERT_NE(copy, nullptr);
  // The copy hangs under the level object, not under the cell, so moving the cell does not carry
  // it along. It starts exactly on the cell, which makes the two look like one until the button is
  // pressed.
  EXPECT_EQ(copy->transform().parent(), &k.level->transform());
  EXPECT_LT(Vector2::Distance(Vector2(copy->transform().position()), cell), 1e-4f);
  k.game.Run(1.f);
  EXPECT_FALSE(k.solved()) << "nothing moves before the button is pressed";
  k.TapWorld("BtnSplit");
  k.game.Run(3.f);
  EXPECT_TRUE(k.solved());
  EXPECT_TRUE(GameControllers::Instance->_checkDone);
  // The win needs the two at least kSplitApart from each other. The original is the one that moves
  // right.
  EXPECT_GE(Vector2::Distance(k.World("Cell"), Vector2(copy->transform().position())), LevelScript_74::kSplitApart);
  EXPECT_GT(k.World("Cell").x, cell.x);
}

// [SECTION] Light

// Steps until the light's next bulb is `count`, then presses the button.
void StopAt(KitStage& k, LevelScript_75& light, int count) {
  // The cap of 600 frames, about ten seconds, ends the wait if the count never comes up.
  for (int i = 0; i < 600 && light._count != count; ++i) k.game.Frames(1);
  // A failed ASSERT leaves only this helper, without pressing the button; the calling test carries
  // on with its own checks.
  ASSERT_EQ(light._count, count);
  k.TapWorld("BtnStart");
}

TEST(SensorLight, StoppedOnTheShortBulbWinsAnywhereElseNothing) {
  // The count names the next bulb, not the lit one. Count 3 therefore means the light rests on
  // bulb 2, the winning one, and count 0 means it rests on bulb 4.
  for (int count : {0, 1, 2, 3, 4}) {
    KitStage k(275);
    auto* light = k.level->GetComponent<LevelScript_75>();
    EXPECT_FALSE(k.Find("Light")->activeSelf());
    k.TapWorld("BtnStart");
    EXPECT_TRUE(light->_start);
    EXPECT_TRUE(k.Find("Light")->activeSelf());
    k.game.Frames(1);
    StopAt(k, *light, count);
    const bool right = count == 3;
    EXPECT_EQ(k.solved(), right) << "stopped with count " << count;
    EXPECT_FALSE(light->_start);
    if (right) {
      EXPECT_EQ(k.World("Light"), k.World("Bulbs/2"));
      continue;
    }
    // Stopping on another bulb is no wrong answer; the light just stands still until the button
    // starts it again.
    EXPECT_FALSE(k.wrong());
    k.TapWorld("BtnStart");
    EXPECT_TRUE(light->_start) << "a further press starts the light again";
  }
}

TEST(SensorLight, TheShortBulbIsLitATenthOfASecond) {
  KitStage k(275);
  k.TapWorld("BtnStart");
  // Frames the light rests on each bulb per visit: the frame that moves it, then its stay
  // counted down in single precision (0.1 s falls just short of six frames).
  std::vector<std::pair<int, int>> visits;  // (bulb, frames)
  int bulb = -1;
  for (int i = 0; i < FramesOf(5.f); ++i) {
    k.game.Frames(1);
    int at = -1;
    // The light is set on a bulb's own position, so plain equality finds the bulb it rests on.
    for (int b = 0; b < 5; ++b) {
      if (k.World("Light") == k.World("Bulbs/" + std::to_string(b))) at = b;
    }
    // Runs of equal frames are folded into one visit: the same bulb lengthens the last entry,
    // another one opens a new entry.
    if (at == bulb) {
      ++visits.back().second;
    } else {
      visits.push_back({at, 1});
      bulb = at;
    }
  }
  // One round is 4 x 31 + 8 = 132 frames, so the 300 frames cover more than two. Asking for over
  // seven visits makes sure the loop below sees every bulb.
  ASSERT_GT(visits.size(), 7u);
  // The first and last visits are left out, because the start and the end of the recording may cut
  // them short.
  for (size_t i = 1; i + 1 < visits.size(); ++i) {
    const auto [b, frames] = visits[i];
    // An ordinary bulb gets the moving frame plus 30 for half a second, 31 in all. On bulb 2 six
    // frames leave a sliver of the 0.1 seconds, so a seventh is needed, and with the moving frame
    // that makes 8.
    EXPECT_EQ(frames, b == 2 ? 8 : 31) << "visit " << i << " of bulb " << b;
    EXPECT_EQ(visits[i + 1].first, (b + 1) % 5);
  }
  EXPECT_FALSE(k.solved());
}

// [SECTION] Arrow

TEST(SensorArrow, ReleasedStrictlyBetween175And185PointsLeft) {
  struct Case {
    float degrees;
    bool right;
  };
  // The bounds themselves lose and one degree inside them wins, on both sides; 90 stands for an
  // arrow that is plainly off.
  const Case cases[] = {{180.f, true}, {176.f, true}, {184.f, true}, {175.f, false}, {185.f, false}, {90.f, false}};
  for (const Case& c : cases) {
    KitStage k(278);
    engine::GameObject* arrow = k.Find("Arrow");
    const Vector2 at = k.World("Arrow");
    PressFor(k, at, 1);
    // The last held frame turned it; the release judges what it reads then.
    arrow->transform().SetLocalEulerAngles({0.f, 0.f, c.degrees});
    Release(k, at);
    EXPECT_EQ(k.solved(), c.right) << c.degrees << " degrees reads " << arrow->transform().localEulerAngles().z;
  }
}

TEST(SensorArrow, TheArrowFollowsTheFingerAndWinsPointingLeft) {
  KitStage k(278);
  engine::GameObject* arrow = k.Find("Arrow");
  const Vector2 at = k.World("Arrow");
  // Around from up, through the right, to down: no win on the way.
  k.game.Drag(RoadStage::Screen(at + Vector2(0.f, 0.2f)), RoadStage::Screen(at + Vector2(1.5f, -1.5f)));
  // Angles count anticlockwise from pointing right, so down and to the right, the offset (1.5,
  // -1.5), reads 315 and left reads 180.
  EXPECT_NEAR(arrow->transform().localEulerAngles().z, 315.f, 0.5f);
  EXPECT_FALSE(k.solved());
  // Takes hold of the arrow along its new direction, 0.2 of the way out. The end, 1.5 left and
  // 0.05 up, is about 1.9 degrees off straight left, hence the 178 expected below.
  k.game.Drag(RoadStage::Screen(at + Vector2(1.f, -1.f) * 0.2f), RoadStage::Screen(at + Vector2(-1.5f, 0.05f)));
  EXPECT_NEAR(arrow->transform().localEulerAngles().z, 178.f, 1.f);
  EXPECT_TRUE(k.solved());
  EXPECT_TRUE(GameControllers::Instance->_checkDone);
}

// [SECTION] Steer

TEST(SensorSteer, AHeldButtonMovesTheBallTwoUnitsASecondUntilTheRelease) {
  KitStage k(279);
  const Vector2 start = k.World("Ball");
  const Vector2 up = k.World("Btn_Up");
  PressFor(k, up, FramesOf(1.f));
  EXPECT_NEAR(k.World("Ball").y - start.y, 2.f, 1e-3f);
  EXPECT_FLOAT_EQ(k.World("Ball").x, start.x);
  Release(k, up);
  // Taken after the release frame, so any later difference would mean that the ball goes on
  // without a button.
  const Vector2 stopped = k.World("Ball");
  k.game.Run(0.5f);
  EXPECT_EQ(k.World("Ball"), stopped);
  // A press on nothing moves nothing.
  PressFor(k, up + Vector2(2.2f, 0.f), FramesOf(0.5f));
  Release(k, up + Vector2(2.2f, 0.f));
  EXPECT_EQ(k.World("Ball"), stopped);
  EXPECT_FALSE(k.solved());
}

TEST(SensorSteer, RightThenDownReachesTheGoal) {
  KitStage k(279);
  const Vector2 gap = k.World("Goal") - k.World("Ball");
  // Holding time is distance over speed: 3 units at 2 units a second would be 1.5 seconds, or 90
  // frames.
  PressFor(k, k.World("Btn_Next"), FramesOf(gap.x / LevelScript_79::kSpeed));
  Release(k, k.World("Btn_Next"));
  EXPECT_FALSE(k.solved());
  // The goal lies below the ball, so gap.y is negative and its sign is turned. Stopping 20 frames
  // early leaves about 0.67 units, still outside the reach of 0.5; the 25 frames that follow bring
  // the ball within it.
  PressFor(k, k.World("Btn_Down"), FramesOf(-gap.y / LevelScript_79::kSpeed) - 20);
  EXPECT_FALSE(k.solved()) << "not yet within reach";
  k.game.Frames(25);
  Release(k, k.World("Btn_Down"));
  EXPECT_TRUE(k.solved());
  EXPECT_TRUE(GameControllers::Instance->_checkDone);
  EXPECT_LE(Vector2::Distance(k.World("Ball"), k.World("Goal")), 0.5f);
}

// [SECTION] Load checks

TEST(SensorTemplates, BadReferencesFailTheLoadByName) {
  struct Case {
    const char* doc;
    const char* message;
  };
  const Case cases[] = {
      {R"({"name": "L", "components": [{"type": "LevelScript_75", "fields": {"_arrBulb": ["0", "1", "2"],
          "_bulbDone": "0", "_buttonStart": "1"}}], "children": [{"name": "0"}, {"name": "1"}, {"name": "2"}]})",
       "LevelScript_75._arrBulb: needs at least 4 entries, has 3"},
      {R"({"name": "L", "components": [{"type": "LevelScript_57", "fields": {"_objectCanDrag": "B", "_objectDone": "B"}}],
          "children": [{"name": "B"}]})",
       "LevelScript_57._objectCanDrag: needs an AnswerManagers with _isSavePos"},
      {R"({"name": "L", "components": [{"type": "LevelScript_57", "fields": {"_objectCanDrag": "B", "_objectDone": "B"}}],
          "children": [{"name": "B", "components": [{"type": "AnswerManagers", "fields": {"_canDrag": true}}]}]})",
       "LevelScript_57._objectCanDrag: needs an AnswerManagers with _isSavePos"},
      {R"({"name": "L", "components": [{"type": "LevelScript_68", "fields": {"_listStars": "S"}}],
          "children": [{"name": "S"}]})",
       "LevelScript_68.ShakeControl: the template has none"},
      {R"({"name": "L", "components": [{"type": "LevelScript_74", "fields": {"_objectDone": "B"}}],
          "children": [{"name": "B"}]})",
       "LevelScript_74._buttonShow: required reference is not set"},
      {R"({"name": "L", "components": [{"type": "ReachInvoke", "fields": {"_mover": "B", "_method": "Dune"}}],
          "children": [{"name": "B", "components": [{"type": "LevelScript_79"}]}]})",
       "ReachInvoke._method: no behaviour of \"B\" declares a method \"Dune\" without arguments"},
  };
  for (const Case& c : cases) {
    // Each case needs its own stage and so its own log: the two LevelScript_57 cases expect the
    // same message, and in a shared log the second could pass on the entry of the first.
    KitStage k(279);
    EXPECT_EQ(engine::LevelTemplates::Build(nlohmann::ordered_json::parse(c.doc), "levels/L.json"), nullptr);
    EXPECT_TRUE(k.log.Contains(engine::LogLevel::Error, c.message)) << c.message;
  }
}

}  // namespace
