// The blind box: its fill from play seconds, the automatic opening after some levels, the
// top bar's control, the opening and reward dialogs, the test panel's rows, and the faults
// of a target of 0 and of stored non-numbers.

#include "redeem_side/BlindboxPresenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/LotteryPresenter.h"
#include "economy/LuckyBoxPresenter.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "framework/RecordFields.h"
#include "framework/SDialogManager.h"
#include "game/BigTips.h"
#include "game/CoreDataPresenter.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "game/MainScene.h"
#include "game/SettingDialog.h"
#include "redeem/SettingDialogV6.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem_side/BlindboxDialog.h"
#include "redeem_side/BlindboxHelper.h"
#include "redeem_side/BlindboxTestModeDialog.h"
#include "redeem_side/SkinChipPresenter.h"
#include "support/RedeemFixture.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"
#include "ui/GoWrapper.h"
#include "ui/List.h"

namespace {

using G = RedeemGameType;
using testsupport::RoadStage;

// Walks the tree depth first, so titles come out in child order. The second test is no else
// branch: a tip that is also a component still has its children searched.
void CollectToasts(ui::Object* obj, std::vector<std::string>& out) {
  if (auto* tip = dynamic_cast<BigTips*>(obj)) out.push_back(tip->title());
  if (auto* com = dynamic_cast<ui::Component*>(obj))
    for (int i = 0; i < com->numChildren(); ++i) CollectToasts(com->GetChildAt(i), out);
}

// Gives an empty title for a row that is neither button nor label, and for null, since
// dynamic_cast of null yields null. A search for a non-empty title therefore passes over such
// rows.
std::string TitleOf(const ui::Object* row) {
  if (auto* b = dynamic_cast<const ui::Button*>(row)) return b->title();
  if (auto* l = dynamic_cast<const ui::Label*>(row)) return l->title();
  return "";
}

// Sums over every skin, so a caller can compare the total before and after a grant without knowing
// which skins were drawn.
std::int64_t ChipUnits() {
  std::int64_t sum = 0;
  for (const auto& [key, skin] : SkinChipPresenter::Instance().data->skinDatas) sum += skin.curCount;
  return sum;
}

// Puts a running main scene behind the tests. The presenters and the dialog manager are
// singletons, so tests write the target, fill and counts they rely on through box() and gamePre(),
// then let frames pass for the scene to react.
struct Blindbox : ::testing::Test {
  void SetUp() override {
    // Must come before OpenMain(), because the scene decides its layout while starting. The same
    // switch keeps the skin chips on, and without those no box opens.
    testsupport::RedeemFixture::SetAb(nlohmann::ordered_json{{"game_gold_switch", 1}});
    game.OpenMain();
    game.Run(1.f);
    // The side features belong to layout 6, decided when the scene started.
    MainScene::redeemLayoutVersion = 6;
    // The main game picked here decides later expectations: the box's sprite name ends in ML and
    // the drawn chips belong to ML.
    XRedeemPresenter::Instance().SetFirstSelectGame(G::ML);
    ASSERT_FALSE(SkinChipPresenter::Instance().isSkinChipOff());
  }
  static BlindboxPresenter& box() { return BlindboxPresenter::Instance(); }
  static GamePresenter& gamePre() { return GamePresenter::Instance(); }
  static Orvane::SDialogManager& Dialogs() { return Orvane::SDialogManager::instance(); }
  // A full box with one earned, as play time leaves it.
  static void Fill(std::int64_t target = 10) {
    gamePre().SetBlindTime(static_cast<int>(target));  // the seconds fed every second agree
    // Clearing first brings the earned count back to 0. The target goes in before the amount,
    // because the amount is capped at the target and reaching it is what earns the box.
    box().ClearData();
    box().SetCollectTarget(target);
    box().SetCollect(target);
  }
  template <class D>
  D* Wait() {
    // Looks the dialog up again after each frame, as it may close meanwhile. Returns null if the
    // dialog is not open or closes; after 90 frames it returns the dialog even if that still takes
    // no touches.
    D* d = Dialogs().GetDialog<D>();
    for (int f = 0; f < 90 && d != nullptr && !d->touchable(); ++f) {
      game.Frames(1);
      d = Dialogs().GetDialog<D>();
    }
    return d;
  }
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    CollectToasts(game.stage->root(), out);
    return out;
  }

  // Declared before the stage, so it is constructed first and destroyed last, and test mode covers
  // the stage's whole life.
  testsupport::TestModeOn testMode;  // tracking lines are debug lines; the panel is built
  RoadStage game;
};

// [SECTION] Fill and automatic opening

TEST_F(Blindbox, PlaySecondsFillTheBoxOnceAndAFullBoxOpensAtTheThirdLevel) {
  box().ClearData();
  // Counting starts at second 0 with an amount of 0, so the amounts below equal the whole seconds
  // played.
  gamePre().SetBlindTime(0);
  box().SetCollect(0);
  box().SetCollectTarget(5);
  engine::LogCapture log;
  // The extra tenth puts the run safely past the third whole second. With a target of 5, an amount
  // of 3 gives 3 / 5 = 60 percent.
  game.Run(3.1f);
  EXPECT_EQ(box().CurCollect(), 3);
  EXPECT_NEAR(box().CurProgress(), 60.0, 1e-9);
  EXPECT_FALSE(box().isFull());
  // About 9 seconds have now been played against a target of 5. The seconds past the target add
  // nothing and earn no second box.
  game.Run(6.f);  // the fill stops at the target and the box is earned once
  EXPECT_EQ(box().CurCollect(), 5);
  EXPECT_TRUE(box().isFull());
  EXPECT_EQ(box().CurProgress(), 100.0);
  EXPECT_EQ(box().BlindBoxNum(), 1);
  int tracked = 0;
  for (const auto& e : log.Entries()) tracked += e.text.find("eventName:get_blind") != std::string::npos ? 1 : 0;
  // One tracking line for the whole run shows that seconds arriving after the box was full did not
  // report it again.
  EXPECT_EQ(tracked, 1);

  // Each level started with the box full counts; the third queues the opening.
  for (int level = 1; level <= 3; ++level) {
    MainScene::Instance->SkipLevel();
    game.Run(2.f);
    // Compares both ways: the dialog must be missing after levels 1 and 2 and present after level
    // 3.
    EXPECT_EQ(Dialogs().GetDialog<BlindboxDialog>() != nullptr, level == 3) << "level " << level;
  }
  // The opening resets the level count, so the next one needs three more levels.
  EXPECT_EQ(gamePre().BlindBoxPassLevelCnt(), 0);
}

TEST_F(Blindbox, TheAutomaticOpeningWaitsForEveryCondition) {
  struct Case {
    const char* name;
    int passes;
    bool full;
    bool scratchOpenedAtLastLevel;
    bool opens;
  };
  // The first row meets every condition, and each later row changes exactly one of them, so a
  // refusal points at that condition.
  const Case cases[] = {
      {"three levels with a full box", 3, true, false, true},
      {"two levels", 2, true, false, false},
      {"the box not full", 3, false, false, false},
      {"the scratch cards opened themselves at the level before", 3, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Refilled for each row, because a row that opened the dialog has also reset the level count,
    // and the row without a full box leaves 4 of 10 behind.
    Fill();
    if (!c.full) {
      gamePre().SetBlindTime(4);
      box().SetCollect(4);
    }
    gamePre().SetBlindBoxPassLevelCnt(c.passes);
    // The level just before the current one is what blocks the opening; -100 lies far from any
    // level being played, so it does not block.
    MainScene::wasOpenScropeLevel = c.scratchOpenedAtLastLevel ? LevelPresenter::Instance().LevelNum() - 1 : -100;
    // Asked before the opening is queued, since a successful opening sets the level count to 0 and
    // would change the answer.
    EXPECT_EQ(BlindboxHelper::AutoOpenAllowed(), c.opens);
    BlindboxHelper::OpenBlindboxDelay();
    game.Run(2.f);
    EXPECT_EQ(Dialogs().GetDialog<BlindboxDialog>() != nullptr, c.opens);
    // A refused opening keeps the count: the row with two levels still holds 2 afterwards, so
    // those levels are not lost.
    EXPECT_EQ(gamePre().BlindBoxPassLevelCnt(), c.opens ? 0 : c.passes);
    // An open dialog left over from this row would make the next row's check for its absence fail.
    Dialogs().CloseAllDialog();
    game.Run(0.5f);
  }
  // Skin chips off (money mode off) open nothing, from the queue or the top bar.
  Fill();
  gamePre().SetBlindBoxPassLevelCnt(3);
  // An empty object drops game_gold_switch, which is enough to turn the skin chips off while the
  // scene keeps running.
  testsupport::RedeemFixture::SetAb(nlohmann::ordered_json::object());
  ASSERT_TRUE(SkinChipPresenter::Instance().isSkinChipOff());
  BlindboxHelper::OpenBlindboxDelay();
  BlindboxHelper::OpenBlindbox();
  game.Run(2.f);
  EXPECT_EQ(Dialogs().GetDialog<BlindboxDialog>(), nullptr);
}

// [SECTION] Record and presenter

TEST_F(Blindbox, ATargetOfZeroOrLessIsAnEmptyBoxAndNeverANumberTheRecordCannotHold) {
  // Plain division would give infinity for 10 / 0 and -200 percent for 10 / -5. Both targets must
  // instead read as progress 0, not full, nothing earned and nothing to spend.
  for (std::int64_t target : {std::int64_t{0}, std::int64_t{-5}}) {
    SCOPED_TRACE(target);
    box().ClearData();
    box().SetCollectTarget(target);
    box().SetCollect(10);
    EXPECT_EQ(box().CurProgress(), 0.0);
    EXPECT_FALSE(std::isnan(box().data->curProgress));
    EXPECT_FALSE(box().isFull());
    EXPECT_EQ(box().BlindBoxNum(), 0);
    EXPECT_EQ(box().Cost(), false);
  }
  // A stored NaN or infinity (written as null) or any other value out of range reads as 0.
  for (const nlohmann::json& bad : {nlohmann::json(nullptr), nlohmann::json(std::numeric_limits<double>::infinity()),
                                    nlohmann::json(-std::numeric_limits<double>::infinity()), nlohmann::json(250.0)}) {
    // dump() prints a non-finite number as null, so the first three cases share the trace "null",
    // although two of them still hold an infinite double in memory. The last case, 250, is a
    // finite number above 100 percent.
    SCOPED_TRACE(bad.dump());
    BlindboxData read;
    read.curProgress = 42;
    nlohmann::json text = {{"curProgress", 42.0}, {"curCollect", 3}, {"collectTarget", 9}};
    text["curProgress"] = bad;
    read = BlindboxData{};
    Orvane::RecordFields<BlindboxData>::Of().Read(text, read);
    EXPECT_EQ(read.curProgress, 0.0);
    // One bad field does not spoil the record: the amount stored beside it is still read.
    EXPECT_EQ(read.curCollect, 3);
  }
}

TEST_F(Blindbox, TheTrackCountsModuloFiveAndSpendingEmptiesTheBoxButKeepsTheEarnedCount) {
  box().ClearData();
  box().SetCollectTarget(1000);
  box().data->collectTrack = 3;
  // The track goes from 3 to (3 + 7) % 5 = 0, while the amount itself rises by 7.
  box().AddCollect(7);
  EXPECT_EQ(box().data->collectTrack, 0);
  box().AddCollect(999999999);  // one step, however large
  // 999999999 % 5 is 4. The track counts the amount asked for, not the part that fitted: only 993
  // units were free below the target, and 993 % 5 would give 3.
  EXPECT_EQ(box().data->collectTrack, (0 + 999999999) % 5);
  EXPECT_EQ(box().CurCollect(), 1000);

  Fill(300);
  // Overrides the one box earned by filling, so the check after Cost() can tell an untouched 2
  // from a lowered count.
  box().SetNum(2);
  gamePre().SetBlindTime(300);
  int costs = 0;
  // Registered under this test's address, which is also the key used to remove it. The callback
  // holds a reference to the local counter.
  box().listener.OnCost(this, [&] { ++costs; });
  EXPECT_TRUE(box().Cost());
  EXPECT_EQ(costs, 1);
  EXPECT_EQ(box().CurCollect(), 0);
  EXPECT_EQ(box().CurProgress(), 0.0);
  EXPECT_EQ(box().OpenNum(), 1);
  EXPECT_EQ(box().BlindBoxNum(), 2);    // never lowered by an opening
  EXPECT_EQ(gamePre().BlindTime(), 0);  // the scene starts counting again
  EXPECT_FALSE(box().Cost());           // an empty box spends nothing
  EXPECT_EQ(box().OpenNum(), 1);
  // The presenter is a singleton that outlives this test, so a callback left registered would
  // refer to a counter that no longer exists.
  box().listener.Remove(this);
}

// [SECTION] Top bar

TEST_F(Blindbox, TheTopBarShowsTheFillAndATapOpensOnlyAFullBox) {
  TopView* top = MainScene::Instance->GetTopView();
  ASSERT_NE(top, nullptr);
  ui::Component* control = top->blindCom.get();
  ASSERT_NE(control, nullptr);
  // Layout 6 with money mode wired the control when the scene started.
  BlindboxHelper& helper = BlindboxHelper::instance();
  ASSERT_TRUE(helper.hasInit());
  ASSERT_EQ(helper.totalBtn(), control);
  EXPECT_TRUE(control->visible());
  XRedeemPresenter::Instance().set_isReceiveGuideVal(true);
  XRedeemPresenter::Instance().set_guideId(3007);
  box().ClearData();
  // The play seconds are set to the same 300 as the amount, because the scene feeds them into the
  // box every second and a different value would replace the fill.
  gamePre().SetBlindTime(300);
  box().SetCollectTarget(1200);
  box().SetCollect(300);
  game.Run(1.2f);  // the bar tweens to the amount
  EXPECT_EQ(helper.bar()->max(), 1200);
  // One more second passes during the run, so 300 becomes 301. The tolerance leaves room for the
  // tween and for where the second boundary falls.
  EXPECT_NEAR(helper.bar()->value(), 301, 1.5);
  const auto* title = dynamic_cast<ui::TextField*>(control->GetChild("title"));
  ASSERT_NE(title, nullptr);
  // Only the target after the slash is matched, with its thousands separator; the amount before it
  // may still be moving.
  EXPECT_NE(title->displayText().find("/1,200"), std::string::npos) << title->displayText();
  EXPECT_EQ(*helper.btn()->GetController("Trigger")->selectedPage(), "false");

  testsupport::TapCentre(game.input(), control);
  game.Frames(2);
  EXPECT_EQ(Dialogs().GetDialog<BlindboxDialog>(), nullptr);
  EXPECT_FALSE(Toasts().empty());  // not enough yet

  gamePre().SetBlindTime(1200);
  box().SetCollect(1200);
  // No frame runs between the fill and this check, so the page must change as part of the setter
  // calls, not in a later update.
  EXPECT_EQ(*helper.btn()->GetController("Trigger")->selectedPage(), "true");
  game.Run(2.f);
  testsupport::TapCentre(game.input(), control);
  game.Frames(2);
  EXPECT_NE(Dialogs().GetDialog<BlindboxDialog>(), nullptr);
}

// [SECTION] Dialogs

TEST_F(Blindbox, OpeningShowsTheLightBehindTheBoxAndTheRewardFollowsTwoSecondsAfterTheTap) {
  Fill();
  BlindboxDialog* dialog = BlindboxDialog::OpenDialog();
  ASSERT_NE(Wait<BlindboxDialog>(), nullptr);
  ui::Component* content = dialog->contentPane();
  auto* boxGraph = dynamic_cast<ui::Graph*>(content->GetChild("blindbox"));
  auto* lightGraph = dynamic_cast<ui::Graph*>(content->GetChild("blindboxLight"));
  ASSERT_NE(boxGraph, nullptr);
  ASSERT_NE(lightGraph, nullptr);
  ASSERT_NE(ui::GoWrapper::Of(*boxGraph), nullptr);
  ASSERT_NE(ui::GoWrapper::Of(*lightGraph), nullptr);
  EXPECT_EQ(ui::GoWrapper::Of(*boxGraph)->target(), dialog->box());
  EXPECT_EQ(ui::GoWrapper::Of(*lightGraph)->target(), dialog->light());
  // Children draw in index order, so the light needs the lower index to appear behind the box.
  EXPECT_LT(content->GetChildIndex(lightGraph), content->GetChildIndex(boxGraph));  // drawn first
  EXPECT_TRUE(content->GetChild("finger")->visible());                              // nothing opened yet
  // The main game's picture dresses the box.
  auto* body = dialog->box()->transform().Find("box")->gameObject()->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(body->spriteName, "BlindBox_ML");

  testsupport::TapCentre(game.input(), content->GetChild("btnOpen"));
  game.Frames(1);
  EXPECT_TRUE(dialog->opening());
  // Stops just short of the two seconds. The box must still be full here, as it is spent together
  // with the reward and not at the tap.
  game.Run(1.8f);
  EXPECT_EQ(Dialogs().GetDialog<BlindboxRewardDialog>(), nullptr);
  EXPECT_TRUE(box().isFull());
  // Brings the total to about 2.2 seconds, past the delay: the reward is showing, one opening is
  // counted and the amount is back to 0.
  game.Run(0.4f);
  EXPECT_NE(Dialogs().GetDialog<BlindboxRewardDialog>(), nullptr);
  EXPECT_EQ(box().OpenNum(), 1);
  EXPECT_EQ(box().CurCollect(), 0);
  // The box dialog outlasts the reward's appearance for a moment, so its absence is checked only
  // after a further 0.6 seconds.
  game.Run(0.6f);
  EXPECT_EQ(Dialogs().GetDialog<BlindboxDialog>(), nullptr);
}

TEST_F(Blindbox, WithoutABoxToSpendTheOpeningShowsNoReward) {
  struct Case {
    const char* name;
    bool full;
    int earned;
  };
  for (const Case& c : {Case{"no box earned", true, 0}, Case{"earned but not full", false, 3}}) {
    SCOPED_TRACE(c.name);
    Fill();
    if (!c.full) {
      gamePre().SetBlindTime(2);
      box().SetCollect(2);
    }
    // Has to follow the fill, which earns a box by itself. This is how the first row gets a full
    // box with 0 earned.
    box().SetNum(c.earned);
    BlindboxDialog* dialog = BlindboxDialog::OpenDialog();
    ASSERT_NE(Wait<BlindboxDialog>(), nullptr);
    // The button depends on the earned count alone: with 3 earned but only 2 of 10 collected it
    // still takes touches, and the opening then ends without a reward.
    EXPECT_EQ(dialog->contentPane()->GetChild("btnOpen")->touchable(), c.earned > 0);
    // Calls the handler directly, because with no box earned the button ignores touches and a tap
    // would never reach it.
    dialog->OnOpenClick();
    // Runs past the two-second delay, so a reward would have appeared by now. The box dialog must
    // have closed by itself as well.
    game.Run(2.5f);
    EXPECT_EQ(Dialogs().GetDialog<BlindboxRewardDialog>(), nullptr);
    EXPECT_EQ(Dialogs().GetDialog<BlindboxDialog>(), nullptr);
    EXPECT_EQ(box().OpenNum(), 0);
  }
}

TEST_F(Blindbox, TheRewardGrantsItsChipsOnceAndTheFirstIsTheNewbieReward) {
  ASSERT_FALSE(SkinChipPresenter::Instance().finishNewGuideReward());
  // Taken before the dialog exists, so chips granted at opening instead of at the claim would also
  // show up in the difference.
  const std::int64_t before = ChipUnits();
  BlindboxRewardDialog* dialog = BlindboxRewardDialog::OpenDialog();
  ASSERT_NE(Wait<BlindboxRewardDialog>(), nullptr);
  ASSERT_FALSE(dialog->rewards().empty());
  std::int64_t drawn = 0;
  for (const SkinChipRewardEntry& e : dialog->rewards()) {
    EXPECT_EQ(e.gameType, G::ML);
    drawn += e.rewardChipCount;
  }
  EXPECT_GE(drawn, SkinChipPresenter::kNewbieCount);
  auto* cards = dynamic_cast<ui::Component*>(dialog->contentPane());
  // The page name carries the number of entries, so two rewards select "reward_2".
  EXPECT_EQ(*cards->GetController("reward_count")->selectedPage(),
            "reward_" + std::to_string(dialog->rewards().size()));
  dialog->OnClaim();
  // The second claim, made before any frame can close the dialog, must add nothing: the total
  // grows by the drawn amount, not by twice that.
  dialog->OnClaim();
  EXPECT_EQ(ChipUnits() - before, drawn);
  EXPECT_TRUE(SkinChipPresenter::Instance().finishNewGuideReward());
  game.Run(1.f);
  EXPECT_EQ(Dialogs().GetDialog<BlindboxRewardDialog>(), nullptr);
}

// [SECTION] Test panel

struct BlindboxPanel : Blindbox {
  BlindboxTestModeDialog* OpenPanel() {
    SettingDialog::OpenBlindboxTestMode();
    return Wait<BlindboxTestModeDialog>();
  }
  // Matches the exact title and returns the first hit, or null when the panel is closed or has no
  // such row. Scrolling to the row matters because Tap() touches the screen at its centre.
  ui::Object* Row(const std::string& title) {
    auto* panel = Dialogs().GetDialog<BlindboxTestModeDialog>();
    ui::List* list = panel != nullptr ? panel->listView() : nullptr;
    for (int i = 0; list != nullptr && i < list->numChildren(); ++i) {
      if (TitleOf(list->GetChildAt(i)) == title) {
        list->ScrollToView(i);
        return list->GetChildAt(i);
      }
    }
    return nullptr;
  }
  // Searches by prompt, which stays the same while the typed text changes. Rows without a child
  // named "input" are passed over.
  ui::TextInput* Input(const std::string& prompt) {
    auto* panel = Dialogs().GetDialog<BlindboxTestModeDialog>();
    ui::List* list = panel != nullptr ? panel->listView() : nullptr;
    for (int i = 0; list != nullptr && i < list->numChildren(); ++i) {
      auto* com = dynamic_cast<ui::Component*>(list->GetChildAt(i));
      auto* input = com != nullptr ? com->GetChild<ui::TextInput>("input") : nullptr;
      if (input != nullptr && input->promptText() == prompt) {
        list->ScrollToView(i);
        return input;
      }
    }
    return nullptr;
  }
  // A failed ASSERT leaves only this helper, not the calling test, so the checks after the call
  // still run.
  void Tap(const std::string& title) {
    ui::Object* row = Row(title);
    ASSERT_NE(row, nullptr) << title;
    testsupport::TapCentre(game.input(), row);
    game.Frames(1);
  }
  void Type(const std::string& prompt, const std::string& text) {
    ui::TextInput* input = Input(prompt);
    ASSERT_NE(input, nullptr) << prompt;
    game.stage->SetFocus(input);
    // A refused entry stays in the field, so the old text has to be cleared or the new text would
    // join it.
    input->SetText("");
    input->InputText(text);
    input->Submit();
    game.stage->SetFocus(nullptr);
    game.Frames(1);
  }
};

TEST_F(BlindboxPanel, BothSettingsPagesOpenItFromTheirTestButtonInTestMode) {
  struct Case {
    const char* name;
    std::function<SettingDialog*()> open;
    const char* button;
  };
  const Case cases[] = {
      {"general settings", [] { return SettingDialog::OpenDialog(); }, "testBtn"},
      {"layout-6 settings", [] { return static_cast<SettingDialog*>(SettingDialogV6::OpenDialog()); }, "btnTest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingDialog* settings = c.open();
    game.Run(1.f);
    ui::Object* button = settings->contentPane()->GetChild(c.button);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->visible());
    testsupport::TapCentre(game.input(), button);
    game.Frames(2);
    EXPECT_NE(Wait<BlindboxTestModeDialog>(), nullptr);
    // Clears the panel and the settings page, so the next case cannot pass on a panel that was
    // already open.
    Dialogs().CloseAllDialog();
    game.Run(0.5f);
  }
}

TEST_F(BlindboxPanel, EveryRowSetsWhatItNames) {
  struct Case {
    const char* row;
    std::int64_t target;
    std::int64_t collectBefore;
    int numBefore;
    std::int64_t collectAfter;
    int numAfter;
  };
  // Percentages replace the amount and round down: 50% of 3600 is 1800, and 1% of 60 is 0.6, which
  // becomes 0 even though 30 was held. Additions stop at the target, and a box that is already
  // full earns no further one.
  const Case cases[] = {
      {"盲盒进度=50%", 3600, 0, 0, 1800, 0}, {"盲盒进度=1%", 60, 30, 0, 0, 0},
      {"盲盒进度=100%", 60, 0, 0, 60, 1},  // fills and earns a box
      {"收集数 +100", 60, 60, 1, 60, 1},   // capped at the target
      {"收集数 +10", 60, 5, 0, 15, 0},       {"清除收集数", 60, 30, 2, 0, 2},
      {"盲盒次数=5", 60, 0, 2, 0, 5},        {"盲盒次数 +3", 60, 0, 2, 0, 5},
      {"清除盲盒数据", 60, 30, 4, 0, 0},
  };
  ASSERT_NE(OpenPanel(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    box().ClearData();
    box().SetCollectTarget(c.target);
    box().SetCollect(c.collectBefore);
    // Set last, because a starting amount equal to the target, as in the +100 row, earns a box of
    // its own.
    box().SetNum(c.numBefore);
    Tap(c.row);
    EXPECT_EQ(box().CurCollect(), c.collectAfter);
    EXPECT_EQ(box().BlindBoxNum(), c.numAfter);
  }

  LotteryPresenter& lottery = LotteryPresenter::Instance();
  const int coupons = lottery.couponCount();
  // Read before the tap, since adding a coupon may change the answer. The row is correct either
  // way: one more coupon if allowed, otherwise the same count.
  const bool allowed = lottery.AllowAddCoupon();
  Tap("摇奖机奖券+1");
  EXPECT_EQ(lottery.couponCount(), coupons + (allowed ? 1 : 0));
  Tap("清除摇奖机奖券");  // closes the panel
  EXPECT_EQ(lottery.couponCount(), 0);
  game.Run(1.f);

  LuckyBoxPresenter& lucky = LuckyBoxPresenter::Instance();
  lucky.SetBoxState(LuckyBoxState::Task);
  // The coupon-clearing row closed the panel, so it has to be opened again before another row can
  // be tapped.
  ASSERT_NE(OpenPanel(), nullptr);
  Tap("幸运礼盒任务");  // closes the panel
  EXPECT_EQ(lucky.TaskCnt(), 30);
  game.Run(1.f);
  ASSERT_NE(OpenPanel(), nullptr);
  Tap("幸运礼盒状态重制");
  EXPECT_EQ(lucky.BoxState(), LuckyBoxState::UnReserve);
  game.Run(1.f);

  Fill();
  ASSERT_NE(OpenPanel(), nullptr);
  Tap("打开盲盒弹窗");
  game.Run(1.f);
  EXPECT_NE(Dialogs().GetDialog<BlindboxDialog>(), nullptr);
}

TEST_F(BlindboxPanel, InputsApplyIntegersOnlyAndTheLevelJumpRefusesAPlaceTheTableLacks) {
  ASSERT_NE(OpenPanel(), nullptr);
  box().ClearData();
  box().SetCollectTarget(3600);
  Type("输入盲盒进度=", "50");
  EXPECT_EQ(box().CurCollect(), 1800);
  // An accepted entry empties its field. A refused one keeps its text, which the loop below relies
  // on to tell the two apart.
  EXPECT_EQ(Input("输入盲盒进度=")->text(), "");
  Type("输入盲盒次数=", "7");
  EXPECT_EQ(box().BlindBoxNum(), 7);
  // Covers text a floating-point parser would take ("1e300", "inf", "nan", "3.5"), digits too
  // large for a 32-bit int, and plain non-numbers. All must leave both the amount and the count
  // untouched.
  for (const char* bad : {"1e300", "99999999999", "inf", "nan", "-inf", "3.5", "x"}) {
    SCOPED_TRACE(bad);
    Type("输入盲盒进度=", bad);
    Type("输入盲盒次数=", bad);
    EXPECT_EQ(box().CurCollect(), 1800);
    EXPECT_EQ(box().BlindBoxNum(), 7);
    EXPECT_EQ(Input("输入盲盒进度=")->text(), bad);
    EXPECT_EQ(Input("输入盲盒次数=")->text(), bad);
  }

  LevelPresenter& level = LevelPresenter::Instance();
  const int num = level.LevelNum();
  const int index = level.LevelIndex();
  Type("输入关卡=", "100000");
  EXPECT_EQ(level.LevelNum(), num);
  EXPECT_EQ(level.LevelIndex(), index);
  // Unlike text that is no integer, a well-formed number the level table lacks does empty the
  // field; the refusal shows as a toast, and level number and index stay put.
  EXPECT_EQ(Input("输入关卡=")->text(), "");
  EXPECT_FALSE(Toasts().empty());
  Type("输入关卡=", "5");
  EXPECT_EQ(level.LevelIndex(), 5);
  EXPECT_EQ(level.LevelID(), CoreDataPresenter::LevelConfig().GetLevelID(5));
  // The level number goes up by one and does not jump to 5: it counts levels played, while the
  // index is the place in the table.
  EXPECT_EQ(level.LevelNum(), num + 1);
}

}  // namespace
