/*
 * Tests the prize level rule first as a plain function of two numbers, then through the presenter,
 * where the second number comes from the configuration that CoreDataPresenter provides once the
 * main scene is entered.
 */
#include "game/LevelPresenter.h"

#include <gtest/gtest.h>

#include "game/CoreDataPresenter.h"
#include "support/CoreDataFixture.h"

namespace {

TEST(LevelPresenter, PrizeLevelRuleTakesARemainderByZeroAsTheNumberItself) {
  struct Case {
    int levelNum, chestGetLevel;
    bool prize;
  };
  // With 0 as divisor, 7 stays 7 and is no prize level, while 0 stays 0 and is one. C++ leaves %
  // by zero undefined, so this needs a branch of its own.
  const Case cases[] = {{5, 5, true},  {10, 5, true}, {15, 5, true}, {4, 5, false}, {0, 5, true},
                        {1, 0, false}, {7, 0, false}, {0, 0, true},  {3, 1, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(LevelPresenter::IsPrizeLevel(c.levelNum, c.chestGetLevel), c.prize)
        << c.levelNum << " % " << c.chestGetLevel;
  }
}

TEST(LevelPresenter, ProgressIsStoredAndThePrizeFlagReadsTheConfigurationInUse) {
  testsupport::CoreDataFixture fx;
  auto& core = CoreDataPresenter::Instance();
  core.OnInit();
  LevelPresenter level;
  level.OnInit();
  EXPECT_TRUE(level.IsDone());  // a fresh installation's first load advances
  EXPECT_EQ(level.LevelNum(), 0);
  EXPECT_FALSE(level.WasShowTip());

  level.SetLevelNum(10);
  EXPECT_TRUE(level.option->isDirty);
  try {
    (void)level.isPrizeLevel();
    FAIL() << "the configuration was read before the main scene";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), CoreDataPresenter::kNotEnteredMessage);
  }
  core.OnEnterMainScene();
  EXPECT_TRUE(level.isPrizeLevel());  // the shipped chestGetLevel is 5
  level.SetLevelNum(11);
  EXPECT_FALSE(level.isPrizeLevel());
}

}  // namespace
