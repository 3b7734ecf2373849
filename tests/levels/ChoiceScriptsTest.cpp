// The tap, board and spinner level templates played through input: the input that solves
// each, one that fails it or does nothing, and their hint and reset timings.
#include <gtest/gtest.h>

#include <string>

#include "engine/Collider2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "framework/tw.h"
#include "game/GamePresenter.h"
#include "levels/ChoiceScripts.h"
#include "levels/LevelKit.h"
#include "support/KitStage.h"

namespace {

using testsupport::KitStage;
using testsupport::RoadStage;

// A path that leads to no object reads the same as a hidden one, so an expectation of false also
// passes on a misspelled path, while an expectation of true needs the object to exist and be
// active.
bool Shown(KitStage& k, const std::string& path) {
  engine::GameObject* go = k.Find(path);
  return go != nullptr && go->activeSelf();
}

void ExpectAt(KitStage& k, const std::string& path, const std::string& spot) {
  EXPECT_NEAR(k.World(path).x, k.World(spot).x, 1e-4f) << path << " at " << spot;
  EXPECT_NEAR(k.World(path).y, k.World(spot).y, 1e-4f) << path << " at " << spot;
}

// Runs frames until `done` holds, at most `limit` seconds; returns the seconds it took.
template <class F>
float SecondsUntil(KitStage& k, float limit, F done) {
  // The condition is tested before the first frame, so the result is 0 when it already holds. Time
  // is counted in whole frames of kDt. If the condition does not come true the result is about the
  // limit, so callers pass one well above the time they expect and their comparison then fails.
  float t = 0.f;
  while (!done() && t < limit) {
    k.game.Frames(1);
    t += RoadStage::kDt;
  }
  return t;
}

// [SECTION] Tap every lamp

TEST(ChoiceLamps, EachLampCountsOnceAndTheLastOneSolves) {
  KitStage k(18);
  auto* script = k.level->GetComponent<KorvelLevelScript_18>();
  k.TapWorld("Lamps/Lamp0");
  // The second tap on a lit lamp must add nothing: the count stays 1, so one lamp tapped again and
  // again cannot reach the 3 that solves the level.
  k.TapWorld("Lamps/Lamp0");
  EXPECT_EQ(script->successCnt, 1);
  EXPECT_TRUE(Shown(k, "Lamps/Lamp0/Light"));
  EXPECT_TRUE(Shown(k, "Lamps/Lamp0/On"));
  k.game.Tap(RoadStage::Screen({0.f, -3.5f}));  // empty floor
  k.TapWorld("Lamps/Lamp1");
  EXPECT_FALSE(k.solved());
  EXPECT_FALSE(k.wrong());
  k.TapWorld("Lamps/Lamp2");
  EXPECT_EQ(script->successCnt, 3);
  EXPECT_TRUE(k.solved());
}

TEST(ChoiceLamps, TheFingerPointsAtTheLastUntouchedLampAfterTenSeconds) {
  KitStage k(18);
  // The two runs bracket the ten seconds: no finger at 9.8 s, the finger at 10.1 s.
  k.game.Run(9.8f);
  EXPECT_FALSE(Shown(k, "Finger"));
  k.game.Run(0.3f);
  ASSERT_TRUE(Shown(k, "Finger"));
  ExpectAt(k, "Finger", "Lamps/Lamp2/Light");
  k.TapWorld("Lamps/Lamp2");
  EXPECT_FALSE(Shown(k, "Finger"));
  // The hint is back within 10.2 s of the tap and has moved down one lamp: lamp 2 is lit now,
  // which leaves lamp 1 as the last dark one.
  k.game.Run(10.2f);
  ASSERT_TRUE(Shown(k, "Finger"));
  ExpectAt(k, "Finger", "Lamps/Lamp1/Light");
  // With two lamps lit the hint stops for good, though one lamp is still dark.
  k.TapWorld("Lamps/Lamp1");
  k.game.Run(25.f);
  EXPECT_FALSE(Shown(k, "Finger"));
  EXPECT_FALSE(k.solved());
}

// [SECTION] Bonk the mole

TEST(ChoiceMole, OnlyTheMoleAnswers) {
  KitStage k(23);
  k.TapWorld("HoleLeft");
  k.TapWorld("HoleRight");
  EXPECT_FALSE(k.solved());
  EXPECT_FALSE(k.wrong());
  k.TapWorld("Mole");
  EXPECT_TRUE(k.solved());
  EXPECT_TRUE(Shown(k, "Mole/Bonk"));
}

TEST(ChoiceMole, TheFingerComesAfterTwentySeconds) {
  KitStage k(23);
  k.game.Run(19.8f);
  EXPECT_FALSE(Shown(k, "Finger"));
  k.game.Run(0.3f);
  EXPECT_TRUE(Shown(k, "Finger"));
  k.TapWorld("Mole");
  EXPECT_FALSE(Shown(k, "Finger"));
}

TEST(ChoiceMole, NoFingerOnceSolved) {
  KitStage k(23);
  k.TapWorld("Mole");
  // One second longer than the hint delay, so a hint still pending after the answer would show by
  // now.
  k.game.Run(21.f);
  EXPECT_FALSE(Shown(k, "Finger"));
}

// [SECTION] Noughts and crosses

struct Board : KitStage {
  KorvelLevelScript_19* script = nullptr;
  Board() : KitStage(19) { script = level->GetComponent<KorvelLevelScript_19>(); }
  KorvelElementScript_19* Cell(int i) { return Get<KorvelElementScript_19>("Board/Cell" + std::to_string(i)); }
  void Play(int i) { TapWorld("Board/Cell" + std::to_string(i)); }
  std::string Marks() {
    std::string s;
    // Cells are numbered row by row from the top left: 0 and 2 are the top corners, 4 is the
    // centre. The string keeps that order, so "O...X...." is a circle top left and a cross in the
    // centre.
    for (int i = 0; i < 9; ++i) s += Cell(i)->isSet == 1 ? 'O' : Cell(i)->isSet == -1 ? 'X' : '.';
    return s;
  }
};

TEST(ChoiceBoard, BothTopCornersWinAndEachCircleIsAnswered) {
  Board b;
  b.Play(0);
  EXPECT_EQ(b.Marks(), "O...X....");
  b.Play(0);  // a marked cell cannot be hit again
  EXPECT_EQ(b.Marks(), "O...X....");
  EXPECT_FALSE(b.solved());
  // The circle in cell 2 joins the one in cell 0 and wins. The board still holds a single cross
  // afterwards, so a winning move gets no answer from the machine.
  b.Play(2);
  EXPECT_EQ(b.Marks(), "O.O.X....");
  EXPECT_TRUE(b.solved());
}

TEST(ChoiceBoard, TheMachineTakesItsCellsInOrder) {
  Board b;
  // Taking the lowest free cell from 4 up, the machine answers 1 with 4 and 3 with 5. The third
  // circle occupies 6 itself, so the last cross goes to 7.
  b.Play(1);
  b.Play(3);
  b.Play(6);
  EXPECT_EQ(b.Marks(), ".O.OXXOX.");
  EXPECT_FALSE(b.solved());
}

TEST(ChoiceBoard, ColliderWithoutACellIsIgnored) {
  Board b;
  // The rock gives the tap a collider to hit but has no KorvelElementScript_19 on it. Such a hit
  // must place no circle, draw no answering cross and give no verdict.
  engine::GameObject* rock = engine::GameObject::Create("Rock");
  rock->transform().SetPosition(engine::Vector3(0.f, -3.5f, 0.f));
  rock->AddComponent<engine::BoxCollider2D>()->size = engine::Vector2(1.f, 1.f);
  b.game.Frames(1);
  b.game.Tap(RoadStage::Screen({0.f, -3.5f}));
  EXPECT_EQ(b.Marks(), ".........");
  EXPECT_FALSE(b.wrong());
}

TEST(ChoiceBoard, LosingBoardsAreJudgedOnceAndClearedASecondLater) {
  struct Case {
    const char* name;
    std::vector<int> crosses;  // placed before the player's move
    std::vector<int> circles;
    int play;
  };
  // The machine never takes cells 0 to 3 itself, so these boards are set up by hand; each
  // one on the board the previous case left cleared.
  const Case cases[] = {
      {"cross top left", {0}, {}, 5},
      {"crosses left of and above the centre", {1, 3}, {}, 5},
      {"full board", {2, 3, 5, 7}, {0, 1, 6, 8}, 4},
  };
  Board b;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These marks are put on the cells directly, without a tap, so the single tap that follows is
    // the move under test. In the full board case it leaves O O X, X O X, O X O: the circles hold
    // the diagonal 0, 4, 8, yet the board is judged wrong because that line is not the one this
    // level asks for.
    for (int i : c.crosses) b.Cell(i)->SpawnX();
    for (int i : c.circles) b.Cell(i)->SpawnO();
    b.Play(c.play);
    EXPECT_TRUE(b.wrong());
    EXPECT_FALSE(b.solved());
    EXPECT_FALSE(b.script->canTouch);
    // One pending clear: the machine does not answer a lost board, nor is it judged twice.
    EXPECT_EQ(Orvane::tw::RegisteredCount(&b.level->transform()), 1u);
    // The recorded verdict is wiped first, so the check after the next tap can fail only on a new
    // one.
    b.ClearWrong();
    b.Play(7);  // locked while the board is cleared
    EXPECT_FALSE(b.wrong());
    b.game.Run(0.8f);
    EXPECT_FALSE(b.script->canTouch);
    b.game.Run(0.2f);  // about 1.05 s after the move
    EXPECT_TRUE(b.script->canTouch);
    EXPECT_EQ(b.Marks(), ".........");
  }
}

// [SECTION] Spinners

struct Spinner : KitStage {
  using KitStage::KitStage;
  // A frame runs after every press, so its effect is in place before the next press or check.
  void Press(const char* button, int times = 1) {
    for (int i = 0; i < times; ++i) {
      PressUi(std::string("Canvas/") + button);
      game.Frames(1);
    }
  }
  const std::string& Display() { return TextOf("Canvas/Display"); }
  // This is a running total and not a flag for the current level, so tests store it first and wait
  // for it to rise above that value.
  int Passed() { return GamePresenter::Instance().TotalPassLevelCnt(); }
};

TEST(ChoiceSpinner, StepsWrapAtTheTopValue) {
  EXPECT_EQ(levelkit::NumberSpinner::Added(9, 9), 0);
  EXPECT_EQ(levelkit::NumberSpinner::Added(3, 9), 4);
  EXPECT_EQ(levelkit::NumberSpinner::Decreased(2, 10), 1);
  // Counting down skips 0: both 1 and 0 step to the top value. Counting up does pass through 0, so
  // plus and minus do not undo each other at that end of the range.
  EXPECT_EQ(levelkit::NumberSpinner::Decreased(1, 10), 10);
  EXPECT_EQ(levelkit::NumberSpinner::Decreased(0, 9), 9);
}

TEST(ChoiceSpinner, SumOfFourIsRightAndEveryBlockShowsIt) {
  Spinner k(26);
  EXPECT_EQ(k.Display(), "0");
  k.Press("Minus");
  EXPECT_EQ(k.Display(), "9");
  // From 9 the five presses give 0, 1, 2, 3 and 4.
  k.Press("Plus", 5);
  EXPECT_EQ(k.Display(), "4");
  k.Press("Ok");
  EXPECT_TRUE(k.solved());
  EXPECT_TRUE(Shown(k, "Sum/Answer"));
  EXPECT_EQ(k.Get<engine::TextMesh>("Sum/Answer")->text, "4");
  // Half a second is enough for the answer block to have settled at its full scale of 1.
  k.game.Run(0.5f);
  EXPECT_FLOAT_EQ(k.Find("Sum/Answer")->transform().localScale().x, 1.f);
}

TEST(ChoiceSpinner, AWrongSumLocksTheButtonsForASecond) {
  Spinner k(26);
  k.Press("Plus", 6);
  k.Press("Ok");
  EXPECT_TRUE(k.wrong());
  EXPECT_FALSE(k.solved());
  EXPECT_TRUE(Shown(k, "Sum/Answer"));
  EXPECT_EQ(k.Get<engine::TextMesh>("Sum/Answer")->text, "6");
  EXPECT_FALSE(k.Get<engine::Button>("Canvas/Plus")->interactable);
  // The press lands on a button that is not interactable, so the wrong 6 stays on the display
  // until the reset.
  k.Press("Plus");
  EXPECT_EQ(k.Display(), "6");
  k.game.Run(1.f);
  EXPECT_EQ(k.Display(), "0");
  EXPECT_FALSE(Shown(k, "Sum/Answer"));
  EXPECT_TRUE(k.Get<engine::Button>("Canvas/Ok")->interactable);
  k.Press("Plus", 4);
  k.Press("Ok");
  EXPECT_TRUE(k.solved());
}

TEST(ChoiceSpinner, CountingApplesResetsAtOnceWhenWrong) {
  Spinner k(28);
  k.Press("Plus", 11);
  EXPECT_EQ(k.Display(), "0");  // 10 wraps to 0
  k.Press("Plus", 6);
  k.Press("Ok");
  EXPECT_TRUE(k.wrong());
  // Only the one frame after the Ok press has passed, so this level resets at once, where the sum
  // level keeps the wrong number on show for a second.
  EXPECT_EQ(k.Display(), "0");
  k.Press("Minus", 4);  // 0 -> 10 -> 9 -> 8 -> 7
  EXPECT_EQ(k.Display(), "7");
  k.Press("Ok");
  EXPECT_TRUE(k.solved());
}

TEST(ChoiceTree, AnUntouchedTreeLeavesAfterASecondAndTheLevelEndsHalfASecondLater) {
  Spinner k(38);
  const int before = k.Passed();
  const float startX = k.World("Tree").x;
  k.Press("Plus", 4);
  k.Press("Ok");
  EXPECT_TRUE(k.wrong());
  EXPECT_EQ(k.Display(), "0");
  k.Press("Plus", 5);
  k.Press("Ok");
  EXPECT_TRUE(k.solved());
  // The tree counts as moving once it is more than 0.01 to the right of its start. The measured
  // wait therefore ends on the first frame of visible motion, and the hold before the level is
  // passed is timed from there.
  const float wait = SecondsUntil(k, 2.f, [&] { return k.World("Tree").x > startX + 0.01f; });
  EXPECT_NEAR(wait, KorvelLevelScript_38::kTreeWait, 0.05f);
  const float end = SecondsUntil(k, 2.f, [&] { return k.Passed() > before; });
  EXPECT_NEAR(end, GameControllers::kCompleteHold, 0.05f);
  k.game.Run(0.1f);
  // kTreeTravel is a distance inside the scaled level, so it is multiplied by kLevelScale before
  // it is compared with world positions.
  EXPECT_NEAR(k.World("Tree").x, startX + KorvelLevelScript_38::kTreeTravel * MainScene::kLevelScale, 1e-3f);
}

TEST(ChoiceTree, AMovedTreeLeavesAtOnce) {
  Spinner k(38);
  const int before = k.Passed();
  const engine::Vector2 tree = k.World("Tree");
  k.game.Drag(RoadStage::Screen(tree), RoadStage::Screen(tree + engine::Vector2(-1.5f, -0.5f)));
  const float movedX = k.World("Tree").x;
  // The rest of the test depends on the tree having really been dragged, so it stops here if the
  // drag did not take hold.
  ASSERT_LT(movedX, tree.x - 1.f);
  EXPECT_FALSE(k.wrong());
  k.Press("Plus", 5);
  k.Press("Ok");
  EXPECT_TRUE(k.solved());
  // The frames run by the presses are enough to see motion, so a tree that was moved by hand skips
  // the kTreeWait pause.
  EXPECT_GT(k.World("Tree").x, movedX);  // already on its way
  const float end = SecondsUntil(k, 2.f, [&] { return k.Passed() > before; });
  EXPECT_NEAR(end, GameControllers::kCompleteHold, 0.05f);
  k.game.Run(0.1f);
  // The travel is measured from where the player left the tree, not from its place in the
  // template.
  EXPECT_NEAR(k.World("Tree").x, movedX + KorvelLevelScript_38::kTreeTravel * MainScene::kLevelScale, 0.05f);
}

}  // namespace
