// The dragging, fitting and swiping level templates played through input: the input that
// solves each, one that fails it, and the distances and times that decide.
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Collider2D.h"
#include "levels/FitScripts.h"
#include "support/KitStage.h"

namespace {

using engine::Vector2;
using testsupport::KitStage;
using testsupport::RoadStage;

// Both ends are in world units and become pixels only here, so the tests can state distances in
// the units that the level scripts compare.
void DragWorld(KitStage& k, Vector2 from, Vector2 to, int steps = 5) {
  k.game.Drag(RoadStage::Screen(from), RoadStage::Screen(to), steps);
}
// The grab point is the object's own position, so `by` is also how far the object itself travels
// when the drag succeeds.
void DragBy(KitStage& k, const std::string& path, Vector2 by) {
  const Vector2 at = k.World(path);
  DragWorld(k, at, at + by);
}
float AngleZ(KitStage& k, const std::string& path) { return k.Find(path)->transform().localEulerAngles().z; }
bool Shown(KitStage& k, const std::string& path) { return k.Find(path)->activeSelf(); }

// [SECTION] Ball under the stick

TEST(FitBallUnderStick, PulledOutTheStickDropsAndThenItIsRight) {
  KitStage k(35);
  // 1.2 is past the one unit that counts as pulled out, while the 0.8 of the next test falls short
  // of it.
  DragBy(k, "Ball", {-1.2f, 0.f});
  EXPECT_FALSE(k.solved()) << "the verdict waits for the stick to land";
  EXPECT_FALSE(k.Get<AnswerManagers>("Ball")->_canDrag);
  // The verdict comes with the landing, so time has to run first. The stick leans 13 degrees
  // clockwise, which reads as 360 - 13 = 347 because the angle is not reported as negative.
  k.game.Run(0.55f);
  EXPECT_TRUE(k.solved());
  EXPECT_NEAR(AngleZ(k, "Stick"), 360.f - 13.f, 0.01f);
}

TEST(FitBallUnderStick, ANudgeOfLessThanOneChangesNothing) {
  KitStage k(35);
  DragBy(k, "Ball", {-0.8f, 0.f});
  // A full second is longer than the 0.55 in which a released stick lands, so an unchanged angle
  // shows that no fall was started.
  k.game.Run(1.f);
  EXPECT_FALSE(k.solved());
  EXPECT_NEAR(AngleZ(k, "Stick"), 0.f, 1e-4f);
  EXPECT_TRUE(k.Get<AnswerManagers>("Ball")->_canDrag);
}

// [SECTION] Two sticks, two holes

TEST(FitSticksInHoles, EachStickStaysInAFreeHoleAndBothSolve) {
  KitStage k(36);
  auto* s = k.level->GetComponent<KorvelLevelScript_36>();
  const Vector2 start1 = k.World("Stick1");
  const Vector2 hole1 = k.World("Holes/Hole1");
  const Vector2 hole2 = k.World("Holes/Hole2");

  // 1.5 from both holes: back to the start.
  DragWorld(k, start1, Vector2((hole1.x + hole2.x) / 2.f, hole1.y - 1.5f));
  // The next drag grabs at start1 again, so it depends on the stick having really returned there.
  EXPECT_NEAR(k.World("Stick1").x, start1.x, 1e-4f);
  EXPECT_NEAR(k.World("Stick1").y, start1.y, 1e-4f);

  // The release point is about 0.64 from the hole (0.4 across, 0.5 down). The stick then sits at
  // the hole's own x, so it snaps into place and does not stay where it was let go.
  DragWorld(k, start1, hole1 + Vector2(0.4f, -0.5f));
  EXPECT_TRUE(s->isOver1);
  EXPECT_NEAR(k.World("Stick1").x, hole1.x, 1e-4f);
  // With its collider and its dragging both off, a placed stick cannot be picked up again, which
  // keeps isOver1 true for the rest of the level.
  EXPECT_FALSE(k.Get<engine::BoxCollider2D>("Stick1")->enabled);
  EXPECT_FALSE(k.Get<AnswerManagers>("Stick1")->_canDrag);
  EXPECT_FALSE(k.solved());

  // The taken hole does not hold a second stick.
  const Vector2 start2 = k.World("Stick2");
  // 0.3 is nearer than the 0.64 accepted for the first stick, so what sends this one back is that
  // the hole is taken, not the distance.
  DragWorld(k, start2, hole1 + Vector2(0.3f, 0.f));
  EXPECT_NEAR(k.World("Stick2").x, start2.x, 1e-4f);
  EXPECT_FALSE(s->isOver2);

  DragWorld(k, start2, hole2 + Vector2(0.f, 0.6f));
  EXPECT_TRUE(s->isOver2);
  EXPECT_TRUE(k.solved());
}

// [SECTION] Heart halves

TEST(FitHeart, HalvesJoinWithinReachAndTheWholeHeartAnswers) {
  KitStage k(37);
  // A tap on one half must stay neutral, neither right nor wrong, because the player has to touch
  // the halves to drag them.
  k.TapWorld("HalfLove1");
  EXPECT_FALSE(k.solved());
  EXPECT_FALSE(k.wrong());

  const Vector2 half2 = k.World("HalfLove2");
  // 1.6 is out of reach and the 1.4 used below is within it, so the joining distance lies between
  // the two. After the miss both halves must still be there for the second try.
  DragWorld(k, k.World("HalfLove1"), half2 + Vector2(-1.6f, 0.f));
  EXPECT_TRUE(Shown(k, "HalfLove1"));
  EXPECT_FALSE(Shown(k, "FullLove"));

  const Vector2 near = half2 + Vector2(0.f, 1.4f);
  DragWorld(k, k.World("HalfLove1"), near);
  EXPECT_FALSE(Shown(k, "HalfLove1"));
  EXPECT_FALSE(Shown(k, "HalfLove2"));
  ASSERT_TRUE(Shown(k, "FullLove"));
  // The whole heart appears where the dragged half was let go, 1.4 above the resting half, and not
  // at the resting half's place.
  EXPECT_NEAR(k.World("FullLove").y, near.y, 0.01f);
  EXPECT_FALSE(k.solved()) << "joining gives no verdict of its own";

  k.TapWorld("FullLove");
  EXPECT_TRUE(k.solved());
}

// [SECTION] The hidden longest stick

TEST(FitLongestStick, TheSticksInSightAnswerWrong) {
  KitStage k(39);
  k.TapWorld("LongStick");
  EXPECT_TRUE(k.wrong());
  EXPECT_FALSE(k.solved());
}

TEST(FitLongestStick, PulledOutFarLeftItIsRightAndNothingMovesAgain) {
  KitStage k(39);
  // Grabbed by its tip beside the curtain, the stick comes only partly out at first.
  const Vector2 tip = k.World("HiddenStick") - Vector2(1.85f, 0.f);
  // The stick keeps its offset from the finger: with the tip 1.85 left of the centre, a finger at
  // -2.6 leaves the centre near -0.75, well to the right of the edge.
  DragWorld(k, tip, Vector2(-2.6f, tip.y));
  EXPECT_GT(k.World("HiddenStick").x, KorvelLevelScript_39::kLeftEdge);
  EXPECT_FALSE(k.solved());

  const Vector2 at = k.World("HiddenStick");
  // Grabbed at its centre this time, the stick ends with the centre itself at about -2.6, past the
  // edge.
  DragWorld(k, at, Vector2(-2.6f, at.y));
  EXPECT_TRUE(k.solved());
  // The win switches off answering on the other sticks as well as on the hidden one, so a later
  // tap on LongStick cannot add a wrong verdict.
  EXPECT_FALSE(k.Get<AnswerManagers>("HiddenStick")->enabled());
  EXPECT_FALSE(k.Get<AnswerManagers>("LongStick")->enabled());
  EXPECT_FALSE(k.Get<engine::BoxCollider2D>("ShortStick")->enabled);
  EXPECT_FALSE(k.Get<engine::BoxCollider2D>("HiddenStick")->enabled);
}

TEST(FitLongestStick, TheEdgeItselfIsNotFarEnough) {
  const struct {
    float x;
    bool right;
  } cases[] = {{-2.3f, false}, {-2.31f, true}};
  // The position is set directly and the release handler called by hand, so no pixel conversion
  // blurs the hundredth between the two cases. The comparison is strict: -2.3 fails and -2.31
  // passes.
  for (const auto& c : cases) {
    KitStage k(39);
    engine::GameObject* stick = k.Find("HiddenStick");
    stick->transform().SetPosition(engine::Vector3(c.x, 0.f, 0.f));
    stick->GetComponent<KorvelLevelScript_39>()->MouseUpFunction();
    EXPECT_EQ(k.solved(), c.right) << "released at x " << c.x;
  }
}

// [SECTION] Cutting the log

struct Stroke {
  // This has to stay the first member, since members are initialised in the order written and
  // `log` reads its position from the stage.
  KitStage k{90};
  Vector2 log = k.World("Log");
  // Down at the first point (world), through each of the others in turn, up at the last.
  void Swipe(std::initializer_list<Vector2> path) {
    host::InputRouter& in = k.game.input();
    // The path needs at least one point, since the first and the last are read without a check.
    // The frame after each event lets the level see that point before the next one replaces it.
    auto it = path.begin();
    in.PointerDown(RoadStage::Screen(*it));
    k.game.Frames(1);
    for (++it; it != path.end(); ++it) {
      in.PointerMove(RoadStage::Screen(*it));
      k.game.Frames(1);
    }
    in.PointerUp(RoadStage::Screen(*std::prev(path.end())));
    k.game.Frames(1);
  }
};

TEST(FitCutLog, AStrokeOverTheLogLongerThanThreeCutsIt) {
  const struct {
    float span;  // from the first point on the log
    bool cut;
  } cases[] = {{2.9f, false}, {3.1f, true}};
  for (const auto& c : cases) {
    Stroke s;
    // The strokes end 1.4 and 1.6 below the log's centre. If the press 1.5 above `top` were
    // measured too, the spans would be 4.4 and 4.6 and both cases would cut.
    const float top = s.log.y + 1.5f;
    // Pressed above the log: the measurement starts at the first point on it.
    s.Swipe({{s.log.x, top + 1.5f}, {s.log.x, top}, {s.log.x, top - c.span / 2.f}, {s.log.x, top - c.span}});
    EXPECT_EQ(s.k.solved(), c.cut) << "span " << c.span;
  }
}

TEST(FitCutLog, TheCutShowsTheHalvesMovingApart) {
  Stroke s;
  const float leftX = s.k.Find("Halves/Left")->transform().localPosition().x;
  // From 1.6 above the centre to 1.6 below is 3.2, just over the three that a cut needs.
  s.Swipe({{s.log.x, s.log.y + 2.5f}, {s.log.x, s.log.y + 1.6f}, {s.log.x, s.log.y}, {s.log.x, s.log.y - 1.6f}});
  ASSERT_TRUE(s.k.solved());
  EXPECT_FALSE(Shown(s.k, "Log"));
  EXPECT_FALSE(Shown(s.k, "CutLine"));
  EXPECT_TRUE(Shown(s.k, "Halves/Right"));
  // The verdict is already in when the halves start to move, so the slide of 1.1 needs its own
  // time before it can be measured.
  s.k.game.Run(0.6f);
  EXPECT_NEAR(s.k.Find("Halves/Left")->transform().localPosition().x, leftX - 1.1f, 1e-4f);
}

TEST(FitCutLog, LiftingTheFingerStartsANewMeasurement) {
  Stroke s;
  // As one stroke, 1.25 down to -1.85 would span 3.1.
  s.Swipe({{s.log.x, s.log.y + 1.8f}, {s.log.x, s.log.y + 1.25f}, {s.log.x, s.log.y}});
  // Measured on its own this stroke spans 1.85 and the one before it 1.25, so neither reaches
  // three. A cut here would mean that the first stroke's starting point outlived the lift.
  s.Swipe({{s.log.x, s.log.y}, {s.log.x, s.log.y - 0.5f}, {s.log.x, s.log.y - 1.85f}});
  EXPECT_FALSE(s.k.solved());
}

// [SECTION] Match and candle

TEST(FitCandle, TheStruckMatchLightsTheCandleFourAndAHalfSecondsLater) {
  KitStage k(93);
  DragWorld(k, k.World("Match"), k.World("Box/Striker"));
  k.game.Frames(2);  // the fit comes with the next physics step
  auto* script = k.level->GetComponent<KorvelLevelScript_93>();
  ASSERT_TRUE(script->isSuccess);
  EXPECT_FALSE(k.Get<engine::BoxCollider2D>("Match")->enabled);
  // The checks follow one running clock: by 3.05 seconds the match has arrived, by 3.55 it has
  // tilted, at 4.4 the flame is still hidden, and at 4.55 the candle burns and the verdict is in.
  k.game.Run(3.05f);
  EXPECT_NEAR(k.World("Match").x, k.World("Candle/MatchPoint").x, 1e-3f);
  EXPECT_TRUE(Shown(k, "Candle/Glow"));
  EXPECT_TRUE(k.Get<engine::Animator>("Candle/Flame")->enabled());
  k.game.Run(0.5f);
  EXPECT_NEAR(AngleZ(k, "Match"), 25.f, 0.01f);
  k.game.Run(0.85f);
  EXPECT_FALSE(k.solved());
  EXPECT_FALSE(Shown(k, "Candle/Flame"));

  script->MouseUpFunction();  // a second fit changes nothing
  k.game.Run(0.15f);
  EXPECT_TRUE(k.solved());
  EXPECT_TRUE(Shown(k, "Candle/Flame"));
  EXPECT_FALSE(Shown(k, "Candle/Wick"));
  // Had the second call started the journey again, the match would not be resting at the candle
  // now.
  EXPECT_NEAR(k.World("Match").x, k.World("Candle/MatchPoint").x, 1e-3f);
}

TEST(FitCandle, AMatchDroppedAtTheCandleDoesNothing) {
  KitStage k(93);
  DragWorld(k, k.World("Match"), k.World("Candle/MatchPoint"));
  // Five seconds outlast the four and a half of the whole sequence, so a fit wrongly begun without
  // the striker would have ended in a verdict by now.
  k.game.Run(5.f);
  EXPECT_FALSE(k.level->GetComponent<KorvelLevelScript_93>()->isSuccess);
  EXPECT_FALSE(k.solved());
}

// [SECTION] Teardown

// A level left mid-animation takes its pending moves and verdicts with it.
TEST(FitTeardown, TheFallingStickGivesNoVerdictOnceGone) {
  KitStage k(35);
  DragBy(k, "Ball", {-1.2f, 0.f});
  k.game.Run(0.2f);
  EXPECT_LT(AngleZ(k, "Stick"), 359.f) << "the stick is on its way down";
  // The level goes while the stick is still falling. The second that follows is longer than the
  // rest of the fall, so a surviving callback would have had time to answer.
  engine::Destroy(k.level);
  k.game.Run(1.f);
  EXPECT_FALSE(k.solved());
}

TEST(FitTeardown, TheTravellingMatchGivesNoVerdictOnceGone) {
  KitStage k(93);
  DragWorld(k, k.World("Match"), k.World("Box/Striker"));
  // 3.2 seconds lies after the match's arrival and before the verdict at four and a half. The two
  // seconds run after the level is destroyed carry the clock past that moment.
  k.game.Run(3.2f);
  EXPECT_TRUE(Shown(k, "Candle/Glow")) << "travelled, now tilting and waiting";
  engine::Destroy(k.level);
  k.game.Run(2.f);
  EXPECT_FALSE(k.solved());
}

// [SECTION] Authored references

TEST(FitTemplates, MissingReferencesFailTheLoadByName) {
  KitStage k(35);
  const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(R"({
    "name": "Broken",
    "components": [{"type": "KorvelLevelScript_36", "fields": {"slot1": "A", "stick1": "A", "stick2": "B"}}],
    "children": [{"name": "A"}, {"name": "B", "components": [{"type": "AnswerManagers"}]}]
  })");
  // slot2 is absent, and stick1 names A, which has no AnswerManagers although B has one. Both
  // errors are expected from a single load, so the check must go on after the first failure.
  EXPECT_EQ(engine::LevelTemplates::Build(doc, "levels/Broken.json"), nullptr);
  EXPECT_TRUE(k.log.Contains(engine::LogLevel::Error, "KorvelLevelScript_36.slot2: required reference is not set"));
  EXPECT_TRUE(k.log.Contains(engine::LogLevel::Error, "stick1: the object needs an AnswerManagers"));
}

}  // namespace
