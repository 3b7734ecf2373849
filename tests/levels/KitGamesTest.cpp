// The mini-game templates played through input: the input that solves each and one that
// fails it, plus the mole's draw with too few holes.
#include <gtest/gtest.h>

#include "engine/LineRenderer.h"
#include "engine/SpriteRenderer.h"
#include "levels/MiniGames.h"
#include "support/KitStage.h"

namespace {

using testsupport::KitStage;
using testsupport::RoadStage;

// Each tap takes 0.5 off the opacity: 1 becomes 0.5, which is not enough, and then 0.
TEST(KitCigarette, TwoPressesFromFullOpacityWin) {
  KitStage k(110);
  k.TapWorld("Cigarette");
  EXPECT_FLOAT_EQ(k.Get<engine::SpriteRenderer>("Cigarette")->color.a, 0.5f);
  EXPECT_FALSE(k.solved());
  k.TapWorld("Cigarette");
  EXPECT_TRUE(k.solved());
}

TEST(KitCigarette, AFainterStartWinsAtTheFirstRelease) {
  KitStage k(110);
  auto* cig = k.Get<Cigarette>("Cigarette");
  cig->_valueA = 0.6f;
  k.TapWorld("Cigarette");
  // 0.6 - 0.5 leaves 0.1, and that already wins. The opacity need not reach 0, but the limit has
  // to stay below the 0.5 of the test above.
  EXPECT_NEAR(cig->_valueA, 0.1f, 1e-6f);
  EXPECT_TRUE(k.solved());
}

TEST(KitMole, DroppedOnTheHammerWins) {
  KitStage k(111);
  k.game.Run(0.5f);  // the mole settles above its hole
  k.game.Drag(RoadStage::Screen(k.World("Mole")), RoadStage::Screen(k.World("Hammer")));
  EXPECT_TRUE(k.solved());
  EXPECT_TRUE(k.level->GetComponent<WhackAMole>()->_checkDone);
}

TEST(KitMole, DroppedElsewhereJumpsToAnotherHole) {
  KitStage k(111);
  auto* mole = k.level->GetComponent<WhackAMole>();
  k.game.Run(0.5f);
  const int before = mole->rd;
  const engine::Vector2 away = k.World("Hammer") + engine::Vector2(1.5f, -0.5f);
  k.game.Drag(RoadStage::Screen(k.World("Mole")), RoadStage::Screen(away));
  EXPECT_FALSE(k.solved());
  // The new draw must leave out the hole just used. If it could repeat, this check would fail now
  // and then.
  EXPECT_NE(mole->rd, before);
  k.game.Run(1.f);
  const engine::Vector2 hole = k.World("Holes/" + std::to_string(mole->rd));
  // Only x is compared, because the mole rests above its hole and not on it.
  EXPECT_NEAR(k.World("Mole").x, hole.x, 0.05f);
}

TEST(KitMole, FewerThanTwoHolesNeverHang) {
  KitStage k(111);
  auto* mole = k.level->GetComponent<WhackAMole>();
  // This is a copy, not a reference, because the list is cut down below and put back at the end.
  std::vector<engine::Ref<engine::GameObject>> holes = mole->_arrHole;
  mole->_arrHole.resize(1);
  mole->tempRd = 0;
  // With one hole there is no other to move to, so the draw must settle for 0 and not keep
  // looking. With an empty list it returns early, and the 2 set below stays as it was.
  mole->NewHole();
  EXPECT_EQ(mole->rd, 0);
  mole->_arrHole.clear();
  mole->rd = 2;
  mole->NewHole();
  EXPECT_EQ(mole->rd, 2);
  k.game.Frames(3);  // the frame update with no hole leaves the mole alone
  mole->_arrHole = holes;
}

TEST(KitWires, TwoFingersOnTheEndsConnectInEitherOrder) {
  for (bool swapped : {false, true}) {
    KitStage k(112);
    engine::Float2 a = RoadStage::Screen(k.World("WireA"));
    engine::Float2 b = RoadStage::Screen(k.World("WireB"));
    // Swapping the points changes which finger holds which end, so the connection must not depend
    // on touch 0 being on WireA.
    if (swapped) std::swap(a, b);
    host::InputRouter& in = k.game.input();
    // One finger on one end is not enough.
    in.PointerDown(a);
    // The first finger is sent both as the pointer and as touch 0. The second exists as touch 1
    // alone.
    in.TouchBegan(0, a);
    k.game.Frames(2);
    EXPECT_FALSE(k.solved());
    in.TouchBegan(1, {a.x + 5.f, a.y});
    k.game.Frames(2);
    EXPECT_FALSE(k.solved()) << "both fingers on one end";
    in.TouchEnded(1, {a.x + 5.f, a.y});
    k.game.Frames(2);
    in.TouchBegan(1, b);
    k.game.Frames(2);
    EXPECT_TRUE(k.solved()) << (swapped ? "swapped" : "in order");
  }
}

// Writes the board as text, a dot for an empty cell and a slash after each row, including the
// last.
std::string Board(const Tictactoe& t) {
  std::string s;
  for (const auto& row : t._nameDraws) {
    for (const std::string& m : row) s += m.empty() ? "." : m;
    s += '/';
  }
  return s;
}

TEST(KitTictactoe, AColumnOfOsWins) {
  KitStage k(113);
  auto* game = k.Get<Tictactoe>("Board");
  for (const char* cell : {"Board/Cell01", "Board/Cell11", "Board/Cell21"}) k.TapWorld(cell);
  std::printf("board %s\n", Board(*game).c_str());
  // The opponent takes the first empty cell in row order: 00, 02, then 10. The third X shows that
  // it replies even to the winning tap.
  EXPECT_EQ(Board(*game), "XOX/XO./.O./");
  EXPECT_TRUE(k.solved());
  EXPECT_TRUE(k.Get<engine::LineRenderer>("Board")->enabled);
}

TEST(KitTictactoe, ADiagonalNeitherWinsNorStops) {
  KitStage k(113);
  auto* game = k.Get<Tictactoe>("Board");
  for (const char* cell : {"Board/Cell00", "Board/Cell11", "Board/Cell22"}) k.TapWorld(cell);
  // Three Os on the diagonal are not treated as a line, so play goes on and the next tap is
  // answered with an X in Cell20.
  EXPECT_EQ(Board(*game), "OXX/XO./..O/");
  EXPECT_FALSE(game->_ischeck);
  EXPECT_FALSE(k.wrong());
  EXPECT_FALSE(k.solved());
  k.TapWorld("Board/Cell12");
  EXPECT_EQ(Board(*game), "OXX/XOO/X.O/");
}

TEST(KitTictactoe, LosingLineResetsTheBoard) {
  KitStage k(113);
  auto* game = k.Get<Tictactoe>("Board");
  // These taps leave the top row free, so the replies fill 00, 01 and 02 and complete a line for
  // X.
  for (const char* cell : {"Board/Cell10", "Board/Cell11", "Board/Cell22"}) k.TapWorld(cell);
  std::printf("board %s\n", Board(*game).c_str());
  EXPECT_TRUE(k.wrong());
  EXPECT_FALSE(k.solved());
  EXPECT_TRUE(game->_ischeck);
  k.TapWorld("Board/Cell21");  // ignored while the line is shown
  // _ischeck blocks taps while the line is shown. After the pause the board is emptied and the
  // flag drops, which opens it for another try.
  k.game.Run(0.5f);
  EXPECT_EQ(Board(*game), ".../.../.../");
  EXPECT_FALSE(game->_ischeck);
}

TEST(KitTictactoe, APairedTwoFingerPressPlacesTwoOsBeforeTheOpponent) {
  KitStage k(113);
  auto* game = k.Get<Tictactoe>("Board");
  engine::Float2 a = RoadStage::Screen(k.World("Board/Cell20"));
  engine::Float2 b = RoadStage::Screen(k.World("Board/Cell22"));
  host::InputRouter& in = k.game.input();
  in.PointerDown(a);
  in.TouchBegan(0, a);
  in.TouchBegan(1, b);
  k.game.Frames(2);
  // Both Os are down but there is no X while the fingers are held. The reply waits for the
  // release, and lifting both fingers brings one X, not two.
  EXPECT_EQ(Board(*game), ".../.../O.O/");
  in.TouchEnded(1, b);
  in.TouchEnded(0, a);
  in.PointerUp(a);
  k.game.Frames(2);
  EXPECT_EQ(Board(*game), "X../.../O.O/");
}

}  // namespace
