// The drag, fit and drop level scripts on their shipped templates, played through input: the
// input that solves each, one that fails it or does nothing, and their timing rules.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/TextMesh.h"
#include "framework/tw.h"
#include "levels/DragScripts.h"
#include "support/KitStage.h"

namespace {

using engine::Vector2;
using testsupport::KitStage;
using testsupport::RoadStage;

void DragWorld(KitStage& k, Vector2 from, Vector2 to) { k.game.Drag(RoadStage::Screen(from), RoadStage::Screen(to)); }
// A dropped block settles in its slot on the trigger contact of the next physics steps.
void DragOnto(KitStage& k, const std::string& what, const std::string& onto) {
  DragWorld(k, k.World(what), k.World(onto));
  k.game.Frames(2);
}
bool Shown(KitStage& k, const std::string& path) {
  engine::GameObject* go = k.Find(path);
  return go != nullptr && go->activeSelf();
}

// [SECTION] Four blocks

TEST(DragFourBlocks, TheFourthFitIsRight) {
  KitStage k(14);
  auto* script = k.level->GetComponent<KorvelLevelScript_14>();
  // Every piece goes to the slot of its own number. Three fits raise the count to 3 without a
  // verdict; the fourth gives it.
  for (int i = 0; i < 3; ++i) DragOnto(k, "Piece" + std::to_string(i), "Slot" + std::to_string(i));
  EXPECT_EQ(script->successCnt, 3);
  EXPECT_FALSE(k.solved());
  DragOnto(k, "Piece3", "Slot3");
  EXPECT_EQ(script->successCnt, 4);
  EXPECT_TRUE(k.solved());
  EXPECT_TRUE(k.Get<JigsawPuzzleElement>("Piece3")->isOver);
}

TEST(DragFourBlocks, AFitPastTheFourthOnlyCountsAndAWrongSlotSendsThePieceBack) {
  KitStage k(14);
  auto* script = k.level->GetComponent<KorvelLevelScript_14>();
  // The home position is read before the drag, because a piece dropped on another piece's slot
  // must return there and leave the count at 0.
  const Vector2 home = k.World("Piece1");
  DragOnto(k, "Piece1", "Slot0");
  EXPECT_NEAR(k.World("Piece1").x, home.x, 1e-4f);
  EXPECT_NEAR(k.World("Piece1").y, home.y, 1e-4f);
  EXPECT_EQ(script->successCnt, 0);

  // The count is set by hand to stand for four earlier fits. The next one makes it 5 and must not
  // solve the level, so the verdict belongs to a count of exactly 4 and not to 4 or more.
  script->successCnt = 4;
  DragOnto(k, "Piece0", "Slot0");
  EXPECT_EQ(script->successCnt, 5);
  EXPECT_FALSE(k.solved());
}

// [SECTION] One block

TEST(DragOneBlock, ThePatchOnTheHoleStopsTheLeak) {
  KitStage k(20);
  // The patch is let go about 0.18 units off the centre of the hole, which shows that a drop need
  // not be exact.
  DragWorld(k, k.World("Patch"), k.World("HoleSlot") + Vector2(0.15f, 0.1f));
  EXPECT_TRUE(k.solved());
  EXPECT_FALSE(Shown(k, "Water"));
  EXPECT_FALSE(Shown(k, "Leak"));
  EXPECT_TRUE(Shown(k, "Flag"));
}

TEST(DragOneBlock, ThePatchDroppedOnTheSeaDoesNothing) {
  KitStage k(20);
  DragWorld(k, k.World("Patch"), k.World("Patch") + Vector2(2.f, 0.5f));
  k.game.Run(1.f);
  EXPECT_FALSE(k.solved());
  EXPECT_FALSE(k.wrong());
  EXPECT_TRUE(Shown(k, "Water"));
  EXPECT_FALSE(Shown(k, "Flag"));
}

// [SECTION] Cloud and flower

TEST(DragCloud, MovedFarEnoughWhileStillHeldCompletes) {
  KitStage k(21);
  const Vector2 start = k.World("Cloud");
  // The pointer is driven step by step here because a complete drag would end with a release, and
  // the verdict has to be seen before that.
  host::InputRouter& in = k.game.input();
  in.PointerDown(RoadStage::Screen(start));
  k.game.Frames(1);
  in.PointerMove(RoadStage::Screen(start + Vector2(-1.6f, 0.f)));
  k.game.Frames(2);
  EXPECT_TRUE(k.solved()) << "judged while the cloud is still held";
  // Taking the cloud back to its start before the release must not undo the verdict or close the
  // flower again.
  in.PointerMove(RoadStage::Screen(start));
  k.game.Frames(2);
  in.PointerUp(RoadStage::Screen(start));
  k.game.Frames(1);
  EXPECT_TRUE(k.solved());
  EXPECT_TRUE(Shown(k, "OpenFlower"));
  EXPECT_FALSE(Shown(k, "CloseFlower"));
}

TEST(DragCloud, ANudgeWithinReachLeavesTheFlowerClosed) {
  KitStage k(21);
  // 1.4 units is still within reach, while the 1.6 of the test above is far enough, so the limit
  // lies between the two. This nudge goes to the right and the other to the left.
  DragWorld(k, k.World("Cloud"), k.World("Cloud") + Vector2(1.4f, 0.f));
  k.game.Run(0.5f);
  EXPECT_FALSE(k.solved());
  EXPECT_FALSE(k.level->GetComponent<KorvelLevelScript_21>()->isOver);
  EXPECT_TRUE(Shown(k, "CloseFlower"));
}

// [SECTION] Keypad and finger

TEST(DragKeypad, FourKeysAreWrongAndTheDisplayClearsASecondLater) {
  KitStage k(25);
  auto* script = k.level->GetComponent<KorvelLevelScript_25>();
  // Three digits are shown in the order tapped and are not judged yet; the fourth one triggers the
  // verdict.
  for (const char* key : {"Keys/Key7", "Keys/Key0", "Keys/Key3"}) k.TapWorld(key);
  EXPECT_EQ(k.Get<engine::TextMesh>("Display/Digits")->text, "703");
  EXPECT_FALSE(k.wrong());
  k.TapWorld("Keys/Key9");
  EXPECT_TRUE(k.wrong());
  EXPECT_FALSE(k.solved());
  EXPECT_FALSE(script->canTouch);
  k.ClearWrong();
  k.TapWorld("Keys/Key1");  // ignored while the wrong code shows
  EXPECT_EQ(k.Get<engine::TextMesh>("Display/Digits")->text, "7039");
  // The second covers the reset: touch is accepted again, the display is empty, and the next key
  // starts a new code instead of extending 7039.
  k.game.Run(1.f);
  EXPECT_TRUE(script->canTouch);
  EXPECT_EQ(k.Get<engine::TextMesh>("Display/Digits")->text, "");
  k.TapWorld("Keys/Key5");
  EXPECT_EQ(k.Get<engine::TextMesh>("Display/Digits")->text, "5");
  EXPECT_FALSE(k.wrong());
}

TEST(DragKeypad, TheFingerWigglesEveryFourPointTwoSeconds) {
  KitStage k(25);
  engine::Transform& finger = k.Find("Finger")->transform();
  // The seconds are added to the time already run, so the calls below sample 2.95, 3.3, 3.45, 3.9,
  // 4.2, 7.1 and 7.5 s. Angles above 180 are shifted down by 360 so that a swing to the other side
  // reads as -8 and not 352.
  auto angleAt = [&](float seconds) {
    k.game.Run(seconds);
    float z = finger.localEulerAngles().z;
    return z > 180.f ? z - 360.f : z;
  };
  // Within one frame (0.44 degrees) of each turning point.
  EXPECT_FLOAT_EQ(angleAt(2.95f), 0.f) << "still before the first wiggle";
  EXPECT_NEAR(angleAt(0.35f), 8.f, 0.5f);   // 3.3 s
  EXPECT_NEAR(angleAt(0.15f), 4.f, 0.5f);   // halfway back, not swinging round
  EXPECT_NEAR(angleAt(0.45f), -8.f, 0.5f);  // 3.9 s
  EXPECT_NEAR(angleAt(0.3f), 0.f, 0.5f);    // 4.2 s: the wiggle is over
  // At 7.1 s the finger is at rest; the second wiggle begins at 7.2 s, one period of 4.2 s after
  // the first began at 3 s.
  EXPECT_FLOAT_EQ(angleAt(2.9f), 0.f);
  EXPECT_NEAR(angleAt(0.4f), 8.f, 0.5f);  // 7.5 s: the next one
}

TEST(DragKeypad, TheFingerOnTheLockOpensItAndStopsWiggling) {
  KitStage k(25);
  engine::GameObject* finger = k.Find("Finger");
  DragOnto(k, "Finger", "Lock");
  EXPECT_TRUE(k.solved());
  EXPECT_FALSE(Shown(k, "Lock"));
  EXPECT_TRUE(Shown(k, "Open"));
  EXPECT_TRUE(k.Get<JigsawPuzzleElement>("Lock")->isOver);
  EXPECT_FALSE(finger->GetComponent<AnswerManagers>()->_canDrag);
  // No tween may remain on the finger: a wiggle that was merely between two swings would still be
  // registered and would turn it again later.
  EXPECT_EQ(Orvane::tw::RegisteredCount(&finger->transform()), 0u);
}

TEST(DragKeypad, AReleaseAwayFromTheLockAlsoEndsTheWiggle) {
  KitStage k(25);
  engine::GameObject* finger = k.Find("Finger");
  // At 3.1 s the first wiggle has just begun, so the tap catches the finger in mid-swing.
  k.game.Run(3.1f);
  k.TapWorld("Finger");
  // If the wiggle went on, this would end near 8.1 s, at the -8 degree turning point, and 0.6 s
  // later the finger would be upright again. Comparing the two angles therefore exposes a wiggle
  // that is still running, whatever angle the finger stopped at.
  k.game.Run(5.f);
  const float z = finger->transform().localEulerAngles().z;
  k.game.Run(0.6f);
  EXPECT_FLOAT_EQ(finger->transform().localEulerAngles().z, z);
  EXPECT_FALSE(k.solved());
}

// [SECTION] Two balls

TEST(DragBalls, BlueOnYellowJoinsOnReleaseAndTheGreenBallIsRight) {
  KitStage k(27);
  const Vector2 yellow = k.World("YellowBall");
  // This point is about 1.53 units from the yellow ball, close enough to join. The 2.1 units used
  // in the next test are too far.
  const Vector2 near = yellow + Vector2(-1.5f, 0.3f);
  host::InputRouter& in = k.game.input();
  in.PointerDown(RoadStage::Screen(k.World("BlueBall")));
  k.game.Frames(1);
  in.PointerMove(RoadStage::Screen(near));
  k.game.Frames(5);
  EXPECT_TRUE(Shown(k, "BlueBall")) << "held balls do not join";
  in.PointerUp(RoadStage::Screen(near));
  k.game.Frames(2);
  EXPECT_FALSE(Shown(k, "BlueBall"));
  EXPECT_FALSE(Shown(k, "YellowBall"));
  ASSERT_TRUE(Shown(k, "GreenBall"));
  // The green ball appears where the blue one was released, not where the yellow one lay.
  EXPECT_NEAR(k.World("GreenBall").x, near.x, 1e-3f);
  EXPECT_NEAR(k.World("GreenBall").y, near.y, 1e-3f);
  EXPECT_FALSE(k.solved()) << "the join itself is no verdict";
  k.TapWorld("GreenBall");
  EXPECT_TRUE(k.solved());
}

TEST(DragBalls, BallsLeftApartStaySeparateAndTheRedBallIsWrong) {
  KitStage k(27);
  DragWorld(k, k.World("BlueBall"), k.World("YellowBall") + Vector2(-2.1f, 0.f));
  k.game.Frames(2);
  EXPECT_TRUE(Shown(k, "BlueBall"));
  EXPECT_FALSE(Shown(k, "GreenBall"));
  k.TapWorld("RedBall");
  EXPECT_TRUE(k.wrong());
  EXPECT_FALSE(k.solved());
}

// [SECTION] Piggy bank

// One process per case: the tween runner is tied to the first engine a process starts.
struct PigDrop {
  float drop;  // start's local y minus the pig's world y at release
  bool breaks;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PigDrop. Failures then name the drop height instead of dumping the bytes of the struct.
void PrintTo(const PigDrop& d, std::ostream* os) { *os << "drop " << d.drop; }
class DragPig : public ::testing::TestWithParam<PigDrop> {};

TEST_P(DragPig, OnlyAFallOfMoreThanThreeBreaksIt) {
  const PigDrop c = GetParam();
  KitStage k(30);
  auto* script = k.level->GetComponent<KorvelLevelScript_30>();
  ASSERT_FLOAT_EQ(script->initPosY, -3.f);
  const Vector2 from = k.World("Pig");
  // The release height is built up from the resting height of -3: a drop of 3.5 lets go at world y
  // 0.5, a drop of 2 at -1.
  DragWorld(k, from, Vector2(from.x, script->initPosY + c.drop));
  EXPECT_FALSE(k.Get<AnswerManagers>("Pig")->_canDrag) << "falling";
  // The two runs bracket the landing: no verdict after 0.15 s, the outcome after 0.25 s. In both
  // cases the pig ends at its resting height and can be dragged again.
  k.game.Run(0.15f);
  EXPECT_FALSE(k.solved());
  k.game.Run(0.1f);
  EXPECT_EQ(k.solved(), c.breaks);
  EXPECT_NEAR(k.Find("Pig")->transform().localPosition().y, -3.f, 1e-4f);
  EXPECT_TRUE(k.Get<AnswerManagers>("Pig")->_canDrag);
  EXPECT_EQ(Shown(k, "Pig"), !c.breaks);
  EXPECT_EQ(Shown(k, "BrokenPig"), c.breaks);
  if (c.breaks) {
    // The broken pig stands at the world height the pig had before it was lifted, not at the
    // height of the release.
    EXPECT_NEAR(k.World("BrokenPig").y, from.y, 1e-4f);
  }
}

// The values lie on either side of the limit of three. Test names may not contain a dot, so they
// come from the outcome and not from the height; they stay unique as long as there is one case per
// outcome.
INSTANTIATE_TEST_SUITE_P(Drops, DragPig, ::testing::Values(PigDrop{3.5f, true}, PigDrop{2.f, false}),
                         [](const auto& info) { return info.param.breaks ? "FromHigh" : "FromLow"; });

// [SECTION] Life cycle and load checks

TEST(DragScriptsLife, APendingKeypadResetDiesWithTheLevel) {
  KitStage k(25);
  for (const char* key : {"Keys/Key1", "Keys/Key2", "Keys/Key3", "Keys/Key4"}) k.TapWorld(key);
  ASSERT_TRUE(k.wrong());
  engine::GameObject* finger = k.Find("Finger");
  // This proves that something is still pending on the finger; without it the destruction below
  // would test nothing.
  ASSERT_GT(Orvane::tw::RegisteredCount(&finger->transform()), 0u);
  engine::DestroyImmediate(k.level);
  k.game.Run(5.f);  // the display reset and the wiggle would run on freed objects
}

TEST(DragScriptsLife, AFallingPigDiesWithTheLevel) {
  KitStage k(30);
  const Vector2 from = k.World("Pig");
  DragWorld(k, from, from + Vector2(0.f, 4.f));
  // The level goes while the fall is still under way. The half second that follows outlasts a
  // fall, so a landing callback left behind would run in it.
  engine::DestroyImmediate(k.level);
  k.game.Run(0.5f);
  EXPECT_FALSE(k.solved());
}

TEST(DragScriptsLife, TheLoaderNamesAMissingOrUnfitReference) {
  struct Case {
    const char* doc;
    const char* message;
  };
  const Case cases[] = {
      {R"({"name": "L", "components": [{"type": "KorvelLevelScript_25", "fields": {"lockObj": "A", "openObj": "A",
          "numText": "A"}}], "children": [{"name": "A", "components": [{"type": "TextMesh"}]}]})",
       "KorvelLevelScript_25.finger: required reference is not set"},
      {R"({"name": "L", "components": [{"type": "KorvelLevelScript_27", "fields": {"blueBall": "A", "yellowBall": "A",
          "greenBall": "A"}}], "children": [{"name": "A"}]})",
       "KorvelLevelScript_27.blueBall: the object needs an AnswerManagers"},
  };
  for (const Case& c : cases) {
    // The stage supplies a running engine and a captured log; its own level 30 plays no part in
    // the check.
    KitStage k(30);
    const auto doc = nlohmann::ordered_json::parse(c.doc);
    EXPECT_EQ(engine::LevelTemplates::Build(doc, "levels/L.json"), nullptr);
    EXPECT_TRUE(k.log.Contains(engine::LogLevel::Error, c.message)) << c.message;
  }
}

}  // namespace
