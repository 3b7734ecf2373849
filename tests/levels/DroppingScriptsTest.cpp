// The dropping levels played through input on the running main scene: the apple on the
// plate, the piggy bank, the butterfly, the car on the ice, the box and the blind; their
// distance and timing rules; and the load-time check of their authored references.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Collider2D.h"
#include "engine/SpriteRenderer.h"
#include "levels/AnswerManagers.h"
#include "levels/DroppingScripts.h"
#include "levels/UiControllers.h"
#include "support/KitStage.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using testsupport::KitStage;
using testsupport::RoadStage;

// Objects are placed without any pointer input, so the level scripts get no release from this.
// Tests that need the placement judged follow it with a release of their own.
void Put(engine::GameObject* go, Vector2 at) { go->transform().SetPosition(Vector3(at.x, at.y, 0.f)); }

// Drags a level object by its centre to a world point.
void DragTo(KitStage& k, const std::string& path, Vector2 to) {
  // The press lands on the object's centre, so this fits only objects whose centre is not covered
  // by another one. Where it is covered, tests drag by a free end instead.
  k.game.Drag(RoadStage::Screen(k.World(path)), RoadStage::Screen(to));
}

// A press and release over empty ground: a release that picks nothing.
void ReleaseOnNothing(KitStage& k) { k.game.Tap(RoadStage::Screen({-2.4f, -3.3f})); }

// The result is null while no UiControllers instance exists, so tests assert on it before they use
// it.
engine::Text* Question() { return UiControllers::Instance != nullptr ? UiControllers::Instance->txt_Question.get() : nullptr; }

// Drags the overlay's question text by its centre to a screen point.
void DragQuestion(KitStage& k, engine::Float2 to) {
  // The text's position already serves as a screen point, so unlike level objects it is not passed
  // through RoadStage::Screen.
  const Vector3 at = Question()->transform()->position();
  k.game.Drag({at.x, at.y}, to);
}

// [SECTION] LevelScript_24

struct Plate {
  // The stage must stay the first member: members are initialised in order of declaration, and the
  // script and the plate position are both read from it.
  KitStage k{224};
  LevelScript_24* script = k.level->GetComponent<LevelScript_24>();
  Vector2 plate = k.World("Plate");
  float AppleOff() const { return Vector2::Distance(k.World("Apple"), plate); }
};

TEST(LevelScript24, TheAppleGlidesOntoThePlateOnlyOnceNothingElseIsNear) {
  Plate p;
  // 0.3 is within reach of the plate, so the two objects already lying there are the sole reason
  // why nothing happens in the next two seconds.
  DragTo(p.k, "Apple", p.plate + Vector2(0.3f, 0.f));
  p.k.game.Run(2.f);
  EXPECT_FALSE(p.script->_isDone) << "the carrot and the mole are still on the plate";
  EXPECT_FALSE(p.k.solved());
  EXPECT_NEAR(p.AppleOff(), 0.3f, 0.01f) << "the apple stays where it was dropped";

  // Each taken by an end the apple does not cover.
  const Vector2 carrotTop = p.k.World("Carrot") + Vector2(0.f, 0.45f);
  p.k.game.Drag(RoadStage::Screen(carrotTop), RoadStage::Screen({-2.f, -2.f}));
  EXPECT_FALSE(p.script->_isDone) << "the mole still blocks";
  const Vector2 moleLeft = p.k.World("Mole") - Vector2(0.35f, 0.f);
  p.k.game.Drag(RoadStage::Screen(moleLeft), RoadStage::Screen({2.f, -2.f}));
  EXPECT_TRUE(p.script->_isDone);
  // The glide ends within 0.001 of the target, and only then is the answer right.
  float before = p.AppleOff();
  int frames = 0;
  while (!p.k.solved() && frames < 300) {
    before = p.AppleOff();
    p.k.game.Frames(1);
    ++frames;
  }
  ASSERT_TRUE(p.k.solved());
  EXPECT_GT(before, LevelScript_24::kArrived);
  EXPECT_LE(p.AppleOff(), LevelScript_24::kArrived);
  std::printf("apple settled after %d frames\n", frames);
}

TEST(LevelScript24, DistanceRulesAtARelease) {
  struct Case {
    const char* what;
    float appleOff;    // along x from the plate
    float blockerOff;  // the carrot, along -x from the plate
    bool done;
  };
  const Case cases[] = {
      {"the apple exactly _maxDistance away counts", 0.5f, 2.f, true},
      {"the apple beyond _maxDistance does not", 0.51f, 2.f, false},
      {"another object exactly 1 from the plate does not block", 0.5f, 1.f, true},
      {"another object 0.99 from the plate blocks", 0.5f, 0.99f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case gets a new stage, so a glide started by one case cannot carry over into the next.
    Plate p;
    Put(p.k.Find("Apple"), p.plate + Vector2(c.appleOff, 0.f));
    Put(p.k.Find("Carrot"), p.plate - Vector2(c.blockerOff, 0.f));
    // The mole is moved well away, which leaves the carrot as the one possible blocker. The limits
    // differ in kind: the apple counts at exactly 0.5, whereas a blocker must be closer than 1.
    Put(p.k.Find("Mole"), {2.f, -3.f});
    ReleaseOnNothing(p.k);
    EXPECT_EQ(p.script->_isDone, c.done);
  }
}

TEST(LevelScript24, ALaterReleaseWithABlockerNearStopsTheGlide) {
  Plate p;
  Put(p.k.Find("Carrot"), {-2.f, -3.f});
  Put(p.k.Find("Mole"), {2.f, -3.f});
  Put(p.k.Find("Apple"), p.plate + Vector2(0.45f, 0.f));
  ReleaseOnNothing(p.k);
  ASSERT_TRUE(p.script->_isDone);
  // The carrot lands half a unit from the plate, inside the blocking distance of 1. Its release is
  // judged anew and takes back the done state, so the apple halts wherever the glide had brought
  // it.
  DragTo(p.k, "Carrot", p.plate + Vector2(-0.5f, 0.f));
  EXPECT_FALSE(p.script->_isDone);
  const float off = p.AppleOff();
  p.k.game.Run(2.f);
  EXPECT_FALSE(p.k.solved());
  EXPECT_NEAR(p.AppleOff(), off, 1e-5f);
}

// [SECTION] LevelScript_23

struct Piggy {
  KitStage k{223};
  LevelScript_23* script = k.level->GetComponent<LevelScript_23>();
  engine::BoxCollider2D* collider = k.Get<engine::BoxCollider2D>("Piggy");
  engine::SpriteRenderer* sprite = k.Get<engine::SpriteRenderer>("Piggy");
};

TEST(LevelScript23, ThreeCoinsOpenThePiggyAndATapBreaksIt) {
  Piggy p;
  // The piggy's collider is disabled at first, so the tap passes without breaking the piggy or
  // giving a verdict.
  p.k.TapWorld("Piggy");
  EXPECT_FALSE(p.k.solved()) << "the piggy cannot be picked before the coins are in";
  EXPECT_EQ(p.sprite->spriteName, "Piggy");

  const char* coins[] = {"Coins/Coin1", "Coins/Coin2", "Coins/Coin3"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(p.collider->enabled) << "before coin " << i + 1;
    DragTo(p.k, coins[i], p.script->SlotPoint());
    p.k.game.Frames(1);
    // A coin that goes in is removed from the level, so looking up its path finds nothing, and the
    // count rises by one.
    EXPECT_EQ(p.k.level->FindChild(coins[i]), nullptr) << coins[i] << " went through the slot";
    EXPECT_EQ(p.script->_countCoin, i + 1);
  }
  EXPECT_TRUE(p.collider->enabled) << "the third coin opens the piggy";
  EXPECT_FALSE(p.k.solved());

  p.k.TapWorld("Piggy");
  EXPECT_EQ(p.sprite->spriteName, "PiggyBroken");
  EXPECT_TRUE(p.k.solved());
}

TEST(LevelScript23, OnlyADropCloserThanHalfAUnitToTheSlotGoesIn) {
  for (float off : {0.49f, 0.5f}) {
    SCOPED_TRACE(off);
    Piggy p;
    engine::GameObject* coin = p.k.Find("Coins/Coin2");
    p.k.game.input().PointerDown(RoadStage::Screen(p.k.World("Coins/Coin2")));
    p.k.game.Frames(1);
    // The coin is placed by hand while it is held, and the pointer is released at that same spot.
    // This puts it at the tested offset from the slot: 0.49 goes in, while exactly 0.5 stays out.
    Put(coin, p.script->SlotPoint() + Vector2(off, 0.f));
    p.k.game.input().PointerUp(RoadStage::Screen(p.k.World("Coins/Coin2")));
    p.k.game.Frames(2);
    EXPECT_EQ(p.script->_countCoin, off < 0.5f ? 1 : 0);
    EXPECT_EQ(p.k.level->FindChild("Coins/Coin2") != nullptr, off >= 0.5f);
  }
}

// [SECTION] LevelScript_28

TEST(LevelScript28, TheButterflyIsRightOnceTheQuestionLiesBelowIt) {
  KitStage k(228);
  ASSERT_NE(Question(), nullptr);
  auto* butterfly = k.Get<AnswerManagers>("Butterfly");
  EXPECT_TRUE(Question()->raycastTarget) << "the question text can be dragged";
  // A tap on the butterfly is wrong until the question text lies low enough. The level changes the
  // _isRight flag of the butterfly; the tap itself stays the same.
  k.TapWorld("Butterfly");
  EXPECT_TRUE(k.wrong()) << "the text is still above it";
  EXPECT_FALSE(k.solved());
  k.ClearWrong();
  // Below the butterfly, but not by half a unit.
  const float justUnder = RoadStage::Screen(k.World("Butterfly") - Vector2(0.f, 0.4f)).y;
  DragQuestion(k, {540.f, justUnder});
  EXPECT_FALSE(butterfly->_isRight);
  DragQuestion(k, {540.f, RoadStage::Screen(k.World("Butterfly") - Vector2(0.f, 0.6f)).y});
  EXPECT_TRUE(butterfly->_isRight);
  k.TapWorld("Butterfly");
  EXPECT_TRUE(k.solved());
}

// [SECTION] LevelScript_33

struct Road {
  KitStage k{233};
  LevelScript_33* script = k.level->GetComponent<LevelScript_33>();
  engine::GameObject* car = k.Find("Car");
  engine::GameObject* ice = k.Find("Ice");
  engine::SpriteRenderer* iceSprite = k.Get<engine::SpriteRenderer>("Ice");
  // Both positions are stored before anything moves: the car's start is what the reset is compared
  // with, and the sun is the point the clouds are dragged away from.
  Vector2 carStart = k.World("Car");
  Vector2 sun = k.World("Sun");
};

TEST(LevelScript33, WithTheSunOutTheIceMeltsAndTheCarReachesTheFlag) {
  Road r;
  DragTo(r.k, "Clouds/Cloud1", r.sun + Vector2(-3.f, 0.5f));
  EXPECT_FALSE(r.script->_checkDone) << "one cloud still covers the sun";
  DragTo(r.k, "Clouds/Cloud2", r.sun + Vector2(-2.f, -1.5f));
  EXPECT_TRUE(r.script->_checkDone);
  r.k.game.Run(0.5f);
  EXPECT_NEAR(r.iceSprite->color.a, 0.5f, 0.05f) << "one second from opaque";
  // 1.1 s after the last cloud left, the one-second melt is over. The ice is switched off and its
  // alpha is back at 1, so it would be opaque if it were shown again.
  r.k.game.Run(0.6f);
  EXPECT_FALSE(r.ice->activeSelf());
  EXPECT_FLOAT_EQ(r.iceSprite->color.a, 1.f);

  r.k.TapWorld("Car");
  // At one unit a second the car is half a second short of its goal here and half a second past it
  // after the next run.
  r.k.game.Run(3.5f);
  EXPECT_FALSE(r.k.solved()) << "one unit a second: four units take four seconds";
  r.k.game.Run(1.f);
  EXPECT_TRUE(r.k.solved());
  EXPECT_FALSE(r.k.wrong());
  EXPECT_GE(r.car->transform().position().x, LevelScript_33::kGoalX);
}

TEST(LevelScript33, TheCarSlipsOnTheIceOnceAndEverythingGoesBackHalfASecondLater) {
  Road r;
  engine::GameObject* cloud = r.k.Find("Clouds/Cloud1");
  const Vector2 cloudStart = r.k.World("Clouds/Cloud1");
  r.k.TapWorld("Car");
  EXPECT_TRUE(r.script->_canMove);
  int frames = 0;
  // No cloud was moved, so the ice is intact and the drive ends in a wrong verdict. The loop stops
  // on that frame, which lets the next check measure how close the car was to the ice.
  while (!r.k.wrong() && frames < 300) {
    r.k.game.Frames(1);
    ++frames;
  }
  ASSERT_TRUE(r.k.wrong());
  EXPECT_LE(Vector2::Distance(r.k.World("Car"), r.k.World("Ice")), LevelScript_33::kIceReach);
  EXPECT_FALSE(r.k.solved());
  r.k.ClearWrong();
  Put(cloud, {-2.f, 0.f});  // moved meanwhile, put back by the reset
  // The runs bracket the half second between the verdict and the reset: at 0.45 s the car is still
  // away from its start, at 0.55 s car and cloud are both back.
  r.k.game.Run(0.45f);
  EXPECT_NE(r.k.World("Car").x, r.carStart.x) << "not yet";
  r.k.game.Run(0.1f);
  EXPECT_NEAR(r.k.World("Car").x, r.carStart.x, 1e-5f);
  EXPECT_NEAR(r.k.World("Clouds/Cloud1").x, cloudStart.x, 1e-5f);
  r.k.game.Run(2.f);
  EXPECT_FALSE(r.k.wrong()) << "one wrong verdict, and the car waits for the next tap";
  EXPECT_FALSE(r.script->_canMove);
}

TEST(LevelScript33, HalfMeltedIceKeepsItsAlphaAfterTheReset) {
  Road r;
  Put(r.k.Find("Clouds/Cloud1"), {-2.f, 3.5f});
  Put(r.k.Find("Clouds/Cloud2"), {-2.f, 2.f});
  // The car starts just 1.2 units from the ice so that it gets there within 0.3 s, long before the
  // ice has melted.
  Put(r.car, r.k.World("Ice") - Vector2(1.2f, 0.f));
  r.k.TapWorld("Car");  // clears the sun and starts the car in one release
  ASSERT_TRUE(r.script->_checkDone);
  r.k.game.Run(0.3f);
  ASSERT_TRUE(r.k.wrong());
  r.k.game.Run(0.6f);
  EXPECT_FALSE(r.script->_checkDone);
  EXPECT_TRUE(r.ice->activeSelf());
  // The bounds show that melting goes on during the wait for the reset and then stops. A slip
  // after up to 0.3 s plus the half-second wait leaves an alpha of roughly 0.2 to 0.5. Had melting
  // stopped at the slip it would be about 0.7 or more, and a restored ice would be at 1.
  EXPECT_GT(r.iceSprite->color.a, 0.05f);
  EXPECT_LT(r.iceSprite->color.a, 0.6f);
}

// [SECTION] LevelScript_37

struct Box {
  KitStage k{237};
  LevelScript_37* script = k.level->GetComponent<LevelScript_37>();
  Vector2 box = k.World("Box");
};

TEST(LevelScript37, ASwallowedThingSpinsShrinksAndVanishes) {
  Box b;
  engine::GameObject* apple = b.k.Find("Things/Apple");
  DragTo(b.k, "Things/Apple", b.box);
  ASSERT_EQ(b.script->_objectSelected.get(), apple);
  // Ten degrees a frame; the scale falls by the frame time until it is 0.2 or less.
  const float z = apple->transform().localEulerAngles().z;
  b.k.game.Frames(3);
  // Adding 360 before taking the remainder keeps the difference right across the wrap: from 350 to
  // 20 degrees gives -330, then 30, which is three frames of ten degrees.
  EXPECT_NEAR(std::fmod(apple->transform().localEulerAngles().z - z + 360.f, 360.f), 30.f, 0.01f);
  // From a scale of 1 down to 0.2 takes 0.8 s at this rate. The apple is therefore still visible
  // after this run and gone after the next.
  b.k.game.Run(0.7f);
  EXPECT_TRUE(apple->activeSelf());
  b.k.game.Run(0.2f);
  EXPECT_FALSE(apple->activeSelf());
  EXPECT_EQ(b.script->_count, 1);
}

TEST(LevelScript37, ADropBesideTheBoxOrWhileAnotherIsSwallowedWaits) {
  Box b;
  Put(b.k.Find("Things/Mole"), b.box + Vector2(1.f, 0.f));
  ReleaseOnNothing(b.k);
  EXPECT_EQ(b.script->_objectSelected.get(), nullptr) << "exactly one unit from the box is outside";
  DragTo(b.k, "Things/Apple", b.box);
  // This drop is inside the box, but the box takes one thing at a time, so the carrot stays where
  // it lies and is not queued.
  DragTo(b.k, "Things/Carrot", b.box + Vector2(0.3f, 0.f));
  EXPECT_EQ(b.script->_objectSelected->name(), "Apple") << "the apple is still going in";
  b.k.game.Run(1.f);
  EXPECT_TRUE(b.k.Find("Things/Carrot")->activeSelf());
  // The release picks nothing up, yet it makes the script look again at what lies in the box. The
  // waiting carrot is found without being dragged.
  ReleaseOnNothing(b.k);
  EXPECT_EQ(b.script->_objectSelected->name(), "Carrot") << "the next release takes it";
}

TEST(LevelScript37, EveryAnswerAndThenTheQuestionTextItselfGoIntoTheBox) {
  Box b;
  ASSERT_NE(Question(), nullptr);
  for (const char* thing : {"Things/Apple", "Things/Carrot", "Things/Mole"}) {
    DragTo(b.k, thing, b.box);
    // Each thing needs the full second to disappear, because a drop made while another is going in
    // is passed over.
    b.k.game.Run(1.f);
    EXPECT_FALSE(b.k.Find(thing)->activeSelf()) << thing;
  }
  EXPECT_EQ(b.script->_count, 3);
  EXPECT_FALSE(b.k.solved()) << "three answers are not everything";
  // The question lives on the screen overlay, so it is dragged to the screen point of the box. It
  // counts as the fourth thing, and the level is solved when it has vanished, not when it is
  // dropped.
  DragQuestion(b.k, RoadStage::Screen(b.box));
  EXPECT_EQ(b.script->_objectSelected.get(), Question()->gameObject());
  b.k.game.Run(1.f);
  EXPECT_FALSE(Question()->gameObject()->activeSelf());
  EXPECT_EQ(b.script->_count, 4);
  EXPECT_TRUE(b.k.solved());
}

// [SECTION] LevelScript_44

struct Blind {
  KitStage k{244};
  AnswerManagers* apple = k.Get<AnswerManagers>("Apple");
};

TEST(LevelScript44, TheAppleIsTheAnswerOnlyOnceTheBlindIsMovedAside) {
  Blind b;
  // The tap gives no verdict at all while the blind covers the apple, neither right nor wrong.
  b.k.TapWorld("Apple");  // the blind lies over it
  EXPECT_FALSE(b.k.solved());
  EXPECT_FALSE(b.k.wrong());
  DragTo(b.k, "Blind", b.k.World("Blind") + Vector2(0.4f, 0.f));
  EXPECT_FALSE(b.apple->_isRight) << "moved by less than half a unit";
  b.k.TapWorld("Mole");
  EXPECT_TRUE(b.k.wrong());
  b.k.ClearWrong();
  // This drag starts from where the first one left the blind: 0.4 to the right, then 1.9 to the
  // left, puts it 1.5 from its original place and well past the half unit that uncovers the
  // answer.
  DragTo(b.k, "Blind", b.k.World("Blind") + Vector2(-1.9f, 0.f));
  EXPECT_TRUE(b.apple->_isRight);
  b.k.TapWorld("Apple");
  EXPECT_TRUE(b.k.solved());
  EXPECT_FALSE(b.k.wrong());
}

// [SECTION] Load-time checks

TEST(DroppingScripts, MissingReferencesFailTheLoad) {
  RoadStage game;
  game.OpenMain();
  // The capture begins after the main scene is open, so it holds what the builds below log. It is
  // shared by all cases, and each case looks for its own message in it.
  engine::LogCapture log;
  struct Case {
    const char* doc;
    const char* error;
  };
  // Every document has one fault. In the cloud case a single object serves as sun, ice and car and
  // carries both a sprite and a collider, so the empty cloud list is the fault that gets reported.
  const Case cases[] = {
      {R"({"name": "B", "components": [{"type": "LevelScript_24", "fields": {"_target": "T"}}], "children": [{"name": "T"}]})",
       "LevelScript_24._objectRight: required reference is not set"},
      {R"({"name": "B", "components": [{"type": "LevelScript_23", "fields": {"_piggy": "P", "_piggyBroken": "X"}}],
           "children": [{"name": "P", "components": [{"type": "SpriteRenderer"}]}]})",
       "LevelScript_23._piggy: the piggy needs a BoxCollider2D"},
      {R"({"name": "B", "components": [{"type": "LevelScript_28", "fields": {"_butterfly": "F"}}], "children": [{"name": "F"}]})",
       "LevelScript_28._butterfly: the butterfly needs an AnswerManagers"},
      {R"({"name": "B", "components": [{"type": "LevelScript_33", "fields": {"_theSun": "S", "_ice": "S", "_Car": "S"}}],
           "children": [{"name": "S", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D"}]}]})",
       "LevelScript_33._arrCloud: needs at least 1 entries, has 0"},
      {R"({"name": "B", "components": [{"type": "LevelScript_37", "fields": {"_listAnswer": "L"}}], "children": [{"name": "L"}]})",
       "LevelScript_37._theBox: required reference is not set"},
      {R"({"name": "B", "components": [{"type": "LevelScript_44", "fields": {"_objectDone": "D", "_objectBlind": "D"}}], "children": [{"name": "D"}]})",
       "LevelScript_44._objectDone: the hidden answer needs an AnswerManagers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // A reference that fails its check makes the whole build return null, so no half-wired level
    // is handed back.
    EXPECT_EQ(engine::LevelTemplates::Build(nlohmann::ordered_json::parse(c.doc), "levels/B.json"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
  }
}

}  // namespace
