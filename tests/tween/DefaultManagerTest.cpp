#include "tween/Manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Engine.h"

namespace {

// The game's tweens belong to the engine: a tween left running under one engine neither
// runs nor counts under the next.
TEST(DefaultManager, TheNextEngineStartsWithNoTweens) {
  EXPECT_THROW(tween::Manager::Default(), std::logic_error) << "no engine, no default manager";
  EXPECT_EQ(tween::Manager::DefaultIfMade(), nullptr);
  int completed = 0;
  {
    engine::Engine first;
    tween::Manager::Default().Empty(1.f).OnComplete([&] { ++completed; });
    ASSERT_EQ(tween::Manager::Default().ActiveCount(), 1u);
  }
  engine::Engine second;
  EXPECT_EQ(tween::Manager::DefaultIfMade(), nullptr);
  tween::Manager& tweens = tween::Manager::Default();
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  tweens.Update(2.f);
  EXPECT_EQ(completed, 0);
}

}  // namespace
