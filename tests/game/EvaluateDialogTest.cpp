// The rating prompt: its gate, its offers from the level reward's closing at the first and
// third chest, the stars, the two pages and their buttons, and what it tracks.
#include "game/EvaluateDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "economy/EvaluatePresenter.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/EngineAccess.h"
#include "framework/SDialogManager.h"
#include "game/CoreDataPresenter.h"
#include "game/Dialog_LevelReward.h"
#include "game/GameAbData.h"
#include "game/GamePresenter.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"

namespace {

using Dialogs::EvaluateDialog;
using testsupport::RoadStage;

// Builds the log fragment with one value. It is also the beginning of the fragment with two
// values, so a search for it matches a line with a second value too.
std::string Track(const std::string& event, int v1) {
  return "eventName:" + event + "--espands:eb_key1," + std::to_string(v1) + "#";
}
// Adds the second value: Track("rate_rate", 1, 3) gives
// "eventName:rate_rate--espands:eb_key1,1#eb_key2,3#".
std::string Track(const std::string& event, int v1, int v2) {
  return Track(event, v1) + "eb_key2," + std::to_string(v2) + "#";
}

struct EvaluateTest : ::testing::Test {
  // The switch is set last, because the A/B record it changes has to be there first.
  void SetUp() override {
    game.OpenMain();
    game.Run(3.f);
    SetRateSwitch(true);
  }
  // Changes the current A/B record in place and sends no update. Both fields use 1 for on and 2
  // for off. The setting lasts until the record is rebuilt from a new A/B answer.
  static void SetRateSwitch(bool on) {
    auto& ab = CoreDataPresenter::Instance().gameAbData;
    ASSERT_NE(ab, nullptr);
    ab->fun_rate_switch = on ? 1 : 2;
    ab->fun_rate_state = on ? 1 : 2;
  }
  static Orvane::SDialogManager& Dialogs() { return Orvane::SDialogManager::instance(); }
  static std::string Page(const ui::Component* com, const char* controller) {
    const ui::Controller* c = com->GetController(controller);
    const std::string* page = c != nullptr ? c->selectedPage() : nullptr;
    return page != nullptr ? *page : std::string("<none>");
  }
  // Opens the prompt directly, past the gate, and waits at most 90 frames until it accepts
  // touches, since a tap during the show animation would be lost. Returns null if no prompt came
  // up.
  EvaluateDialog* OpenPrompt(int enterType) {
    EvaluateDialog::OpenDialogWith(enterType);
    EvaluateDialog* dialog = Dialogs().GetDialog<EvaluateDialog>();
    for (int f = 0; f < 90 && dialog != nullptr && !dialog->touchable(); ++f) game.Frames(1);
    return dialog;
  }
  void Tap(const ui::Object* obj) {
    testsupport::TapCentre(game.input(), obj);
    game.Frames(1);
  }
  // Closes a prize level's reward dialog; then the wait list gets its second to open what it holds.
  void ClosePrizeReward() {
    Dialog_LevelReward::OpenDialogWith(LevelRewardInfo{}, Dialog_LevelReward::FollowUp{}, true);
    game.Frames(2);
    auto* reward = Dialogs().GetDialog<Dialog_LevelReward>();
    ASSERT_NE(reward, nullptr);
    reward->Close();
    game.Run(1.5f);
  }

  testsupport::TestModeOn testMode;  // the tracking and SDK lines these tests read are debug lines
  RoadStage game;
};

TEST_F(EvaluateTest, TheGateFollowsTheRateSwitchAndTheShownMark) {
  struct Case {
    bool rateSwitch;
    int shownMark;
    bool allowed;
  };
  // Only a shown mark of 1 closes the gate. A mark of 2 lets the prompt through just like 0, so
  // the check is for that one value and not for any mark.
  const Case cases[] = {{true, 0, true}, {false, 0, false}, {true, 1, false}, {true, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rateSwitch) + " mark " + std::to_string(c.shownMark));
    SetRateSwitch(c.rateSwitch);
    EvaluateMgr::SetEvaluateGuide(c.shownMark);
    EXPECT_EQ(EvaluateMgr::AllowShowEvaluate(), c.allowed);
  }
  // Put back before the presenter is asked, so its refusals below come from the switch and from
  // its own mark.
  EvaluateMgr::SetEvaluateGuide(0);

  // The presenter's answer also knows whether the player rated.
  auto& presenter = EvaluatePresenter::Instance();
  SetRateSwitch(false);
  // A switch that is off has its own result code, apart from the plain Error for a player who has
  // already rated.
  EXPECT_EQ(presenter.AllowShowEvaluate(0), ResultCode::Evaluate_Ab_Close);
  SetRateSwitch(true);
  EXPECT_EQ(presenter.AllowShowEvaluate(0), ResultCode::Ok);
  presenter.SetEvaluateGuide(1);
  EXPECT_EQ(presenter.AllowShowEvaluate(0), ResultCode::Error);
}

TEST_F(EvaluateTest, ThePromptFollowsTheFirstAndTheThirdChestEvenAfterARating) {
  // The prompts depend on the total number of chests, so the count must start from a known value.
  GamePresenter::Instance().SetChestCnt(0);
  // Chest: the prompt's argument, or 0 for none.
  const int expected[] = {1, 0, 2, 0, 0};
  for (int chest = 1; chest <= 5; ++chest) {
    SCOPED_TRACE("chest " + std::to_string(chest));
    engine::LogCapture log;
    ClosePrizeReward();
    // The chest is counted whether or not a prompt follows.
    EXPECT_EQ(GamePresenter::Instance().ChestCnt(), chest);
    auto* prompt = Dialogs().GetDialog<EvaluateDialog>();
    if (expected[chest - 1] == 0) {
      EXPECT_EQ(prompt, nullptr);
      continue;
    }
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->enterType(), expected[chest - 1]);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, Track("rate_show", expected[chest - 1])));
    // Calls the handler directly, so this step does not wait for the prompt to accept touches.
    if (chest == 1) prompt->OnStarClick(4);  // rated: the third chest still offers it
    // Closed and given half a second, so that the next chest does not find this prompt still open.
    prompt->Close();
    game.Run(0.5f);
  }
  // The rating from the first chest is still recorded after the prompt at the third.
  EXPECT_EQ(EvaluatePresenter::Instance().evaluateGuide(), 1);
}

TEST_F(EvaluateTest, WithTheRateSwitchOffAPrizeLevelOffersNoPrompt) {
  SetRateSwitch(false);
  GamePresenter::Instance().SetChestCnt(0);
  ClosePrizeReward();
  // The switch stops the prompt but not the count, so turning it on later does not start the
  // chests again.
  EXPECT_EQ(GamePresenter::Instance().ChestCnt(), 1);
  EXPECT_EQ(Dialogs().GetDialog<EvaluateDialog>(), nullptr);
}

TEST_F(EvaluateTest, AStarLightsThatManyStarsInStepsAndOnlyTheFirstTapCounts) {
  EvaluateDialog* dialog = OpenPrompt(1);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->stars().size(), 5u);
  const ui::Component* content = dialog->contentPane();
  EXPECT_EQ(Page(content, "gp_ios"), "gp");
  for (const auto& star : dialog->stars()) EXPECT_EQ(star.starIcon->alpha(), 0.f);

  engine::LogCapture log;
  // The index starts at 0, so this is the third star and the count becomes 3.
  Tap(dialog->stars()[2].btnStar.get());
  EXPECT_EQ(dialog->starCount(), 3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, Track("rate_rate", 1, 3)));
  // Three stars lead to the feedback page; the button table in the next test shows that five lead
  // to the evaluate page.
  EXPECT_EQ(Page(content, "state"), "feedback");
  EXPECT_EQ(dialog->ratingType(), EvaluateDialog::kRated);
  EXPECT_EQ(EvaluatePresenter::Instance().evaluateGuide(), 1);
  const ui::Component* node = dialog->contentPane()->GetChild<ui::Component>("star_node");
  EXPECT_TRUE(node->GetChild("m_btnMak")->visible());
  EXPECT_FALSE(node->GetChild("m_head")->visible());

  // 0.15 s in: the first star is lighting, the second has just begun, the third waits its 0.2 s.
  game.Run(0.15f);
  const auto& stars = dialog->stars();
  EXPECT_GT(stars[0].starIcon->alpha(), stars[1].starIcon->alpha());
  EXPECT_GT(stars[1].starIcon->alpha(), 0.f);
  EXPECT_EQ(stars[2].starIcon->alpha(), 0.f);
  // About 0.75 s after the tap all three stars have finished: full alpha and normal size, with the
  // last two still dark.
  game.Run(0.6f);
  for (int j = 0; j < 5; ++j) {
    SCOPED_TRACE("star " + std::to_string(j + 1));
    EXPECT_EQ(stars[j].starIcon->alpha(), j < 3 ? 1.f : 0.f);
    if (j < 3) {
      EXPECT_FLOAT_EQ(stars[j].starIcon->scaleX(), 1.f);
    }
  }

  // Removes the line of the first tap, so any rate_rate found below would come from the second.
  log.Clear();
  // If this tap counted, the count would be 5 and the page would change to evaluate.
  Tap(stars[4].btnStar.get());
  EXPECT_EQ(dialog->starCount(), 3);
  EXPECT_EQ(Page(content, "state"), "feedback");
  EXPECT_FALSE(log.Contains("rate_rate"));
}

TEST_F(EvaluateTest, EachButtonTracksCallsTheBridgeAndCloses) {
  struct Case {
    int stars;  // 0: none tapped
    const char* button;
    std::string track;
    const char* bridgeCall;  // nullptr: none
  };
  // The first tracked value is the prompt's argument, 2 in every round. Closing also sends whether
  // a star was tapped, which is why the close button appears twice.
  const Case cases[] = {
      {0, "node.btnClose", Track("rate_close", 2, EvaluateDialog::kNotRated), nullptr},
      {2, "node.btnClose", Track("rate_close", 2, EvaluateDialog::kRated), nullptr},
      {3, "m_btnFeedback", Track("rate_feedback", 2), "--Jump-Email"},
      {5, "m_btnGp", Track("rate_evaluation", 2), "--Jump-Market"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " after " + std::to_string(c.stars) + " stars");
    EvaluateDialog* dialog = OpenPrompt(2);
    ASSERT_NE(dialog, nullptr);
    if (c.stars > 0) {
      // Turns a number of stars into an index: 3 stars is the button at index 2.
      Tap(dialog->stars()[static_cast<size_t>(c.stars - 1)].btnStar.get());
      EXPECT_EQ(Page(dialog->contentPane(), "state"), c.stars == 5 ? "evaluate" : "feedback");
    }
    // Lets the stars finish lighting before the page's button is tapped.
    game.Run(0.6f);
    // Started after the star tap, so it holds only what the button itself causes.
    engine::LogCapture log;
    const ui::Object* button = dialog->contentPane()->GetChildByPath(c.button);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->visible());
    Tap(button);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, c.track));
    if (c.bridgeCall != nullptr) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Info, c.bridgeCall));
    }
    // The prompt has to be gone before the next round opens its own. Later rounds open although a
    // rating is already recorded, because OpenPrompt does not ask the gate.
    game.Run(0.5f);
    EXPECT_EQ(Dialogs().GetDialog<EvaluateDialog>(), nullptr);
  }
}

}  // namespace
