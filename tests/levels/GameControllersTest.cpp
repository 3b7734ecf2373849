// The controller's ordered pick, its verdict rules and the answer element's play area.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "framework/SDialogManager.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "game/MainScene.h"
#include "levels/AnswerManagers.h"
#include "levels/GameControllers.h"
#include "support/RoadStage.h"

namespace {

using testsupport::RoadStage;

// Counts log entries, not occurrences: an entry that holds the fragment twice still adds one.
int Count(const engine::LogCapture& log, const std::string& fragment) {
  int n = 0;
  for (const auto& e : log.Entries()) n += e.text.find(fragment) != std::string::npos;
  return n;
}

struct Hit {
  std::optional<std::pair<int, int>> sort;  // sorting layer id and order; none: no sprite renderer
};

TEST(GameControllers, PickKeepsLowestLayerThenHighestOrderAndStopsAtAHitWithoutSprite) {
  struct Case {
    std::vector<Hit> hits;
    int picked;
  };
  // In the first case order 3 beats 1, and of two equal hits the earlier stays. In the second the
  // search ends at the hit without a sprite, so layer 1 behind it is never weighed. In the third
  // that hit comes first and is itself the pick. In the last, layer 1 beats layer 2 and then -4
  // beats -5.
  const std::vector<Case> cases = {
      {{{{{5, 1}}}, {{{5, 3}}}, {{{5, 3}}}}, 1},
      {{{{{3, 0}}}, {std::nullopt}, {{{1, 0}}}}, 0},
      {{{std::nullopt}, {{{0, 9}}}}, 0},
      {{{{{2, 0}}}, {{{1, -4}}}, {{{1, -5}}}}, 1},
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    // Each case gets a new engine, so colliders from the case before are not in the ray's way.
    engine::Engine e;
    std::vector<engine::GameObject*> made;
    for (size_t i = 0; i < cases[c].hits.size(); ++i) {
      auto* go = engine::GameObject::Create("hit" + std::to_string(i));
      // The objects are left where they are created, so the ray at the origin meets them together.
      // The expected indices count on the hits coming in the order of creation.
      go->AddComponent<engine::BoxCollider2D>();
      if (auto s = cases[c].hits[i].sort) {
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->sortingLayerID = s->first;
        sr->sortingOrder = s->second;
      }
      made.push_back(go);
    }
    engine::RaycastHit2D hit =
        GameControllers::Raycast2DWithOrder({0.f, 0.f}, {0.f, 0.f}, engine::Physics2D::kInfinity, -5);
    ASSERT_TRUE(hit) << "case " << c;
    EXPECT_EQ(hit.gameObject(), made[static_cast<size_t>(cases[c].picked)]) << "case " << c;
  }
  engine::Engine empty;
  EXPECT_FALSE(GameControllers::Raycast2DWithOrder({0.f, 0.f}, {0.f, 0.f}, engine::Physics2D::kInfinity, -5));
}

// Members are built in the order written: test mode is on before the stage exists, and the log is
// already capturing when SetUp opens the main scene.
struct InLevel : ::testing::Test {
  testsupport::TestModeOn testMode;  // the tracking lines it counts are debug lines
  RoadStage game;
  engine::LogCapture log;
  void SetUp() override { game.OpenMain(); }
  GameControllers& gc() { return *GameControllers::Instance; }
};

TEST_F(InLevel, OnlyTheFirstRightVerdictCountsAndCompletesInOrder) {
  std::vector<std::string> order;
  LevelPresenter::Instance().listener.OnLoadLevel(this, [&] { order.push_back("load"); });
  // The main scene subscribed first: the reward is queued when a later subscriber hears it.
  LevelPresenter::Instance().listener.OnSolved(
      this, [&] { order.push_back("solved:" + std::to_string(Orvane::SDialogManager::instance().waitListCount())); });
  GamePresenter::Instance().listener.Add(this, GamePresenter::EventType::CompleteLevel, [&] {
    order.push_back("complete:" + std::to_string(GamePresenter::Instance().TotalPassLevelCnt()) + ":" +
                    std::to_string(Orvane::SDialogManager::instance().waitListCount()));
  });
  // This verdict asks for a delay of 2 seconds and the repeat below for none. If the repeat
  // counted, the level would be done long before the check at 2.4 seconds.
  gc().EffectCheck(true, {}, true, 2.f);
  gc().EffectCheck(true, {}, true, 0.f);
  gc().EffectCheck(false, {}, true, 0.f);
  EXPECT_FALSE(gc()._checkFalse) << "a wrong verdict after the right one is ignored";
  EXPECT_EQ(Count(log, "audio/error"), 0);
  // The level is still open at 2.4 seconds and done at 2.6, so completion takes about half a
  // second more than the delay passed in.
  game.Run(2.4f);
  EXPECT_FALSE(LevelPresenter::Instance().IsDone());
  game.Run(0.2f);
  EXPECT_TRUE(LevelPresenter::Instance().IsDone());
  // Done, counted, tracked, solved (the reward queued) before the completion event.
  EXPECT_EQ(Count(log, "eventName:stage_finish--espands:eb_key1,1#eb_key2,0#"), 1);
  ASSERT_GE(order.size(), 2u);
  // The number after "solved" is the count of waiting dialogs. In the completion entry the passed
  // levels come first and the waiting dialogs second, so 1:1 means one level counted with its
  // reward still queued.
  EXPECT_EQ(order[0], "solved:1");
  EXPECT_EQ(order[1], "complete:1:1");
  EXPECT_EQ(GamePresenter::Instance().DailyPassLevelCnt(), 1);
  // The listeners hold references to this test's local `order`, and the presenters are shared
  // instances, so they have to be removed before the test returns.
  LevelPresenter::Instance().listener.Remove(this);
  GamePresenter::Instance().listener.Remove(this);
}

TEST_F(InLevel, TapVerdictNeedsATravelOfAtMostTenPixels) {
  // A press on the apple notes where the finger went down.
  engine::GameObject* apple = MainScene::Instance->levelObj->FindChild("Apple");
  const engine::Float2 at = RoadStage::Screen(engine::Vector2(apple->transform().position()));
  // The limit is inclusive: exactly 10 pixels still counts as a tap and gives the wrong verdict of
  // the call below, while 10.5 counts as a drag and gives none.
  for (float travel : {10.f, 10.5f}) {
    // The first turn leaves _checkFalse set, which would spoil the second turn's reading.
    gc().ResetGameState();
    game.input().PointerDown(at);
    game.Frames(1);
    EXPECT_EQ(gc()._curentObject.get(), apple);
    game.input().PointerMove({at.x, at.y + travel});
    game.Frames(1);
    // Called while the finger is still down, so the travel is judged from the press noted above.
    // The call also clears the noted object, and the real lift follows at the end of the turn.
    gc().TouchUp(false, {});
    EXPECT_EQ(gc()._checkFalse, travel <= 10.f) << travel;
    EXPECT_EQ(gc()._curentObject.get(), nullptr);
    game.input().PointerUp({at.x, at.y + travel});
    game.Frames(1);
  }
}

TEST_F(InLevel, DraggedElementStaysInThePlayAreaAndDrawsOnTop) {
  // The tap level's carrot, made draggable.
  engine::GameObject* carrot = MainScene::Instance->levelObj->FindChild("Carrot");
  auto* answer = carrot->GetComponent<AnswerManagers>();
  answer->_canDrag = true;
  // With checking off, letting go of the carrot gives no verdict, so the test sees only the
  // movement and the drawing order.
  answer->_canCheck = false;
  auto* sr = carrot->GetComponent<engine::SpriteRenderer>();
  const int authored = sr->sortingOrder;
  const engine::Float2 from = RoadStage::Screen(engine::Vector2(carrot->transform().position()));
  game.input().PointerDown(from);
  game.Frames(1);
  // The target (5, 8) lies outside the play area on both axes. The carrot follows the finger only
  // as far as x 3.5 and y 5.
  game.input().PointerMove(RoadStage::Screen({5.f, 8.f}));
  game.Frames(1);
  EXPECT_EQ(sr->sortingOrder, AnswerManagers::kDragSortingOrder);
  EXPECT_FLOAT_EQ(carrot->transform().position().x, 3.5f);
  EXPECT_FLOAT_EQ(carrot->transform().position().y, 5.f);
  game.input().PointerUp(RoadStage::Screen({5.f, 8.f}));
  game.Frames(1);
  // The raised order lasts only as long as the drag, so the authored one must be remembered and
  // put back on release.
  EXPECT_EQ(sr->sortingOrder, authored);
  EXPECT_FALSE(gc()._checkComplete);
}

}  // namespace

namespace {

TEST_F(InLevel, PinchScalesByAHundredthPerPixelWithOneAsItsFloor) {
  engine::GameObject* carrot = MainScene::Instance->levelObj->FindChild("Carrot");
  struct Case {
    float from, to, start, expected;
  };
  // 100 pixels wider adds 1, so 1.5 becomes 2.5. 200 narrower would give -0.5 and is held at 1.
  // 300 wider would give 4 and is held at 3, the last value passed to ScaleControl.
  for (const Case& c : {Case{200.f, 300.f, 1.5f, 2.5f}, Case{300.f, 100.f, 1.5f, 1.f}, Case{200.f, 500.f, 1.f, 3.f}}) {
    carrot->transform().SetLocalScale({c.start, c.start, c.start});
    game.input().TouchBegan(0, {100.f, 500.f});
    game.input().TouchBegan(1, {100.f + c.from, 500.f});
    // Both touches rest before the move, so the change in distance that ScaleControl sees is that
    // one move and not the fingers' arrival.
    game.Frames(2);
    game.input().TouchMoved(1, {100.f + c.to, 500.f});
    game.Frames(1);
    gc().ScaleControl(carrot, 2.f, 3.f);
    EXPECT_FLOAT_EQ(carrot->transform().localScale().x, c.expected) << c.from << " -> " << c.to;
    game.input().TouchEnded(0, {100.f, 500.f});
    game.input().TouchEnded(1, {100.f + c.to, 500.f});
    game.Frames(2);
  }
}

TEST_F(InLevel, SavedPositionSnapsBackAndACallbackVerdictComesFirst) {
  engine::GameObject* apple = MainScene::Instance->levelObj->FindChild("Apple");
  auto* answer = apple->GetComponent<AnswerManagers>();
  answer->_canCheck = false;
  answer->_canDrag = true;
  answer->_isSavePos = true;
  // A dropped element goes back to _tempPos, so it has to hold the starting position before the
  // first drag.
  answer->_tempPos = engine::Vector2(apple->transform().position());
  const engine::Vector2 start = answer->_tempPos;
  const engine::Float2 from = RoadStage::Screen(start);

  game.Drag(from, {from.x, from.y + 200.f});
  EXPECT_TRUE(gc()._checkFalse);
  EXPECT_FLOAT_EQ(apple->transform().position().y, start.y);

  // Cleared by hand so that the second drag starts with no verdict, and a wrong one given there
  // would show.
  gc()._checkFalse = false;
  // The callback runs on release ahead of the element's own wrong verdict. As the first verdict
  // wins, the right one stands, yet the apple still snaps back.
  answer->mouseUpCallback = [this] { gc().EffectCheck(true, {}, false, 0.f); };
  game.Drag(from, {from.x, from.y + 200.f});
  EXPECT_TRUE(gc()._checkComplete);
  EXPECT_FALSE(gc()._checkFalse) << "the right verdict came first, the wrong one is ignored";
  EXPECT_FLOAT_EQ(apple->transform().position().y, start.y);
}

}  // namespace
