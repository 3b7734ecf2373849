// The in-order tapping template with its overlay counter labels.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "levels/OlderPuzzles.h"
#include "levels/UiControllers.h"
#include "support/KitStage.h"

namespace {

using testsupport::KitStage;

// Counts the overlay labels whose own active flag is set. It reads UiControllers::Instance
// unchecked, so a stage must be open before it is called.
int LabelsShown() {
  int n = 0;
  for (const auto& l : UiControllers::Instance->_arrTextShowCountNum) n += l->gameObject()->activeSelf() ? 1 : 0;
  return n;
}

// The order is Apple, Carrot, Mole, with Rabbit as the fourth object. After three right taps just
// one object is left, so the win comes without tapping it.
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
  // The first two taps are swapped, yet nothing is reported after the third. The mistake is held
  // back until the fourth tap, so the player is not told which tap was wrong.
  for (const char* n : {"Answers/Carrot", "Answers/Apple", "Answers/Mole"}) k.TapWorld(n);
  EXPECT_FALSE(k.wrong());
  EXPECT_FALSE(k.solved());
  k.TapWorld("Answers/Rabbit");
  EXPECT_TRUE(k.wrong());
  EXPECT_EQ(LabelsShown(), 4);
  k.game.Run(0.5f);
  EXPECT_EQ(LabelsShown(), 0);
  EXPECT_EQ(count->_count, 0);
  // _checkDone is true once the reset is over, and the taps below still count. Here true does not
  // mean that the level is finished.
  EXPECT_TRUE(count->_checkDone);
  for (const char* n : {"Answers/Apple", "Answers/Carrot", "Answers/Mole"}) k.TapWorld(n);
  EXPECT_TRUE(k.solved());
}

}  // namespace

namespace {

using testsupport::RoadStage;

// Counting mode on a small board: two apples and one carrot to tap, then Ok.
struct Counting {
  RoadStage game;
  engine::LogCapture log;
  engine::GameObject* level = nullptr;
  CountNumber* count = nullptr;
  Counting() {
    game.OpenMain();
    // The level that the main scene opened is destroyed at once and its reference cleared, so the
    // hand-built level is the one that takes the taps.
    if (engine::GameObject* old = MainScene::Instance->levelObj.get()) engine::DestroyImmediate(old);
    MainScene::Instance->levelObj = nullptr;
    // _arrObjectDone and _arrValueObjectDone are paired by index: Apple needs 2 taps and Carrot 1.
    // Keep both lists the same length and in the same order.
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(R"({
      "name": "Counting",
      "components": [{"type": "CountNumber", "fields": {"_listAnswer": "Answers", "_isClickInTheOrder": false,
        "_arrObjectDone": ["Answers/Apple", "Answers/Carrot"], "_arrValueObjectDone": [2, 1], "Btn_Ok": "Answers/Ok"}}],
      "children": [{"name": "Answers", "children": [
        {"name": "Apple", "position": [-1.5, 0, 0], "components": [{"type": "BoxCollider2D"}]},
        {"name": "Carrot", "position": [0, 0, 0], "components": [{"type": "BoxCollider2D"}]},
        {"name": "Ok", "position": [1.5, 0, 0], "components": [{"type": "BoxCollider2D"}]}]}]
    })");
    level = engine::LevelTemplates::Build(doc, "Counting.json");
    // Build returns nullptr when a required reference is missing, so the JSON above must stay
    // complete for this line to have a level to read.
    count = level->GetComponent<CountNumber>();
    game.Frames(1);
  }
  void Tap(const char* name) {
    game.Tap(RoadStage::Screen(engine::Vector2(level->FindChild(name)->transform().position())));
  }
  bool solved() const { return GameControllers::Instance->verdict() == GameControllers::Verdict::Right; }
};

TEST(KitCounting, CountsThenOk) {
  struct Case {
    std::vector<const char*> taps;
    bool right;
  };
  // Each tap takes one off its object's count, and Ok passes when no count is above 0. Two Apples
  // and a Carrot leave 0 and 0; a third Apple leaves -1 and 0, still right; one Apple and one
  // Carrot leave 1 and 0, which is wrong.
  const Case cases[] = {
      {{"Answers/Apple", "Answers/Apple", "Answers/Carrot"}, true},
      {{"Answers/Apple", "Answers/Apple", "Answers/Apple", "Answers/Carrot"}, true},  // counts may go below 0
      {{"Answers/Apple", "Answers/Carrot"}, false},
  };
  for (const Case& c : cases) {
    // Taps use up the counts, so each row gets a new level.
    Counting s;
    for (const char* t : c.taps) s.Tap(t);
    s.Tap("Answers/Ok");
    EXPECT_EQ(s.solved(), c.right) << c.taps.size() << " taps";
  }
}

TEST(KitCounting, AWrongOkRestoresTheCountsForTheNextAttempt) {
  Counting s;
  s.Tap("Answers/Apple");
  s.Tap("Answers/Ok");
  EXPECT_EQ(GameControllers::Instance->verdict(), GameControllers::Verdict::Wrong);
  s.game.Run(0.5f);
  // This check is what proves the restore. Had Apple stayed at 1, the two Apple taps below would
  // take it to -1 and Ok would still pass.
  EXPECT_EQ(s.count->_arrValueObjectDone, (std::vector<int>{2, 1}));
  for (const char* t : {"Answers/Apple", "Answers/Apple", "Answers/Carrot", "Answers/Ok"}) s.Tap(t);
  EXPECT_TRUE(s.solved());
}

TEST(KitCounting, CountingWithoutAnOkButtonFailsTheLoad) {
  RoadStage game;
  engine::LogCapture log;
  game.OpenMain();
  // The document leaves out _isClickInTheOrder and Btn_Ok. The load is refused as a whole, and the
  // error names the file, the object and the field to fill in.
  const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(R"({
    "name": "NoOk",
    "components": [{"type": "CountNumber", "fields": {"_listAnswer": "A", "_arrObjectDone": ["A"], "_arrValueObjectDone": [1]}}],
    "children": [{"name": "A"}]
  })");
  EXPECT_EQ(engine::LevelTemplates::Build(doc, "NoOk.json"), nullptr);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "NoOk.json: NoOk: CountNumber.Btn_Ok: required reference is not set"));
}

}  // namespace
