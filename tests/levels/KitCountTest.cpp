// The in-order tapping template with its overlay counter labels.
#include <gtest/gtest.h>

#include "levels/OlderPuzzles.h"
#include "levels/UiControllers.h"
#include "support/KitStage.h"

namespace {

using testsupport::KitStage;

int LabelsShown() {
  int n = 0;
  for (const auto& l : UiControllers::Instance->_arrTextShowCountNum) n += l->gameObject()->activeSelf() ? 1 : 0;
  return n;
}

TEST(KitCountInOrder, RightOrderWinsOneTapBeforeTheEnd) {
  KitStage k(105);
  ASSERT_NE(UiControllers::Instance, nullptr);
  EXPECT_EQ(LabelsShown(), 0);
  k.TapWorld("Answers/Apple");
  k.TapWorld("Answers/Carrot");
  EXPECT_EQ(LabelsShown(), 2);
  EXPECT_FALSE(k.solved());
  k.TapWorld("Answers/Mole");
  EXPECT_TRUE(k.solved());
}

TEST(KitCountInOrder, AWrongTapFailsAtTheLastStepAndStartsOver) {
  KitStage k(105);
  auto* count = k.level->GetComponent<CountNumber>();
  for (const char* n : {"Answers/Carrot", "Answers/Apple", "Answers/Mole"}) k.TapWorld(n);
  EXPECT_FALSE(k.wrong());
  EXPECT_FALSE(k.solved());
  k.TapWorld("Answers/Rabbit");
  EXPECT_TRUE(k.wrong());
  EXPECT_EQ(LabelsShown(), 4);
  k.game.Run(0.5f);
  EXPECT_EQ(LabelsShown(), 0);
  EXPECT_EQ(count->_count, 0);
  EXPECT_TRUE(count->_checkDone);
  for (const char* n : {"Answers/Apple", "Answers/Carrot", "Answers/Mole"}) k.TapWorld(n);
  EXPECT_TRUE(k.solved());
}

}  // namespace
