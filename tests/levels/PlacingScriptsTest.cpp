// The placing level scripts on their shipped templates, played through engine input: the
// input that solves each one, one that fails it or does nothing, and the scripts' limits.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/SpriteRenderer.h"
#include "levels/AnswerManagers.h"
#include "levels/PlacingScripts.h"
#include "support/KitStage.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using testsupport::KitStage;
using testsupport::RoadStage;

// Counts the log entries that carry the stage_finish event. This tells a completed level from one
// that is merely solved: k.solved() can already be true while the count is still 0. The comparison
// adds 0 or 1, so an entry counts once however often the text occurs in it.
int StageFinishes(const KitStage& k) {
  int n = 0;
  for (const auto& e : k.log.Entries()) n += e.text.find("eventName:stage_finish") != std::string::npos;
  return n;
}

// Both ends are world points, turned into screen points because the engine input works on the
// screen. The same path with more steps takes longer, which is how the slow drag of the hens is
// made.
void DragWorld(KitStage& k, Vector2 from, Vector2 to, int steps = 5) {
  k.game.Drag(RoadStage::Screen(from), RoadStage::Screen(to), steps);
}

// A press and release over empty space: scripts that judge every release hear it.
void TapNothing(KitStage& k, Vector2 at = {2.2f, -3.3f}) { k.game.Tap(RoadStage::Screen(at)); }

// [SECTION] LevelScript_2

TEST(PlacingRandomSpot, TheLadybugSitsOnTheDrawnLeafAndOnlyItWins) {
  // Gathers the draws of eight seeds, so that the size check after the loop can tell a real draw
  // from a constant.
  std::set<int> drawn;
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    KitStage k(202, seed);
    auto* script = k.level->GetComponent<LevelScript_2>();
    ASSERT_NE(script, nullptr);
    // rd counts from 0 while the leaves are named from 1, so the range 0 to 3 stands for Leaf1 to
    // Leaf4.
    ASSERT_GE(script->rd, 0);
    ASSERT_LT(script->rd, 4);
    drawn.insert(script->rd);
    const Vector2 leaf = k.World("Leaves/Leaf" + std::to_string(script->rd + 1));
    EXPECT_NEAR(k.World("Ladybug").x, leaf.x, 1e-4f);
    EXPECT_NEAR(k.World("Ladybug").y, leaf.y, 1e-4f);
    // One seed is enough to play the taps; the others only check the placing. The wrong leaf is
    // the next one round, with a wrap at the end: rd 0 taps Leaf2, and rd 3 gives (3 + 1) % 4 + 1
    // = 1, so Leaf1.
    if (seed != 1u) continue;
    // A leaf away from the ladybug is wrong; the ladybug drawn over its leaf wins the pick.
    k.TapWorld("Leaves/Leaf" + std::to_string((script->rd + 1) % 4 + 1));
    EXPECT_TRUE(k.wrong());
    EXPECT_FALSE(k.solved());
    k.TapWorld("Ladybug");
    EXPECT_TRUE(k.solved());
  }
  EXPECT_GT(drawn.size(), 1u) << "the spot must be drawn, not fixed";
}

// [SECTION] LevelScript_3

struct Drops {
  // Members are initialised in the order they are declared, so the stage has to stay first: the
  // list is looked up through it.
  KitStage k{203};
  engine::GameObject* list = k.Find("Drops");
  // Looks the drop up by name on every call, so ask only for one that is still in the list; a drop
  // merged into another is gone.
  float Scale(const char* name) const { return k.Find(std::string("Drops/") + name)->transform().localScale().x; }
};

TEST(PlacingMerge, ADroppedDropJoinsTheOneItLandsOnWhichGrowsByAThird) {
  Drops d;
  DragWorld(d.k, d.k.World("Drops/Drop1"), d.k.World("Drops/Drop2"));
  // The child count must already be down one frame after the release, while the growth gets two
  // more seconds before it is measured.
  d.k.game.Frames(1);
  ASSERT_EQ(d.list->childCount(), 2);
  EXPECT_EQ(d.list->FindChild("Drop1"), nullptr) << "the dropped one goes, the one below stays";
  d.k.game.Run(2.f);
  // One merge adds a third to the starting scale of 1, which makes 4/3.
  EXPECT_NEAR(d.Scale("Drop2"), 4.f / 3.f, 1e-3f);
  EXPECT_FALSE(d.k.wrong()) << "a drag is no answer";
  // A drop released away from the others changes nothing.
  DragWorld(d.k, d.k.World("Drops/Drop3"), d.k.World("Drops/Drop3") + Vector2(0.8f, 0.8f));
  d.k.game.Frames(1);
  EXPECT_EQ(d.list->childCount(), 2);
  EXPECT_FLOAT_EQ(d.Scale("Drop3"), 1.f);
}

TEST(PlacingMerge, TappingBeforeAllAreMergedIsWrongTappingTheLastOneWins) {
  Drops d;
  d.k.TapWorld("Drops/Drop3");
  EXPECT_TRUE(d.k.wrong());
  // The wrong verdict of the early tap is cleared here, so the last check of the test speaks only
  // for the merges and the final tap.
  d.k.ClearWrong();
  DragWorld(d.k, d.k.World("Drops/Drop1"), d.k.World("Drops/Drop2"));
  // Gives Drop2 time to grow before the next drag, so that the second merge is one of unequal
  // sizes.
  d.k.game.Run(1.f);
  // The smaller one dropped on the larger: the larger stays and grows.
  DragWorld(d.k, d.k.World("Drops/Drop3"), d.k.World("Drops/Drop2"));
  d.k.game.Run(2.f);
  ASSERT_EQ(d.list->childCount(), 1);
  // Each merge adds a fixed third and does not multiply: 1 + 1/3 + 1/3 is about 1.667, where
  // multiplying twice by 4/3 would give about 1.778.
  EXPECT_NEAR(d.Scale("Drop2"), 4.f / 3.f + 1.f / 3.f, 2e-3f);
  EXPECT_FALSE(d.k.solved());
  // Merging down to a single drop does not solve the level by itself; the tap on that drop does.
  d.k.TapWorld("Drops/Drop2");
  EXPECT_TRUE(d.k.solved());
  EXPECT_FALSE(d.k.wrong());
}

// [SECTION] LevelScript_5

TEST(PlacingPushOut, PushingTheSquarePastTheEdgeWins) {
  // With a half width of about 1.17 and the limit of 3.8 used in the next test, a centre at x 1
  // reaches 2.17 and stays inside, while 2.75 reaches 3.92 and is out.
  KitStage k(205);
  const Vector2 start = k.World("Square");
  DragWorld(k, start, {1.f, start.y});
  EXPECT_FALSE(k.solved()) << "still inside the board";
  DragWorld(k, {1.f, start.y}, {2.75f, start.y});
  EXPECT_TRUE(k.solved());
}

TEST(PlacingPushOut, TheEdgesAreStrictInSinglePrecision) {
  struct Case {
    Vector2 at;
    bool right;
  };
  // Half size 0.5: 3.3 + 0.5 is 3.8 exactly in floats, which is not beyond 3.8.
  const Case cases[] = {{{3.3f, 0.f}, false}, {{3.31f, 0.f}, true}, {{-3.31f, 0.f}, true},
                        {{0.f, 5.8f}, false}, {{0.f, -5.81f}, true}};
  // Every case gets a fresh stage, so a level solved by one case cannot colour the next. The cases
  // come close to the limits on both sides and at top and bottom.
  for (const Case& c : cases) {
    KitStage k(205);
    auto* script = k.level->GetComponent<LevelScript_5>();
    EXPECT_NEAR(script->_sizeX, 1.17f, 1e-4f) << "half the authored square's world width";
    // Replaces the measured half sizes by 0.5, so that the sums with the positions above fall on
    // or just past the limits instead of depending on the artwork.
    script->_sizeX = script->_sizeY = 0.5f;
    // At scale 1 the world position is the authored one, bit for bit.
    k.level->transform().SetLocalScale(Vector3::one());
    // The square is put in place directly, without input, so the script has judged nothing yet;
    // the tap that follows supplies the release.
    k.Find("Square")->transform().SetPosition(Vector3(c.at.x, c.at.y, 0.f));
    TapNothing(k, {-1.5f, 3.5f});
    EXPECT_EQ(k.solved(), c.right) << c.at.x << ", " << c.at.y;
  }
}

// [SECTION] LevelScript_8

TEST(PlacingSun, SettingTheSunWakesTheOwl) {
  KitStage k(208);
  const Vector2 sun = k.World("Sky/Sun");
  DragWorld(k, sun, {sun.x, 0.5f});
  EXPECT_FALSE(k.solved());
  EXPECT_EQ(k.Get<engine::SpriteRenderer>("Owl")->spriteName, "OwlAsleep");
  DragWorld(k, {sun.x, 0.5f}, {sun.x, -3.f});  // behind the hills
  EXPECT_TRUE(k.solved());
  EXPECT_EQ(k.Get<engine::SpriteRenderer>("Owl")->spriteName, "OwlAwake");
  // The sun's slide is over within 0.55 seconds of the drag, but the completion event comes only
  // between 0.55 and 1.05 seconds. Solved, slide finished and stage finished are three separate
  // moments.
  k.game.Run(0.55f);
  EXPECT_NEAR(k.World("Sky/Sun").y, -7.f, 1e-3f);
  EXPECT_EQ(StageFinishes(k), 0) << "the wake holds the completion";
  k.game.Run(0.5f);
  EXPECT_EQ(StageFinishes(k), 1);
}

TEST(PlacingSun, TheLimitsAreStrictOnTheSunsLocalPosition) {
  struct Case {
    Vector2 local;
    bool wakes;
  };
  // The screen aspect factor is 1 here.
  const Case cases[] = {{{0.f, -4.5f}, false}, {{0.f, -4.51f}, true}, {{3.2f, 0.f}, false},
                        {{3.21f, 0.f}, true},  {{-3.2f, 0.f}, false}, {{-3.21f, 0.f}, true}};
  // Each limit is tried twice, once exactly on it, which leaves the owl asleep, and once 0.01
  // beyond, which wakes it: -4.5 against -4.51 below, 3.2 against 3.21 on either side.
  for (const Case& c : cases) {
    KitStage k(208);
    k.Find("Sky/Sun")->transform().SetLocalPosition(Vector3(c.local.x, c.local.y, 0.f));
    TapNothing(k, {-2.f, 3.f});
    EXPECT_EQ(k.solved(), c.wakes) << c.local.x << ", " << c.local.y;
    EXPECT_EQ(k.Get<engine::SpriteRenderer>("Owl")->spriteName, c.wakes ? "OwlAwake" : "OwlAsleep");
  }
}

TEST(PlacingSun, BeyondTwoLimitsTheSunSlidesBothWaysAndTheLevelCompletesOnce) {
  KitStage k(208);
  // Local limits: x beyond 3.2, y below -4.5 (the screen aspect factor is 1 here).
  k.Find("Sky/Sun")->transform().SetLocalPosition(Vector3(3.3f, -4.6f, 0.f));
  TapNothing(k, {-2.f, 3.f});
  EXPECT_TRUE(k.solved());
  k.game.Run(0.55f);
  // Both slides run together: the sun ends at x 6 because of the side limit and at y -7 because of
  // the lower one.
  EXPECT_NEAR(k.World("Sky/Sun").x, 6.f, 1e-3f);
  EXPECT_NEAR(k.World("Sky/Sun").y, -7.f, 1e-3f);
  k.game.Run(1.f);
  // Two slides have ended by now, yet the finish may be logged only once.
  EXPECT_EQ(StageFinishes(k), 1);
}

TEST(PlacingSun, TheSlideDiesWithTheLevel) {
  KitStage k(208);
  k.Find("Sky/Sun")->transform().SetLocalPosition(Vector3(-3.3f, 0.f, 0.f));
  TapNothing(k, {2.f, 3.f});
  ASSERT_TRUE(k.solved());
  engine::DestroyImmediate(k.level);
  // The scene's own reference is cleared together with the level, so nothing reaches the destroyed
  // object through it.
  MainScene::Instance->levelObj = nullptr;
  // Forty frames are about 0.67 seconds, longer than the slide would have taken, so its whole span
  // passes without the level.
  k.game.Frames(40);  // must not touch the destroyed sun
}

// [SECTION] LevelScript_11

struct Hens {
  // The stage must be declared first, since the script and the chick are both fetched from it
  // during initialisation.
  KitStage k{211};
  LevelScript_11* script = k.level->GetComponent<LevelScript_11>();
  engine::GameObject* chick = k.Find("Chick");
};

TEST(PlacingChick, AFastSwipeLetsTheChickOutAndItRunsToTheMirroredHen) {
  Hens h;
  // _idRight counts from 0 and the hens from 1, so 0 to 2 means Hen1 to Hen3.
  ASSERT_GE(h.script->_idRight, 0);
  ASSERT_LT(h.script->_idRight, 3);
  EXPECT_FALSE(h.chick->activeSelf());
  const Vector2 hen = h.k.World("Hens/Hen1");
  // The pointer is driven by hand because the chick has to be checked between the move and the
  // release. The 1.2 units are covered in a single frame, which makes the swipe fast, and the
  // chick is out while the pointer is still down.
  h.k.game.input().PointerDown(RoadStage::Screen(hen));
  h.k.game.Frames(1);
  h.k.game.input().PointerMove(RoadStage::Screen(hen + Vector2(1.2f, 0.f)));
  h.k.game.Frames(1);
  ASSERT_TRUE(h.chick->activeSelf());
  EXPECT_NEAR(Vector2::Distance(h.k.World("Chick"), hen), 0.f, 0.5f) << "out under the swiped hen";
  h.k.game.input().PointerUp(RoadStage::Screen(hen + Vector2(1.2f, 0.f)));
  h.k.game.Run(2.f);
  // The chick ends at the drawn hen's x with the sign turned: a hen at x 1.5 would send it to
  // -1.5. It stops there whichever hen was swiped; here that is Hen1.
  const float mirror = -h.k.World("Hens/Hen" + std::to_string(h.script->_idRight + 1)).x;
  EXPECT_NEAR(h.k.World("Chick").x, mirror, 1e-3f);
  EXPECT_NEAR(h.k.World("Chick").y, -1.f, 1e-3f);
  // Letting the chick out and its run do not solve the level; only the tap on it does.
  EXPECT_FALSE(h.k.solved());
  h.k.TapWorld("Chick");
  EXPECT_TRUE(h.k.solved());
}

TEST(PlacingChick, TapsAndSlowDragsLeaveTheChickHidden) {
  Hens h;
  h.k.TapWorld("Hens/Hen2");
  const Vector2 hen = h.k.World("Hens/Hen3");
  DragWorld(h.k, hen, hen + Vector2(0.4f, 0.f), 30);  // about 0.13 screens per second
  // A few more frames pass, so that a chick appearing late would still be noticed.
  h.k.game.Frames(5);
  EXPECT_FALSE(h.chick->activeSelf());
  EXPECT_FALSE(h.k.solved());
}

// [SECTION] LevelScript_16

TEST(PlacingBounce, TheBallDroppedOnTheTrampolineSlidesIntoTheBasket) {
  KitStage k(216);
  auto* script = k.level->GetComponent<LevelScript_16>();
  const Vector2 trampoline = k.World("Trampoline");
  // The end of the ball's slide is derived from the trampoline, 2 to the left and 1 up. If the
  // trampoline moves in the template, the basket has to move with it or the picture no longer
  // fits.
  EXPECT_NEAR(script->_tempPos.x, trampoline.x - 2.f, 1e-5f);
  EXPECT_NEAR(script->_tempPos.y, trampoline.y + 1.f, 1e-5f);
  EXPECT_NEAR(Vector2::Distance(k.World("Basket"), script->_tempPos), 0.f, 1e-3f) << "drawn where the ball ends";
  // The release is 0.3 right of and 0.4 above the trampoline's centre, 0.5 units away, so the drop
  // need not be exact.
  DragWorld(k, k.World("Ball"), trampoline + Vector2(0.3f, 0.4f));
  EXPECT_FALSE(k.wrong()) << "the drop on the trampoline is not snapped back";
  // Both flags are set by the drop itself, well before the win, which waits for the ball to reach
  // the basket.
  EXPECT_TRUE(GameControllers::Instance->_stopDrag);
  EXPECT_TRUE(GameControllers::Instance->_checkDone);
  EXPECT_FALSE(k.solved());
  k.game.Run(3.f);
  EXPECT_TRUE(k.solved());
  EXPECT_LE(Vector2::Distance(k.World("Ball"), script->_tempPos), 0.5f);
}

TEST(PlacingBounce, DroppedElsewhereTheBallFliesBackAndNothingCountsWithoutTheSnapBack) {
  KitStage k(216);
  const Vector2 start = k.World("Ball");
  // Carrying the ball straight to the basket is a wrong answer, although that is where it ends
  // when the level is solved.
  DragWorld(k, start, k.World("Basket"));
  EXPECT_TRUE(k.wrong());
  EXPECT_NEAR(Vector2::Distance(k.World("Ball"), start), 0.f, 1e-4f);
  k.ClearWrong();
  // With the element's snap back off, a drop on the trampoline is not taken.
  k.Get<AnswerManagers>("Ball")->_isSavePos = false;
  DragWorld(k, start, k.World("Trampoline"));
  // Waits as long as the winning test does, so a missing win cannot be put down to too little
  // time.
  k.game.Run(3.f);
  EXPECT_FALSE(k.level->GetComponent<LevelScript_16>()->_checkDone);
  EXPECT_FALSE(k.solved());
  EXPECT_FALSE(k.wrong());
}

// [SECTION] LevelScript_17

TEST(PlacingSettle, ThePieceDroppedNearTheGapSettlesAndWinsOnlyWhenIn) {
  KitStage k(217);
  const Vector2 gap = k.World("Picture/Gap");
  // The two drops bracket the script's limit: 0.9 units from the gap is too far, while 0.3 across
  // and 0.2 down, about 0.36 units, is taken.
  DragWorld(k, k.World("Piece"), gap + Vector2(0.9f, 0.f));
  EXPECT_FALSE(k.level->GetComponent<LevelScript_17>()->_isDone) << "too far from the gap";
  DragWorld(k, k.World("Piece"), gap + Vector2(0.3f, -0.2f));
  EXPECT_TRUE(k.level->GetComponent<LevelScript_17>()->_isDone);
  EXPECT_TRUE(GameControllers::Instance->_checkDone);
  int frames = 0;
  // Going frame by frame shows that the win never comes early: in each unsolved frame the piece
  // must still be more than 0.001 from the gap. The cap of 300 frames, about five seconds, ends
  // the loop if the piece never settles.
  while (!k.solved() && frames < 300) {
    EXPECT_GT(Vector2::Distance(k.World("Piece"), gap), 0.001f);
    k.game.Frames(1);
    ++frames;
  }
  EXPECT_TRUE(k.solved());
  EXPECT_LE(Vector2::Distance(k.World("Piece"), gap), 0.001f);
}

TEST(PlacingSettle, AReleaseAtExactlyTheMaxDistanceCounts) {
  for (bool exact : {true, false}) {
    KitStage k(217);
    auto* script = k.level->GetComponent<LevelScript_17>();
    k.Find("Piece")->transform().SetPosition(Vector3(0.4f, 0.1f, 0.f));
    const float d = Vector2::Distance(k.World("Piece"), k.World("Picture/Gap"));
    // The limit is set either to the measured distance itself or to the next smaller float. Only a
    // comparison that includes equality takes the first and refuses the second.
    script->_maxDistance = exact ? d : std::nextafter(d, 0.f);
    TapNothing(k);
    EXPECT_EQ(script->_isDone, exact);
  }
}

// [SECTION] Load-time checks

TEST(PlacingTemplates, MissingReferencesFailTheLoadByField) {
  struct Case {
    const char* doc;
    const char* problem;
  };
  const Case cases[] = {
      {R"({"name": "B", "components": [{"type": "LevelScript_2", "fields": {"_listobject": "L", "_objectRight": "R"}}],
           "children": [{"name": "L"}, {"name": "R"}]})",
       "LevelScript_2._listobject: needs at least one child"},
      {R"({"name": "B", "components": [{"type": "LevelScript_8", "fields": {"_theSun": "S", "_owl": "O"}}],
           "children": [{"name": "S"}, {"name": "O", "components": [{"type": "SpriteRenderer"}]}]})",
       "LevelScript_8._spriteWake: required reference is not set"},
      {R"({"name": "B", "components": [{"type": "LevelScript_11", "fields": {"_chick": "C"}}], "children": [{"name": "C"}]})",
       "LevelScript_11._chickens: needs at least 1 entries"},
      {R"({"name": "B", "components": [{"type": "LevelScript_16", "fields": {"_target": "T", "_objectRight": "R"}}],
           "children": [{"name": "T"}, {"name": "R"}]})",
       "LevelScript_16._objectRight: needs an AnswerManagers"},
      {R"({"name": "B", "components": [{"type": "LevelScript_17", "fields": {"_objectRight": "R"}}], "children": [{"name": "R"}]})",
       "LevelScript_17._target: required reference is not set"},
  };
  // One stage serves all cases, and its log keeps growing. That works because each expected text
  // names a different script, so an earlier entry cannot satisfy a later case; keep the texts
  // distinct when adding one.
  KitStage k(217);
  for (const Case& c : cases) {
    // A failed check must do both things: return no level, and log an error that names the script
    // and the field.
    EXPECT_EQ(engine::LevelTemplates::Build(nlohmann::ordered_json::parse(c.doc), "levels/B.json"), nullptr);
    EXPECT_TRUE(k.log.Contains(engine::LogLevel::Error, c.problem)) << c.problem;
  }
}

}  // namespace
