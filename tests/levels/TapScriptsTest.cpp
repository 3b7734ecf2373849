// The tap-driven level scripts on their shipped templates, played through engine input: a
// solving input and a failing one for each, plus the timing rules of their delays.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Collider2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "levels/AnswerManagers.h"
#include "levels/TapElements.h"
#include "levels/TapScripts.h"
#include "levels/UiControllers.h"
#include "sdk/DefaultProxy.h"
#include "sdk/SdkAb.h"
#include "support/KitStage.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using testsupport::KitStage;
using testsupport::RoadStage;

// A path that finds nothing gives false just as a hidden object does, so a false result alone does
// not prove the object is there.
bool Shown(KitStage& k, const std::string& path) {
  GameObject* obj = k.Find(path);
  return obj != nullptr && obj->activeSelf();
}

// The sum tests read this as the lock on a number: while its box is disabled, a tap picks nothing.
bool ColliderOn(KitStage& k, const std::string& path) {
  auto* box = k.Get<engine::BoxCollider2D>(path);
  return box != nullptr && box->enabled;
}

// [SECTION] Sums

TEST(TapSum12, ThreeNumbersMakingTwelveSolveAtTheThirdTap) {
  KitStage k(4);
  auto* script = k.level->GetComponent<KorvelLevelScript_4>();
  // The picks are 3 and 4, so the count stands at 2 and the sum at 7; the repeated 3 adds to
  // neither. The 5 tapped later is the third pick and makes 3 + 4 + 5 = 12.
  k.TapWorld("Numbers/3");
  k.TapWorld("Numbers/3");  // the same number counts once
  k.TapWorld("Numbers/4");
  EXPECT_FALSE(k.solved());
  EXPECT_EQ(script->touchCnt, 2);
  EXPECT_TRUE(Shown(k, "Markers/M2"));
  EXPECT_FALSE(Shown(k, "Markers/M3"));
  EXPECT_NEAR(k.World("Markers/M2").x, k.World("Numbers/4/Spot").x, 1e-4f) << "marker at the number's first child";
  EXPECT_NEAR(k.World("Markers/M2").y, k.World("Numbers/4/Spot").y, 1e-4f);
  k.TapWorld("Numbers/5");
  EXPECT_TRUE(k.solved());
  EXPECT_EQ(script->calcNum, 12);
}

TEST(TapSum12, AnotherSumLocksTheNumbersAndStartsOverASecondLater) {
  KitStage k(4);
  auto* script = k.level->GetComponent<KorvelLevelScript_4>();
  // 3 + 4 + 6 = 13 misses the target, and the third pick is what triggers the verdict. Number 2 is
  // checked for the lock because it was not tapped: its disabled collider shows that the lock
  // reaches beyond the picked numbers.
  k.TapWorld("Numbers/3");
  k.TapWorld("Numbers/4");
  k.TapWorld("Numbers/6");
  EXPECT_TRUE(k.wrong());
  EXPECT_FALSE(ColliderOn(k, "Numbers/2"));
  // Stops just short of the one-second delay, so the tap on 5 meets the lock and the count stays
  // at 3. The further 0.2 s brings the total past one second, when the count, sum, markers and
  // colliders are back at their start.
  k.game.Run(0.9f);
  k.TapWorld("Numbers/5");  // locked: nothing is picked
  EXPECT_EQ(script->touchCnt, 3);
  EXPECT_TRUE(Shown(k, "Markers/M3"));
  k.game.Run(0.2f);
  EXPECT_EQ(script->touchCnt, 0);
  EXPECT_EQ(script->calcNum, 0);
  EXPECT_FALSE(Shown(k, "Markers/M1"));
  EXPECT_TRUE(ColliderOn(k, "Numbers/2"));
  EXPECT_FALSE(k.Get<SingleTouchElement>("Numbers/3")->isTouch);
  k.ClearWrong();
  // 2 + 4 + 6 = 12. The 4 and the 6 were also picked in the failed round, so this works only if
  // the reset cleared their touched state; a number still marked as touched would not count again.
  for (const char* n : {"Numbers/2", "Numbers/4", "Numbers/6"}) k.TapWorld(n);
  EXPECT_TRUE(k.solved()) << "the numbers count again after the reset";
}

TEST(TapSum12, ANumberWhoseNameIsNoNumberIsSkippedWithAWarning) {
  KitStage k(4);
  auto* script = k.level->GetComponent<KorvelLevelScript_4>();
  // Renamed once the stage is up, and the warning quotes the new name, so the value comes from the
  // object's name at the time of the tap. The rejected tap uses up none of the three picks: 3 + 4
  // + 5 still solves afterwards.
  k.Find("Numbers/9")->SetName("nine");
  k.TapWorld("Numbers/nine");
  EXPECT_EQ(script->touchCnt, 0);
  EXPECT_TRUE(k.log.Contains(engine::LogLevel::Warning, "\"nine\" is not a number"));
  for (const char* n : {"Numbers/3", "Numbers/4", "Numbers/5"}) k.TapWorld(n);
  EXPECT_TRUE(k.solved());
}

TEST(TapSum18, OneNumberTappedTwiceCountsTwiceWithItsSecondMarkerBelow) {
  KitStage k(33);
  // 9 + 9 = 18 with two picks. Unlike the sum of twelve, a repeated number counts here, and its
  // second marker has to sit one unit lower or it would cover the first.
  k.TapWorld("Numbers/N9");
  EXPECT_FALSE(k.solved());
  k.TapWorld("Numbers/N9");
  EXPECT_TRUE(k.solved());
  const Vector2 first = k.World("Markers/M1");
  const Vector2 second = k.World("Markers/M2");
  EXPECT_FLOAT_EQ(second.x, first.x);
  EXPECT_NEAR(first.y - second.y, 1.f, 1e-4f);
}

TEST(TapSum18, AnotherSumResetsASecondLater) {
  KitStage k(33);
  auto* script = k.level->GetComponent<KorvelLevelScript_33>();
  // 5 + 7 = 12 is not 18, and the second pick is enough for a verdict. After the delay 7 + 11 = 18
  // solves, with the 7 used again from the failed round.
  k.TapWorld("Numbers/N5");
  k.TapWorld("Numbers/N7");
  EXPECT_TRUE(k.wrong());
  EXPECT_FALSE(ColliderOn(k, "Numbers/N11"));
  k.game.Run(1.1f);
  EXPECT_EQ(script->calcNum, 0);
  EXPECT_TRUE(ColliderOn(k, "Numbers/N11"));
  k.ClearWrong();
  k.TapWorld("Numbers/N7");
  k.TapWorld("Numbers/N11");
  EXPECT_TRUE(k.solved());
}

// [SECTION] Choices

TEST(TapTrue, EveryTapIsJudgedUntilTheTrueOne) {
  KitStage k(5);
  k.TapWorld("Cards/Sum1");
  EXPECT_TRUE(k.wrong());
  EXPECT_FALSE(Shown(k, "Cards/Sum1/Tick"));
  // Clearing the recorded verdict first means the next wrong can come only from the second tap on
  // the same card.
  k.ClearWrong();
  k.TapWorld("Cards/Sum1");
  EXPECT_TRUE(k.wrong()) << "judged again";
  k.TapWorld("Cards/True");
  EXPECT_TRUE(k.solved());
  EXPECT_TRUE(Shown(k, "Cards/True/Tick"));
}

// One stage per test: the tween runner follows the first engine of a process only.
class TapWig : public ::testing::TestWithParam<bool> {};

// The parameter says whether the player drags the wig before choosing. An untouched wig is lifted
// by the right choice, while a moved one stays where the player left it; both cases solve the
// level and end dragging.
TEST_P(TapWig, TheRightChoiceLiftsTheWigUnlessItWasMoved) {
  const bool moved = GetParam();
  KitStage k(7);
  k.PressUi("Canvas/Choice0");  // "Yes"
  k.game.Run(0.5f);
  EXPECT_TRUE(k.wrong());
  EXPECT_FALSE(k.solved());
  k.ClearWrong();
  if (moved) {
    const Vector2 at = k.World("Man/Wig");
    k.game.Drag(RoadStage::Screen(at), RoadStage::Screen(at + Vector2(1.2f, -0.3f)));
    k.game.Frames(2);
  }
  // Measured after the drag, so the player's own move is not counted in the rise. The second that
  // follows gives the lift time to finish before the height is read again.
  const Vector2 before = k.World("Man/Wig");
  k.PressUi("Canvas/Choice1");  // "No"
  k.game.Run(1.f);
  EXPECT_TRUE(k.solved());
  EXPECT_FALSE(k.Get<AnswerManagers>("Man/Wig")->_canDrag);
  const float rise = k.World("Man/Wig").y - before.y;
  EXPECT_NEAR(rise, moved ? 0.f : MainScene::kLevelScale, 1e-3f) << "one unit up in the level's scale";
}

// Bool() yields one test for false and one for true, which gives each case a stage of its own
// instead of a loop over both in one test.
INSTANTIATE_TEST_SUITE_P(WigMovedFirst, TapWig, ::testing::Bool());

// Money mode through the stub SDK's A/B test object, restored afterwards.
struct MoneyMode {
  // Initialised before the constructor body runs, so it holds the settings as they were before
  // this object changed them.
  nlohmann::ordered_json saved = sdk::bridge::proxy::DefaultProxy::GetTestJson();
  explicit MoneyMode(bool on) {
    nlohmann::ordered_json ab = saved;
    // Every switch is zeroed first, so a value left in the saved settings cannot turn money mode
    // on by itself. The changed object is set before UpdateAllowGameFun, so that the update works
    // from the new values.
    for (const char* key : {"lucky_gold_switch", "game_gold_switch", "value_state", "wz_state"}) ab[key] = 0;
    if (on) ab["game_gold_switch"] = 1;
    sdk::bridge::proxy::DefaultProxy::SetTestJson(ab);
    sdk::SdkAb::UpdateAllowGameFun();
  }
  ~MoneyMode() {
    sdk::bridge::proxy::DefaultProxy::SetTestJson(saved);
    sdk::SdkAb::UpdateAllowGameFun();
    // The test sets this hook itself, but it is cleared here so that a row with a chosen game does
    // not leak its choice into the next row.
    FirstSelectGameSource = nullptr;
  }
};

// Shows a template again in the running stage. The level pointer must be fetched anew because it
// still refers to the object shown before; the game state is reset so no earlier verdict remains,
// and one frame lets the new script start.
void Reload(KitStage& k, int id) {
  MainScene::Instance->ShowLevelTemplate(id);
  k.level = MainScene::Instance->levelObj.get();
  GameControllers::Instance->ResetGameState();
  k.game.Frames(1);
}

TEST(TapCard, TheAnswerFollowsMoneyModeAndTheChosenGame) {
  struct Row {
    bool money;
    bool chosen;  // FF chosen as the main game
    const char* right;  // nullptr: no card is right
    const char* bigCard;
  };
  const Row rows[] = {
      {false, true, "BS", "BS"},
      {false, false, "BS", "BS"},
      {true, true, "FF", "FF"},
      {true, false, nullptr, "BS"},  // kept as it is: the player can skip the level
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.money ? "money" : "no money") + (row.chosen ? ", FF chosen" : ", none chosen"));
    KitStage k(15);
    // Declared after the stage, so it is destroyed first and the settings are restored while the
    // stage still exists. The stage has already loaded level 15 under the old settings, which is
    // why the level is shown again below.
    MoneyMode mode(row.money);
    if (row.chosen) FirstSelectGameSource = [] { return RedeemGameType::FF; };
    Reload(k, 15);  // the script reads both when it starts
    EXPECT_EQ(k.Get<engine::SpriteRenderer>("BigCard")->spriteName, row.bigCard);
    // Taps the wrong cards one by one, clearing the verdict each time so that each must earn its
    // own. With a right card that leaves eight of the nine; with none, all nine must be judged
    // wrong and the row ends there.
    for (const char* card : {"ML", "FF", "RB", "LOL", "PM", "BS", "LM", "CC", "CD"}) {
      if (row.right != nullptr && std::string(card) == row.right) continue;
      k.TapWorld(std::string("Cards/") + card);
      EXPECT_TRUE(k.wrong()) << card;
      k.ClearWrong();
    }
    EXPECT_FALSE(k.solved());
    if (row.right == nullptr) continue;
    k.TapWorld(std::string("Cards/") + row.right);
    EXPECT_TRUE(k.solved());
    EXPECT_TRUE(Shown(k, std::string("Cards/") + row.right + "/Tick"));
  }
}

// [SECTION] Shell game

struct ShellGame {
  KitStage k;
  KorvelLevelScript_10* script = nullptr;
  explicit ShellGame(uint32_t seed) : k(10, seed) { script = k.level->GetComponent<KorvelLevelScript_10>(); }
  // Finds the cup by its element's index and not by its position, because the shuffle moves the
  // cups about. An empty string means no index matched.
  std::string LemonCup() const {
    for (int i = 0; i < 3; ++i) {
      std::string path = "Cup" + std::to_string(i);
      if (k.Get<SingleTouchElement>(path)->index == script->lemonIndex) return path;
    }
    return {};
  }
  // Picks Cup0 unless the lemon is there, and then Cup2, so the result differs from the lemon's
  // cup in every case.
  std::string OtherCup() const { return LemonCup() == "Cup0" ? "Cup2" : "Cup0"; }
  // Runs until the cups wait for a guess (or the time is up).
  float RunToGuess(float limit = 5.f) {
    // State 2 is the wait for a guess; 1 is the shuffle and 3 follows a tapped cup. The returned
    // time reaches the limit when the wait never came, which a caller can tell by comparing the
    // two.
    float t = 0.f;
    while (script->State != 2 && t < limit) {
      k.game.Frames(1);
      t += RoadStage::kDt;
    }
    return t;
  }
};

TEST(TapShellGame, TheLemonsCupWinsAfterTheShuffle) {
  ShellGame g(11);
  EXPECT_TRUE(Shown(g.k, "Lemon")) << "shown before the shuffle";
  g.k.game.Run(1.6f);
  EXPECT_EQ(g.script->State, 1);
  EXPECT_FALSE(Shown(g.k, "Lemon"));
  g.k.TapWorld("Cup1");  // during the swaps: ignored
  EXPECT_FALSE(g.k.wrong());
  EXPECT_FALSE(g.k.solved());
  EXPECT_LT(g.RunToGuess(), 5.f);
  // Every cup ends on one of the three places.
  std::set<int> places;
  // Multiplying by ten and rounding turns x = -1.6, 0 and 1.6 into -16, 0 and 16. A set drops
  // duplicates, so three entries also prove that no two cups share a place.
  for (const char* cup : {"Cup0", "Cup1", "Cup2"}) places.insert(static_cast<int>(std::lround(g.k.World(cup).x * 10.f)));
  EXPECT_EQ(places, (std::set<int>{-16, 0, 16}));
  const std::string lemonCup = g.LemonCup();
  g.k.TapWorld(lemonCup);
  EXPECT_TRUE(g.k.solved());
  EXPECT_EQ(g.script->State, 3);
  EXPECT_TRUE(Shown(g.k, "Lemon"));
  EXPECT_NEAR(g.k.World("Lemon").x, g.k.World(lemonCup).x, 1e-4f);
}

TEST(TapShellGame, AWrongCupShowsTheLemonAndShufflesOnlyAfterTheCupsDrop) {
  ShellGame g(23);
  g.RunToGuess();
  ASSERT_EQ(g.script->State, 2);
  // Taken before the tap, so the lemon is compared with the cup that hid it during the guess.
  // After the new shuffle the cup is looked up again.
  const std::string lemonCup = g.LemonCup();
  g.k.TapWorld(g.OtherCup());
  EXPECT_TRUE(g.k.wrong());
  EXPECT_EQ(g.script->State, 3);
  g.k.game.Run(1.f);
  EXPECT_TRUE(Shown(g.k, "Lemon")) << "the lemon shows under its cup";
  EXPECT_NEAR(g.k.World("Lemon").x, g.k.World(lemonCup).x, 1e-4f);
  // 1 s + 0.85 s keeps the script in state 3; the next 0.2 s takes the total beyond 2 s, by which
  // time the shuffle must have started.
  g.k.game.Run(0.85f);  // about 1.9 s after the tap the cups are still dropping
  EXPECT_EQ(g.script->State, 3);
  g.k.game.Run(0.2f);
  EXPECT_EQ(g.script->State, 1) << "a new shuffle";
  EXPECT_FALSE(Shown(g.k, "Lemon"));
  g.k.ClearWrong();
  g.RunToGuess();
  g.k.TapWorld(g.LemonCup());
  EXPECT_TRUE(g.k.solved());
}

TEST(TapShellGame, AShuffleHasThreeOrFourSwaps) {
  ShellGame g(5);
  std::set<int> counts;
  for (int i = 0; i < 40; ++i) {
    g.k.game.input().KeyDown("H");  // restarts the shuffle at once
    g.k.game.Frames(1);
    g.k.game.input().KeyUp("H");
    // _playCnt holds the swaps still to come, so 2 or 3 left plus the one under way gives 3 or 4.
    // The key is released in each round so that the next KeyDown is a fresh press.
    counts.insert(g.script->_playCnt + 1);  // one swap has started already
    g.k.game.Frames(1);
  }
  EXPECT_EQ(counts, (std::set<int>{3, 4}));
}

// [SECTION] Counting

// The level on the main scene's overlay, whose counter label 1 the script uses.
struct CountStage {
  KitStage k;
  engine::Text* label = nullptr;
  CountStage() : k(11) {
    UiControllers* ui = UiControllers::Instance;
    // Index 1 is read below, so at least two labels are needed. Otherwise label stays null, and
    // the tests assert on it before any tap.
    if (ui == nullptr || ui->_arrTextShowCountNum.size() < 2) {
      ADD_FAILURE() << "the main scene has no overlay with two counter labels";
      return;
    }
    label = ui->_arrTextShowCountNum[1].get();
  }
  void Tap(const char* picture) { k.TapWorld(picture); }
  const std::string& Count(const char* picture) { return k.Get<engine::TextMesh>(std::string(picture) + "/Count")->text; }
};

TEST(TapCount, TheSunItsCountThenTheMoonItsCount) {
  CountStage s;
  ASSERT_NE(s.label, nullptr);
  // The solution is two suns and then three moons, so the level is still open after the second
  // moon.
  s.Tap("Sun");
  s.Tap("Sun");
  EXPECT_TRUE(s.label->gameObject()->activeSelf());
  EXPECT_EQ(s.label->text, "2");
  EXPECT_EQ(s.Count("Sun"), "2");
  EXPECT_TRUE(s.k.Get<engine::TextMesh>("Sun/Count")->enabled);
  s.Tap("Moon");
  s.Tap("Moon");
  EXPECT_EQ(s.Count("Moon"), "2");
  EXPECT_FALSE(s.k.solved());
  s.Tap("Moon");
  EXPECT_TRUE(s.k.solved());
  EXPECT_FALSE(s.k.wrong());
}

TEST(TapCount, TooManyOrTooEarlyIsWrongAndStartsOver) {
  struct Row {
    std::vector<const char*> taps;
    const char* why;
  };
  const Row rows[] = {
      {{"Sun", "Moon"}, "the moon before the sun is done"},
      {{"Sun", "Sun", "Sun"}, "the sun once too often"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    CountStage s;
    ASSERT_NE(s.label, nullptr);
    for (const char* p : row.taps) s.Tap(p);
    EXPECT_TRUE(s.k.wrong());
    EXPECT_FALSE(s.k.solved());
    EXPECT_EQ(s.label->text, "");
    EXPECT_FALSE(s.k.Get<engine::TextMesh>("Sun/Count")->enabled);
    EXPECT_EQ(s.Count("Moon"), "");
    s.k.ClearWrong();
    // The full solution from the start. Had the sun's count survived the mistake, these two taps
    // would already be too many.
    for (const char* p : {"Sun", "Sun", "Moon", "Moon", "Moon"}) s.Tap(p);
    EXPECT_TRUE(s.k.solved()) << "counts restart from the authored ones";
  }
}

// [SECTION] Load-time checks

TEST(TapScriptsLoad, MissingOrWrongReferencesFailTheLoadWithTheField) {
  KitStage k(5);  // any level: the classes are registered with the main scene
  struct Row {
    const char* doc;
    const char* message;
  };
  // Each document breaks a reference of one script, and the message names class, field and reason.
  // In the lemon row, for example, the cup is valid, so the missing lemon is what gets reported.
  const Row rows[] = {
      {R"({"name": "B", "components": [{"type": "KorvelLevelScript_4", "fields": {"numberObjs": ["N"], "sortObjs": ["M"]}}],
           "children": [{"name": "N"}, {"name": "M"}]})",
       "KorvelLevelScript_4.numberObjs[0]: needs a SingleTouchElement"},
      {R"({"name": "B", "components": [{"type": "KorvelLevelScript_33", "fields": {"numberObjs": [], "sortObjs": []}}]})",
       "KorvelLevelScript_33.sortObjs: needs at least 2 entries"},
      {R"({"name": "B", "components": [{"type": "KorvelLevelScript_7"}]})",
       "KorvelLevelScript_7.fakeHair: required reference is not set"},
      {R"({"name": "B", "components": [{"type": "KorvelLevelScript_15", "fields": {"elements": ["C"], "cardObj": "C"}}],
           "children": [{"name": "C", "components": [{"type": "SingleTouchElement"}]}]})",
       "KorvelLevelScript_15.cardObj: needs a SpriteRenderer"},
      {R"({"name": "B", "components": [{"type": "KorvelLevelScript_10", "fields": {"cups": ["C"]}}],
           "children": [{"name": "C", "components": [{"type": "SingleTouchElement"}]}]})",
       "KorvelLevelScript_10.lemon: required reference is not set"},
      {R"({"name": "B", "components": [{"type": "KorvelLevelScript_11", "fields": {"_image_One": "P", "_image_Two": "P"}}],
           "children": [{"name": "P"}]})",
       "KorvelLevelScript_11._text_One: required reference is not set"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    EXPECT_EQ(engine::LevelTemplates::Build(nlohmann::ordered_json::parse(row.doc), "levels/B.json"), nullptr);
    // The log gathers the messages of all rows, but each expected text is different, so an earlier
    // row cannot satisfy a later one.
    EXPECT_TRUE(k.log.Contains(engine::LogLevel::Error, row.message));
  }
}

}  // namespace
