// The lottery machine's template and physics: the winning ball reaches the drop point by
// itself in nearly every seeded run, drops out, tells once and comes back; a machine closed
// in the middle of a drop leaves no timer behind.
#include "economy/LotteryMachine.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "framework/RandomUtil.h"
#include "framework/SPlayer.h"
#include "support/FrameworkFixture.h"

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr engine::Vector2 kFarAway{1000.f, 0.f};

struct LotteryMachineTest : ::testing::Test {
  // Frames of the engine with the framework's timers, as the game's loop runs both.
  void Run(float seconds, const std::function<bool()>& until = nullptr) {
    for (float t = 0.f; t < seconds; t += kDt) {
      f.engine->Step(kDt);
      Orvane::SPlayer::timer().Update(kDt);
      if (until && until()) return;
    }
  }
  engine::Vector3 Local(LotteryBall* b) const { return b->transform()->localPosition(); }

  testsupport::FrameworkFixture f;
};

TEST_F(LotteryMachineTest, TheWinningBallReachesTheDropPointWithinSixSecondsInNearlyEveryRun) {
  int reached = 0;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    f.engine->GetRandom().Seed(seed);
    const int winNum = Orvane::RandomUtil::FromTo(1, 9);
    engine::GameObject* machine = LotteryMachine::Create(kFarAway, winNum);
    ASSERT_NE(machine, nullptr);
    LotteryBall* win = LotteryMachine::Ball(*machine, winNum);
    ASSERT_NE(win, nullptr);
    win->ShowWinAnim();
    Run(6.f, [win] { return win->dropped(); });
    reached += win->dropped() ? 1 : 0;
    engine::Destroy(machine);
    f.engine->Step(kDt);
  }
  EXPECT_GE(reached, 95);
}

TEST_F(LotteryMachineTest, BallsAreNumberedAndTheDrawnOneStartsInThePlaceOfBallOne) {
  engine::GameObject* plain = LotteryMachine::Create(kFarAway, 1);
  ASSERT_NE(plain, nullptr);
  const engine::Vector3 one = Local(LotteryMachine::Ball(*plain, 1));
  const engine::Vector3 seven = Local(LotteryMachine::Ball(*plain, 7));
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(LotteryMachine::Ball(*plain, n)->num(), n);
  engine::DestroyImmediate(plain);
  engine::GameObject* machine = LotteryMachine::Create(kFarAway, 7);
  EXPECT_EQ(Local(LotteryMachine::Ball(*machine, 7)).x, one.x);
  EXPECT_EQ(Local(LotteryMachine::Ball(*machine, 7)).y, one.y);
  EXPECT_EQ(Local(LotteryMachine::Ball(*machine, 1)).x, seven.x);
  EXPECT_FALSE(LotteryMachine::Ball(*machine, 7)->isWin());
  // A ball that is not the winner passes through the drop point and stays in the drum.
  Run(6.f);
  for (int n = 1; n <= 9; ++n) EXPECT_FALSE(LotteryMachine::Ball(*machine, n)->dropped()) << n;
  engine::DestroyImmediate(machine);
}

TEST_F(LotteryMachineTest, DropMovesOutTellsOnceAndComesBack) {
  f.engine->GetRandom().Seed(5);
  engine::GameObject* machine = LotteryMachine::Create(kFarAway, 4);
  LotteryBall* win = LotteryMachine::Ball(*machine, 4);
  int told = 0;
  win->onReachExit = [&told] { ++told; };
  win->ShowWinAnim();
  Run(6.f, [win] { return win->dropped(); });
  ASSERT_TRUE(win->dropped());
  const engine::Vector3 at = Local(win);
  EXPECT_GT(at.y, LotteryBall::kDropMinY);
  auto* collider = win->gameObject()->GetComponent<engine::CircleCollider2D>();
  EXPECT_TRUE(collider->isTrigger);
  Run(0.25f);
  EXPECT_EQ(told, 1);
  Run(0.3f);
  EXPECT_FALSE(win->gameObject()->activeSelf());
  EXPECT_NEAR(Local(win).x, at.x + LotteryBall::kDropMove.x, 0.05f);
  EXPECT_NEAR(Local(win).y, at.y + LotteryBall::kDropMove.y, 0.05f);
  Run(1.6f);
  EXPECT_TRUE(win->gameObject()->activeSelf());
  EXPECT_FALSE(collider->isTrigger);
  EXPECT_EQ(told, 1);
  // Back in the drum it drops no second time.
  Run(6.f);
  EXPECT_EQ(told, 1);
  engine::DestroyImmediate(machine);
}

TEST_F(LotteryMachineTest, CancelledBallLeavesNoTimerAndNeverTells) {
  f.engine->GetRandom().Seed(8);
  engine::GameObject* machine = LotteryMachine::Create(kFarAway, 2);
  LotteryBall* win = LotteryMachine::Ball(*machine, 2);
  int told = 0;
  win->onReachExit = [&told] { ++told; };
  win->ShowWinAnim();
  const int before = Orvane::SPlayer::timer().Count();
  Run(6.f, [win] { return win->dropped(); });
  ASSERT_TRUE(win->dropped());
  EXPECT_EQ(Orvane::SPlayer::timer().Count(), before + 1);
  for (int n = 1; n <= 9; ++n) LotteryMachine::Ball(*machine, n)->Cancel();
  engine::DestroyImmediate(machine);
  EXPECT_EQ(Orvane::SPlayer::timer().Count(), before);
  Run(3.f);
  EXPECT_EQ(told, 0);
}

}  // namespace
