// Tap, jigsaw, board-cell and shake elements in small scenes on the running main scene, and
// the load-time check of authored references.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Collider2D.h"
#include "engine/SpriteRenderer.h"
#include "framework/SDialogManager.h"
#include "game/Dialog_LevelReward.h"
#include "levels/AnswerManagers.h"
#include "levels/TapElements.h"
#include "support/KitStage.h"

namespace {

using testsupport::RoadStage;

struct Scene {
  RoadStage game;
  engine::LogCapture log;
  // Opens the main scene and then removes its level, so that the controllers are running but the
  // objects under test are the ones a test adds itself.
  Scene() {
    game.OpenMain();
    if (engine::GameObject* old = MainScene::Instance->levelObj.get()) engine::DestroyImmediate(old);
    MainScene::Instance->levelObj = nullptr;
  }
  static engine::GameObject* Box(const std::string& name, engine::Vector2 at, bool trigger = false) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(engine::Vector3(at.x, at.y, 0.f));
    go->AddComponent<engine::SpriteRenderer>()->SetSprite("Square");
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    // The size is set outright so that tests can rely on it. A box at x = -1 covers -1.5 to -0.5
    // and one at x = 1 covers 0.5 to 1.5, so a tap on one centre misses the other.
    box->size = engine::Vector2(1.f, 1.f);
    box->isTrigger = trigger;
    return go;
  }
};

// The tap lands on the left Star alone. The right Star is marked too because elements are matched
// by object name, while the callback receives the object that was hit, once.
TEST(KitTap, APickedTapReportsToEveryElementOfThatName) {
  Scene s;
  auto* a = Scene::Box("Star", {-1.f, 0.f})->AddComponent<SingleTouchElement>();
  auto* b = Scene::Box("Star", {1.f, 0.f})->AddComponent<SingleTouchElement>();
  auto* other = Scene::Box("Moon", {0.f, 2.f})->AddComponent<SingleTouchElement>();
  std::vector<engine::GameObject*> heard;
  a->touchCallback = [&](engine::GameObject* go) { heard.push_back(go); };
  s.game.Frames(1);
  s.game.Tap(RoadStage::Screen({-1.f, 0.f}));
  EXPECT_TRUE(a->isTouch);
  EXPECT_TRUE(b->isTouch);
  EXPECT_FALSE(other->isTouch);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], a->gameObject());
}

TEST(KitTap, NothingUnderADialogOrAfterTheSolve) {
  Scene s;
  auto* a = Scene::Box("Star", {0.f, 0.f})->AddComponent<SingleTouchElement>();
  int calls = 0;
  a->touchCallback = [&](engine::GameObject*) { ++calls; };
  s.game.Frames(1);
  Dialog_LevelReward::OpenDialogWith(LevelRewardInfo{});
  s.game.Tap(RoadStage::Screen({0.f, 0.f}));
  EXPECT_FALSE(a->isTouch);
  Orvane::SDialogManager::instance().Clear();  // forgets it without the close flow, which loads the next level
  // The dialog is gone by now, so this flag alone has to stop the second tap. It is set by hand to
  // test that guard without playing a solve.
  GameControllers::Instance->_checkComplete = true;
  s.game.Tap(RoadStage::Screen({0.f, 0.f}));
  EXPECT_FALSE(a->isTouch);
  EXPECT_EQ(calls, 0);
}

struct Jigsaw : Scene {
  JigsawPuzzleElement* slot = nullptr;
  JigsawPuzzleElement* block = nullptr;
  AnswerManagers* drag = nullptr;
  int placed = 0;
  Jigsaw(int blockIndex, bool force = true) {
    engine::GameObject* s = Box("Slot", {1.5f, 1.f}, true);
    slot = s->AddComponent<JigsawPuzzleElement>();
    slot->Type = ElementType::Slot;
    slot->index = 2;
    // The slot reports the placement, not the block. The lambda holds this, so a Jigsaw must stay
    // where it was built and not be copied.
    slot->callBack = [this] { ++placed; };
    engine::GameObject* b = Box("Piece", {-1.5f, -1.f}, true);
    // The piece is half the slot's size. Dropped at (1.7, 1.2) it covers x 1.45 to 1.95 and y 0.95
    // to 1.45, inside the slot's 1 to 2 and 0.5 to 1.5, so it overlaps while being clearly off
    // centre.
    b->GetComponent<engine::BoxCollider2D>()->size = engine::Vector2(0.5f, 0.5f);
    block = b->AddComponent<JigsawPuzzleElement>();
    block->index = blockIndex;
    block->forceSetPos = force;
    drag = b->AddComponent<AnswerManagers>();
    drag->_canDrag = true;
    drag->_limitDrag = false;
    // The fields are filled in before this first frame, so the components do not run with half of
    // their settings.
    game.Frames(1);
  }
  engine::Vector2 BlockAt() const { return engine::Vector2(block->transform()->position()); }
};

TEST(KitJigsaw, TheMatchingBlockSnapsOnceOnRelease) {
  Jigsaw j(2);
  const engine::Vector2 drop(1.7f, 1.2f);
  // The pointer is driven step by step, not with Drag, so that the test can look at the block
  // while it is held over the slot. Overlap alone must not place it; the release does.
  host::InputRouter& in = j.game.input();
  in.PointerDown(RoadStage::Screen({-1.5f, -1.f}));
  j.game.Frames(1);
  in.PointerMove(RoadStage::Screen(drop));
  j.game.Frames(3);
  EXPECT_FALSE(j.block->isOver) << "still held over the slot";
  in.PointerUp(RoadStage::Screen(drop));
  j.game.Frames(3);
  EXPECT_TRUE(j.block->isOver);
  EXPECT_FALSE(j.drag->_canDrag);
  EXPECT_NEAR(j.BlockAt().x, 1.5f, 1e-4f);
  EXPECT_NEAR(j.BlockAt().y, 1.f, 1e-4f);
  // Three frames have passed since the release, so a count of 1 also shows that the placement is
  // not reported again on each frame.
  EXPECT_EQ(j.placed, 1);
}

TEST(KitJigsaw, WithoutForcedPlacementTheBlockStaysWhereDropped) {
  Jigsaw j(2, false);
  j.game.Drag(RoadStage::Screen({-1.5f, -1.f}), RoadStage::Screen({1.7f, 1.2f}));
  j.game.Frames(2);
  EXPECT_TRUE(j.block->isOver);
  // A snap would put the block at 1.5, far outside this tolerance. Without the snap the drop still
  // counts as a placement.
  EXPECT_NEAR(j.BlockAt().x, 1.7f, 0.01f);
  EXPECT_EQ(j.placed, 1);
}

TEST(KitJigsaw, AnotherIndexFliesBack) {
  // Index 3 does not match the slot's 2, so the same drop returns the block to its starting point
  // and the slot's callback stays silent.
  Jigsaw j(3);
  j.game.Drag(RoadStage::Screen({-1.5f, -1.f}), RoadStage::Screen({1.7f, 1.2f}));
  j.game.Frames(2);
  EXPECT_FALSE(j.block->isOver);
  EXPECT_NEAR(j.BlockAt().x, -1.5f, 1e-4f);
  EXPECT_NEAR(j.BlockAt().y, -1.f, 1e-4f);
  EXPECT_EQ(j.placed, 0);
}

TEST(KitCell, SpawnThenResetLeavesAnEmptyTouchableCell) {
  Scene s;
  engine::GameObject* cell = Scene::Box("Cell", {0.f, 0.f});
  // The children exist before the component is added, since it fills its X and O references
  // itself; the test does not assign them.
  engine::GameObject::Create("X")->SetParent(cell, false);
  engine::GameObject::Create("O")->SetParent(cell, false);
  auto* c = cell->AddComponent<KorvelElementScript_19>();
  s.game.Frames(1);
  EXPECT_FALSE(c->X->activeSelf());
  c->SpawnX();
  EXPECT_EQ(c->isSet, -1);
  EXPECT_TRUE(c->X->activeSelf());
  // A taken cell switches its collider off so that it cannot be tapped again, and Reset must
  // switch it back on. isSet is -1 for X, 0 for empty and 1 for O.
  EXPECT_FALSE(cell->GetComponent<engine::BoxCollider2D>()->enabled);
  c->Reset();
  EXPECT_EQ(c->isSet, 0);
  EXPECT_FALSE(c->X->activeSelf());
  EXPECT_TRUE(cell->GetComponent<engine::BoxCollider2D>()->enabled);
  c->SpawnO();
  EXPECT_EQ(c->isSet, 1);
  EXPECT_TRUE(c->O->activeSelf());
}

TEST(KitShake, ThresholdAgainstTheFilteredRest) {
  struct Case {
    float jump;  // g added along x in one frame, from rest
    bool shake;
  };
  // The filter has moved 1/60 of the way before the test, so exactly 2 g falls short.
  const Case cases[] = {{0.f, false}, {2.f, false}, {2.05f, true}, {-2.05f, true}};
  for (const Case& c : cases) {
    Scene s;
    // Rest is 1 g along z, not zero. It is set before the component exists, so that the filter
    // does not take gravity itself for a jump.
    s.game.input().SetAcceleration({0.f, 0.f, -1.f});
    auto* shake = engine::GameObject::Create("Shake")->AddComponent<ShakeControl>();
    s.game.Frames(1);
    EXPECT_EQ(ShakeControl::Instance, shake);
    EXPECT_FLOAT_EQ(shake->shakeDetectionThreshold, 4.f);
    shake->CheckShake();
    EXPECT_FALSE(shake->_checkShake) << "at rest";
    s.game.input().SetAcceleration({c.jump, 0.f, -1.f});
    s.game.Frames(1);
    shake->CheckShake();
    EXPECT_EQ(shake->_checkShake, c.shake) << "jump " << c.jump;
  }
}

TEST(KitTemplates, AMissingRequiredReferenceFailsTheLoadByName) {
  Scene s;
  const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(R"({
    "name": "Broken",
    "components": [{"type": "WhackAMole", "fields": {"_arrHole": ["H"]}}],
    "children": [{"name": "H"}]
  })");
  EXPECT_EQ(engine::LevelTemplates::Build(doc, "levels/Broken.json"), nullptr);
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Error,
                             "levels/Broken.json: Broken: WhackAMole._mole: required reference is not set"));
  // The second message shows that the check goes on after the first missing reference, so one load
  // reports both.
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Error, "WhackAMole._hammer: required reference is not set"));
}

}  // namespace
