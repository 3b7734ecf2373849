// The rabbit platformer played through its on-screen buttons.
#include <gtest/gtest.h>

#include "levels/MiniGames.h"
#include "support/KitStage.h"

namespace {

using testsupport::KitStage;
using testsupport::RoadStage;

// Drives template 114 through its on-screen buttons. Members initialise in declaration order, so k
// must stay above game, which is looked up in k's level.
struct Rabbit {
  KitStage k{114};
  RabbitGame* game = k.level->GetComponent<RabbitGame>();
  engine::Vector2 At() const { return engine::Vector2(game->_rabbit->transform().position()); }
  // The button's place is read once, so press and release hit the same point; the extra frame lets
  // the release take effect before the caller checks anything.
  void Hold(const char* button, float seconds) {
    engine::Float2 at = RoadStage::Screen(k.World(button));
    k.game.input().PointerDown(at);
    k.game.Run(seconds);
    k.game.input().PointerUp(at);
    k.game.Frames(1);
  }
  void Report(const char* what) const {
    std::printf("%s: rabbit (%.3f, %.3f) state %d canJump %d\n", what, At().x, At().y, static_cast<int>(game->_State),
                game->_canJump ? 1 : 0);
  }
};

TEST(KitRabbit, WalkingLeftOffTheGroundLosesAndRestarts) {
  Rabbit r;
  r.k.game.Run(0.5f);  // lands on the ground
  const engine::Vector2 start = r.At();
  r.Hold("Btn_Prev", 0.5f);
  EXPECT_NEAR(r.At().x, start.x - 0.5f, 0.05f);
  r.k.game.Run(0.5f);
  EXPECT_NEAR(r.At().x, start.x - 0.5f, 0.05f) << "released: it stops";
  // At about one unit per second, this brings the total walk to roughly two units, past the
  // ground's edge; the following two seconds cover the fall and the restart.
  r.Hold("Btn_Prev", 1.5f);
  r.k.game.Run(2.f);
  r.Report("after the fall");
  EXPECT_TRUE(r.k.wrong());
  EXPECT_FALSE(r.k.solved());
  EXPECT_FALSE(r.game->_checkDone);
  EXPECT_NEAR(r.At().x, r.game->_tempPosRabbit.x, 0.3f) << "put back at its start";
}

TEST(KitRabbit, JumpingTheStepReachesTheCarrot) {
  Rabbit r;
  r.k.game.Run(0.5f);
  r.Hold("Btn_Next", 0.6f);  // against the step
  r.Report("at the step");
  EXPECT_FALSE(r.k.solved());
  // A two-frame press, short enough that the rabbit is still airborne at the next check; holding
  // Next straight afterwards carries it over the step.
  r.Hold("Btn_Jump", 2.f / 60.f);
  EXPECT_FALSE(r.game->_canJump);
  r.Hold("Btn_Next", 2.f);
  r.Report("end");
  EXPECT_TRUE(r.k.solved());
}

}  // namespace
