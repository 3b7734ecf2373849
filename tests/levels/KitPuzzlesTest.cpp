// The finding and sliding-picture templates played through input.
#include <gtest/gtest.h>

#include "framework/Session.h"
#include "levels/OlderPuzzles.h"
#include "support/KitStage.h"

namespace {

using testsupport::KitStage;

TEST(KitFind, EachObjectCountsOnceAndTheLastFindSolves) {
  KitStage k(120);
  auto* find = k.level->GetComponent<FindObjects>();
  const engine::Vector2 carrot1 = k.World("Field/Carrot1");
  k.TapWorld("Field/Apple1");
  EXPECT_EQ(find->_numObject, 3);
  k.TapWorld("Field/Carrot1");
  EXPECT_EQ(find->_numObject, 2);
  EXPECT_TRUE(k.Find("Field/DoneOB/Mark")->activeSelf());
  k.game.Tap(testsupport::RoadStage::Screen(carrot1));  // found already
  EXPECT_EQ(find->_numObject, 2);
  k.TapWorld("Field/Carrot2");
  EXPECT_FALSE(k.solved());
  k.TapWorld("Field/Carrot3");
  EXPECT_EQ(find->_numObject, 0);
  EXPECT_TRUE(k.solved());
}

struct Slider {
  KitStage k{121};
  AutoSpriteSlicer* slicer = k.Get<AutoSpriteSlicer>("Picture");
  engine::GameObject* Piece(int i, int j) const { return slicer->_arrPicture[i][j].get(); }
  engine::Vector2 At(int i, int j) const { return engine::Vector2(Piece(i, j)->transform().position()); }
  void Tap(engine::Vector2 world) { k.game.Tap(testsupport::RoadStage::Screen(world)); }
  // Every piece home except (1, 2), which sits where the hole is; the hole at (1, 2)'s home.
  void OneMoveFromSolved() {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        engine::Vector2 h = slicer->_arrPosBase[i][j];
        Piece(i, j)->transform().SetPosition(engine::Vector3(h.x, h.y, 0.f));
      }
    }
    engine::Vector2 corner = slicer->_arrPosBase[2][2];
    Piece(1, 2)->transform().SetPosition(engine::Vector3(corner.x, corner.y, 0.f));
    slicer->_PosObjectNull = slicer->_arrPosBase[1][2];
  }
};

TEST(KitSlider, ShuffledWithTheLastPieceHidden) {
  Slider s;
  EXPECT_FALSE(s.Piece(2, 2)->activeSelf());
  EXPECT_EQ(s.Piece(1, 2)->name(), "12");
  EXPECT_FALSE(s.slicer->IsSolved());
}

TEST(KitSlider, OnlyANeighbourOfTheHoleMoves) {
  Slider s;
  s.OneMoveFromSolved();
  const engine::Vector2 far = s.At(0, 0);
  s.Tap(far);  // two cells from the hole
  EXPECT_NEAR(s.At(0, 0).x, far.x, 1e-4f);
  EXPECT_FALSE(s.slicer->_checkDone);
  s.Tap(s.At(1, 2));  // beside it: slides home and completes the picture
  EXPECT_NEAR(s.At(1, 2).y, s.slicer->_arrPosBase[1][2].y, 1e-4f);
  EXPECT_TRUE(s.slicer->_checkDone);
  EXPECT_TRUE(s.Piece(2, 2)->activeSelf());
}

}  // namespace

namespace {

using testsupport::KitStage;
using testsupport::RoadStage;

struct Pegs {
  KitStage k{122};
  Test* board = k.Get<Test>("Board");
  engine::GameObject* Peg(int i, int j) const { return board->_arrObject[i][j].get(); }
  engine::Vector2 HoleAt(int i, int j) const { return engine::Vector2(board->_arrBase[i][j]->transform().position()); }
  std::string Shown() const {
    std::string s;
    for (const auto& row : board->_arrObject) {
      for (const auto& p : row) s += p->activeSelf() ? 'o' : '.';
      s += '/';
    }
    return s;
  }
};

TEST(KitPegs, AJumpOverAPegIntoTheEmptyHoleRemovesIt) {
  Pegs p;
  EXPECT_EQ(p.Shown(), "ooooo/ooooo/ooooo/.oooo/");
  const engine::Vector2 from = engine::Vector2(p.Peg(1, 0)->transform().position());
  p.k.game.Drag(RoadStage::Screen(from), RoadStage::Screen(p.HoleAt(3, 0)));
  std::printf("pegs %s\n", p.Shown().c_str());
  EXPECT_EQ(p.Shown(), "ooooo/.oooo/.oooo/ooooo/");
  EXPECT_NEAR(p.Peg(1, 0)->transform().position().x, from.x, 1e-4f) << "the dragged peg goes back";
}

TEST(KitPegs, AnyOtherDropOnlySendsThePegBack) {
  Pegs p;
  const engine::Vector2 from = engine::Vector2(p.Peg(2, 0)->transform().position());
  // One cell away from the empty hole is no jump.
  p.k.game.Drag(RoadStage::Screen(from), RoadStage::Screen(p.HoleAt(3, 0)));
  EXPECT_EQ(p.Shown(), "ooooo/ooooo/ooooo/.oooo/");
  EXPECT_NEAR(p.Peg(2, 0)->transform().position().x, from.x, 1e-4f);
}

}  // namespace

namespace {

using testsupport::RoadStage;

// The two templates outside the play order are played the way the app's --level shows one:
// put on screen over the main scene's first level, then played through input alone.
TEST(KitOutsideThePlayOrder, TheSlidingPictureAndThePegBoardPlayFromTheLevelSwitch) {
  {
    RoadStage game;
    engine::LogCapture log;
    MainScene::ShowLevelTemplateOnceUp(121);
    game.OpenMain();
    ASSERT_NE(MainScene::Instance->levelObj.get(), nullptr);
    auto* slicer = MainScene::Instance->levelObj->GetComponentInChildren<AutoSpriteSlicer>();
    ASSERT_NE(slicer, nullptr) << "template 121 is on screen";
    // The piece nearest the hole is beside it: a tap slides it in and the hole takes its place.
    const engine::Vector2 hole = slicer->_PosObjectNull;
    engine::GameObject* beside = nullptr;
    float best = 1e9f;
    for (const auto& row : slicer->_arrPicture) {
      for (const auto& piece : row) {
        if (!piece->activeSelf()) continue;
        const float d = (engine::Vector2(piece->transform().position()) - hole).magnitude();
        if (d < best) best = d, beside = piece.get();
      }
    }
    ASSERT_NE(beside, nullptr);
    const engine::Vector2 from(beside->transform().position());
    game.Tap(RoadStage::Screen(from));
    EXPECT_NEAR((engine::Vector2(beside->transform().position()) - hole).magnitude(), 0.f, 1e-3f);
    EXPECT_NEAR((slicer->_PosObjectNull - from).magnitude(), 0.f, 1e-3f);
  }
  {
    Orvane::Session second;  // a run of its own
    RoadStage game;
    engine::LogCapture log;
    MainScene::ShowLevelTemplateOnceUp(122);
    game.OpenMain();
    ASSERT_NE(MainScene::Instance->levelObj.get(), nullptr);
    auto* board = MainScene::Instance->levelObj->GetComponentInChildren<::Test>();
    ASSERT_NE(board, nullptr) << "template 122 is on screen";
    // Peg (1, 0) jumps over (2, 0) into the one empty hole (3, 0), which removes (2, 0).
    const engine::Vector2 from(board->_arrObject[1][0]->transform().position());
    const engine::Vector2 to(board->_arrBase[3][0]->transform().position());
    game.Drag(RoadStage::Screen(from), RoadStage::Screen(to));
    EXPECT_FALSE(board->_arrObject[1][0]->activeSelf());
    EXPECT_FALSE(board->_arrObject[2][0]->activeSelf());
    EXPECT_TRUE(board->_arrObject[3][0]->activeSelf());
  }
}

}  // namespace
