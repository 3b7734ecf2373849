// The answer-button templates played through the legacy UI: the input that solves each and
// one that fails it, with the widget rules around them.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/SDialogManager.h"
#include "game/Dialog_LevelReward.h"
#include "levels/AnswerButtons.h"
#include "support/KitStage.h"

namespace {

using testsupport::KitStage;

// Level 100 takes 3 as its answer. Minus is pressed first because the display starts at 0: without
// the floor the count would go to -1, and three Plus and one Minus would then show 1 instead of 2.
TEST(KitCounter, CountsUpAndDownNeverBelowZero) {
  KitStage k(100);
  // Each press takes effect one frame after the click.
  auto press = [&](const char* button) {
    k.PressUi(std::string("Canvas/") + button);
    k.game.Frames(1);
  };
  press("Minus");
  EXPECT_EQ(k.TextOf("Canvas/Display"), "0");
  for (int i = 0; i < 3; ++i) press("Plus");
  press("Minus");
  EXPECT_EQ(k.TextOf("Canvas/Display"), "2");
  press("Ok");
  EXPECT_TRUE(k.wrong());
  EXPECT_FALSE(k.solved());
  // Clear brings the count back to a known 0, so three more presses give 3 whatever the wrong Ok
  // left behind. A wrong verdict does not block a later right one.
  press("Clear");
  EXPECT_EQ(k.TextOf("Canvas/Display"), "0");
  for (int i = 0; i < 3; ++i) press("Plus");
  press("Ok");
  EXPECT_TRUE(k.solved());
}

// The match forgives a lower-case first letter, so "carrot" passes, but "CARROT" fails. A leading
// space is not trimmed and an empty answer is wrong. IsRight is static, so the table needs no
// stage.
TEST(KitTypedAnswer, CaseRules) {
  struct Case {
    const char* typed;
    bool right;
  };
  const Case cases[] = {{"Carrot", true}, {"carrot", true}, {"CARROT", false}, {" Carrot", false}, {"", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(BtnProcess_2::IsRight(c.typed, "Carrot"), c.right) << '"' << c.typed << '"';
  }
}

TEST(KitTypedAnswer, VerdictComesAfterTheDelay) {
  KitStage k(101);
  auto* field = k.Get<engine::InputField>("Canvas/Input");
  ASSERT_NE(field, nullptr);
  field->SetTextFromUser("CARROT");
  k.PressUi("Canvas/Ok");
  k.game.Run(0.25f);
  EXPECT_TRUE(k.wrong());
  field->SetTextFromUser("carrot");
  k.PressUi("Canvas/Ok");
  k.game.Frames(6);  // 0.1 s after the press: not yet
  EXPECT_FALSE(k.solved());
  // Six frames made 0.1 s, and this run brings the wait to 0.25 s, the time that was enough for
  // the wrong verdict above. The delay has to end between those two points.
  k.game.Run(0.15f);
  EXPECT_TRUE(k.solved());
  EXPECT_EQ(k.level->GetComponent<BtnProcess_2>()->_strTextInput, "carrot");
}

TEST(KitKeypad, DigitsLeadingZerosAndTheNineDigitLimit) {
  KitStage k(102);
  auto press = [&](const char* key) {
    k.PressUi(std::string("Canvas/") + key);
    k.game.Run(0.12f);
  };
  for (const char* d : {"0", "0", "7"}) press(d);
  EXPECT_EQ(k.TextOf("Canvas/Display"), "7");
  // The 7 and eight 9s fill nine places. The tenth digit is then dropped: it neither pushes the 7
  // out nor replaces the last 9.
  for (int i = 0; i < 8; ++i) press("9");
  EXPECT_EQ(k.TextOf("Canvas/Display"), "799999999");
  press("1");
  EXPECT_EQ(k.TextOf("Canvas/Display"), "799999999");
  // A wrong Ok: the verdict, then the display clears.
  k.PressUi("Canvas/Ok");
  k.game.Run(0.25f);
  EXPECT_TRUE(k.wrong());
  EXPECT_EQ(k.TextOf("Canvas/Display"), "0");
  EXPECT_FALSE(k.solved());
}

TEST(KitKeypad, RightAnswerShowsTheAnswerAtOnce) {
  KitStage k(102);
  for (const char* d : {"1", "2"}) {
    k.PressUi(std::string("Canvas/") + d);
    k.game.Run(0.12f);
  }
  k.PressUi("Canvas/Ok");
  // The test runs no time between Ok and these checks. The two objects swap with the press, while
  // the verdict still waits out its delay.
  EXPECT_FALSE(k.Find("Rabbits")->activeSelf());
  EXPECT_TRUE(k.Find("Legs")->activeSelf());
  EXPECT_FALSE(k.solved());
  k.game.Run(0.25f);
  EXPECT_TRUE(k.solved());
}

TEST(KitKeypad, ABadlyNamedKeyIsIgnoredWithAWarning) {
  KitStage k(102);
  // A key takes its digit from the name of its object, so a key renamed to a word adds nothing to
  // the display.
  k.Find("Canvas/5")->SetName("Five");
  k.PressUi("Canvas/Five");
  k.game.Run(0.12f);
  EXPECT_EQ(k.TextOf("Canvas/Display"), "0");
  EXPECT_TRUE(k.log.Contains(engine::LogLevel::Warning, "\"Five\" is not a number"));
}

TEST(KitChoice, LabelsDialogsAndTheCallback) {
  KitStage k(103);
  EXPECT_EQ(k.TextOf("Canvas/Choice0/Label"), "Carrot");
  EXPECT_EQ(k.TextOf("Canvas/Choice1/Label"), "Apple");
  auto* choice = k.level->GetComponent<BtnProcess_4>();
  int calls = 0;
  choice->callback = [&] {
    EXPECT_TRUE(k.solved()) << "the callback runs after the verdict";
    ++calls;
  };
  k.PressUi("Canvas/Choice0");
  k.game.Run(0.25f);
  EXPECT_TRUE(k.wrong());
  EXPECT_EQ(calls, 0);
  k.ClearWrong();
  // A press under a dialog does nothing.
  Dialog_LevelReward::OpenDialogWith(LevelRewardInfo{});
  ASSERT_TRUE(Orvane::SDialogManager::instance().hasAnyDialog());
  // Btn_Ok is called directly with the right index, past the pointer path. The level can then stay
  // unsolved only because the template itself checks for an open dialog.
  choice->Btn_Ok(1);
  k.game.Run(0.25f);
  EXPECT_FALSE(k.solved());
  Orvane::SDialogManager::instance().Clear();  // forgets it without the close flow, which loads the next level
  k.PressUi("Canvas/Choice1");
  k.game.Run(0.25f);
  EXPECT_TRUE(k.solved());
  // One call in total: the wrong choice made none, and the press under the dialog was dropped, not
  // kept for later.
  EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

using testsupport::KitStage;

TEST(KitPositions, ShuffleRunsAgainAndKeepsChildZeroLast) {
  KitStage k(104);
  // The three slots are recorded before the first shuffle, because the objects themselves move
  // between them.
  const engine::Vector2 first = k.World("Answers/Apple");
  const engine::Vector2 second = k.World("Answers/Carrot");
  const engine::Vector2 third = k.World("Answers/Hammer");
  for (int run = 0; run < 3; ++run) {
    k.PressUi("Canvas/Shuffle");  // a second run without a fresh record must end too
    EXPECT_NEAR(k.World("Answers/Apple").x, third.x, 1e-4f) << "run " << run;
    const float carrot = k.World("Answers/Carrot").x;
    const float hammer = k.World("Answers/Hammer").x;
    // The draw is random, so both orders of the two remaining slots pass. The check also rules out
    // two objects sharing a slot.
    EXPECT_TRUE((std::abs(carrot - first.x) < 1e-4f && std::abs(hammer - second.x) < 1e-4f) ||
                (std::abs(carrot - second.x) < 1e-4f && std::abs(hammer - first.x) < 1e-4f))
        << "run " << run << ": carrot " << carrot << ", hammer " << hammer;
  }
}

TEST(KitPositions, AWrongTapIsConsumedThenTheRightOneSolves) {
  KitStage k(104);
  k.PressUi("Canvas/Shuffle");
  k.TapWorld("Answers/Carrot");
  k.game.Frames(1);
  EXPECT_FALSE(k.solved());
  // The wrong flag is consumed by the answer positions within a frame of the verdict.
  EXPECT_FALSE(k.wrong());
  k.TapWorld("Answers/Apple");
  EXPECT_TRUE(k.solved());
}

}  // namespace
