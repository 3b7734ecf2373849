// The test panels: the shared rows (lines redrawn every frame, keyed lines, buttons, inputs,
// switches), the rule of the screens' test buttons, and the redeem test panel's rows played
// through taps on the shipped package, in a running game.
#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <string>
#include <vector>

#include "economy/RewardPresenter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/Base64.h"
#include "framework/EngineAccess.h"
#include "framework/SDataManager.h"
#include "framework/SDialogManager.h"
#include "framework/SGameCoreAbManager.h"
#include "framework/Util.h"
#include "game/BigTips.h"
#include "game/GameAbData.h"
#include "game/SettingDialog.h"
#include "redeem/RedeemScreens.h"
#include "redeem/SelectGameDialogs.h"
#include "redeem/TestPanel.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemRewardUtil.h"
#include "redeem/XRedeemTestModeDialog.h"
#include "sdk/AdSdkPresenter.h"
#include "sdk/DefaultProxy.h"
#include "support/RedeemFixture.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"
#include "ui/List.h"

namespace {

using G = RedeemGameType;
using K = GameOutType;
using Panel = XRedeemTestModeDialog;
using testsupport::RoadStage;

// The walk is depth first, a parent before its children and children in display order, so the
// collected titles come in a fixed order that a test can compare as a whole list. A null object
// fails both casts and adds nothing.
void CollectToasts(ui::Object* obj, std::vector<std::string>& out) {
  if (auto* tip = dynamic_cast<BigTips*>(obj)) out.push_back(tip->title());
  if (auto* com = dynamic_cast<ui::Component*>(obj))
    for (int i = 0; i < com->numChildren(); ++i) CollectToasts(com->GetChildAt(i), out);
}

// Buttons and labels are the two kinds of row that carry a title. Any other object, and null,
// reads as empty text, so a search by title passes over such rows.
std::string TitleOf(const ui::Object* row) {
  if (auto* b = dynamic_cast<const ui::Button*>(row)) return b->title();
  if (auto* l = dynamic_cast<const ui::Label*>(row)) return l->title();
  return "";
}

// A panel with one row of each kind, to show the shared rows at work.
class ProbePanel : public TestPanelX<ProbePanel> {
 public:
  ProbePanel() : TestPanelX("XCommon") {}

  // OpenDialog takes no rows, so they are handed over here and must be set before the panel opens.
  // While the value is null, AddRows leaves the panel empty.
  static inline Orvane::SessionValue<std::function<void(TestPanel&)>> nextRows{nullptr};

 protected:
  void AddRows() override {
    if (*nextRows) nextRows(*this);
  }
};

// A screen with a test button, bound by the given rule.
class OpenerScreen : public Orvane::SDialogX<OpenerScreen> {
 public:
  // Read when the screen is entered, so a test sets the rule before OpenDialog; a change made
  // while the screen is showing does not reach a button already bound.
  static inline Orvane::SessionValue<TestPanelOpener::Rule> rule{TestPanelOpener::Rule::Hideable};
  static inline Orvane::SessionValue<int> opened{0};

 protected:
  void OnInit() override { SetContentWith("Setting", "Setting", FixMode::Full); }
  // Binding on entry makes the button follow the test mode, the hidden switch and the rule as they
  // stand at that moment. The tap handler just counts, so a test can tell a refused tap from one
  // that went through.
  void OnEnter() override {
    TestPanelOpener::Bind(
        *this, contentPane()->GetChild("testBtn"), [] { ++opened; }, rule);
  }
  void OnExit() override {}
  void InitTouchListener() override {}
};

struct PanelGame : ::testing::Test {
  void SetUp() override {
    game.OpenMain();
    game.Run(1.f);
  }
  static Orvane::SDialogManager& Dialogs() { return Orvane::SDialogManager::instance(); }
  static XRedeemPresenter& redeem() { return XRedeemPresenter::Instance(); }

  // Runs up to 90 frames until the dialog takes touches, because a tap sent during its opening
  // would be lost. The pointer is fetched anew after each frame, since the dialog may go away
  // meanwhile. The result is null when there is no such dialog, and after 90 frames it is the
  // dialog as it is, touchable or not.
  template <class D>
  D* Wait() {
    D* d = Dialogs().GetDialog<D>();
    for (int f = 0; f < 90 && d != nullptr && !d->touchable(); ++f) {
      game.Frames(1);
      d = Dialogs().GetDialog<D>();
    }
    return d;
  }
  // Both conditions count: a panel that the manager still returns but that is no longer open reads
  // as closed.
  static bool PanelOpen() {
    Panel* panel = Dialogs().GetDialog<Panel>();
    return panel != nullptr && panel->isOpen();
  }
  // Goes through the same entry that TestModeOff expects to refuse, so it relies on the test mode
  // set by this fixture. Callers check the result for null.
  Panel* OpenPanel() {
    RedeemScreens::OpenXRedeemTestModeDialog();
    return Wait<Panel>();
  }
  // The panel's row with that title, scrolled into view.
  ui::Object* Row(const std::string& title) {
    Panel* panel = Dialogs().GetDialog<Panel>();
    ui::List* list = panel != nullptr ? panel->listView() : nullptr;
    if (list == nullptr) return nullptr;
    // The whole title must match, and the first match wins. Lines redrawn each frame must
    // therefore be asked for with the text they show now, not the one they were built with.
    for (int i = 0; i < list->numChildren(); ++i) {
      if (TitleOf(list->GetChildAt(i)) == title) {
        list->ScrollToView(i);
        return list->GetChildAt(i);
      }
    }
    return nullptr;
  }
  // An input row has no title of its own to search for, so it is found by the prompt of its child
  // named "input". The result is null without a panel, without a list or without a matching
  // prompt.
  ui::TextInput* Input(const std::string& prompt) {
    Panel* panel = Dialogs().GetDialog<Panel>();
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
  void Tap(const std::string& title) {
    ui::Object* row = Row(title);
    // A fatal assertion leaves only this helper, not the test that called it. The test goes on
    // after a missing row, with the title in the message to show which tap failed.
    ASSERT_NE(row, nullptr) << title;
    testsupport::TapCentre(game.input(), row);
    game.Frames(1);
  }
  // Reads the tips that are on the stage at this moment, so it has to be called soon after the
  // taps, before time has been run on.
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    CollectToasts(game.stage->root(), out);
    return out;
  }
  // Types into the input and leaves it, as a tester does: focus, text, then submit or focus
  // elsewhere.
  void Type(ui::TextInput* input, const std::string& text, bool submit) {
    ASSERT_NE(input, nullptr);
    game.stage->SetFocus(input);
    // A refused text stays in the field. Clearing it first keeps one case from running into the
    // next, such as "abc" being typed behind "12,5".
    input->SetText("");
    input->InputText(text);
    if (submit) input->Submit();
    // Focus is dropped in both modes, so a submitted text goes through submit and then focus loss,
    // while an unsubmitted one is taken up by the focus loss alone.
    game.stage->SetFocus(nullptr);
    game.Frames(1);
  }

  // Declared before the stage on purpose: members are built in this order and destroyed in
  // reverse, so test mode is on before the game exists and stays on until it is gone.
  testsupport::TestModeOn testMode;
  RoadStage game;
};

// [SECTION] Shared rows

TEST_F(PanelGame, SharedRowsFollowTheirTextsEveryFrameAndSwitchesFlip) {
  int value = 1;
  std::vector<bool> switched;
  int clicks = 0;
  // The order of these calls fixes the row indices used below: 0 static, 1 plain, 2 keyed, 3 stay,
  // 4 switch, 5 input, 6 close. The two ShowOtherInfo calls add no rows, so nine calls give seven
  // children. The lambdas hold references to the locals above, which is how a later change of
  // value reaches the lines.
  ProbePanel::nextRows = std::function<void(TestPanel&)>([&](TestPanel& p) {
    p.AddLine("static");
    p.AddLine([&] { return "plain " + std::to_string(value); });
    p.AddLine([&] { return "keyed " + std::to_string(value); }, "k");
    // Extra text is joined to the line with the same key, after a line break. With value at 2 the
    // row reads "keyed 2", a new line, then "other 20".
    p.ShowOtherInfo("k", [&] { return "other " + std::to_string(value * 10); });
    // A key that no line has is ignored: it adds no row and raises no error, which the count of
    // seven confirms.
    p.ShowOtherInfo("no such key", [] { return std::string("never"); });
    p.AddTestBtn("stay", [&] { ++clicks; });
    p.AddSwitchBtn("switch", [&](bool on) { switched.push_back(on); });
    p.AddTestInput("prompt");
    p.AddTestBtn(
        "close", [&] { ++clicks; }, true);
  });
  ProbePanel::OpenDialog();
  auto* panel = Wait<ProbePanel>();
  ASSERT_NE(panel, nullptr);
  ui::List* list = panel->listView();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->numChildren(), 7);
  auto title = [&](int i) { return TitleOf(list->GetChildAt(i)); };
  EXPECT_EQ(title(0), "static");
  EXPECT_EQ(list->GetChildAt(0)->width(), list->width());

  // Changed after the rows were built, so the new texts can only come from the line functions
  // being called again in the next frame.
  value = 2;
  game.Frames(1);
  EXPECT_EQ(title(1), "plain 2");
  EXPECT_EQ(title(2), "keyed 2\nother 20");

  auto* sw = dynamic_cast<ui::Button*>(list->GetChildAt(4));
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(*sw->GetController("switch")->selectedPage(), "off");
  // Two taps bring the switch from off to on and back. The callback receives the state after the
  // tap, hence true and then false.
  for (int i = 0; i < 2; ++i) {
    testsupport::TapCentre(game.input(), sw);
    game.Frames(1);
    EXPECT_EQ(*sw->GetController("switch")->selectedPage(), i == 0 ? "on" : "off");
  }
  EXPECT_EQ(switched, (std::vector<bool>{true, false}));

  auto* input = dynamic_cast<ui::Component*>(list->GetChildAt(5))->GetChild<ui::TextInput>("input");
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->promptText(), "prompt");
  EXPECT_EQ(input->color(), TestPanel::kInputColor);

  // The "stay" button leaves the panel open because it was added without the closing flag; the
  // "close" button below passes true and runs its action as well as closing, so the count reaches
  // 2.
  testsupport::TapCentre(game.input(), list->GetChildAt(3));
  game.Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(panel->isOpen());
  // The last row may lie below the visible part of the list, and a tap at its centre would then
  // miss it.
  list->ScrollToView(6);
  testsupport::TapCentre(game.input(), list->GetChildAt(6));
  game.Frames(1);
  EXPECT_EQ(clicks, 2);
  // Either outcome passes: the panel already removed from the manager, or still held there but no
  // longer open.
  EXPECT_FALSE(Dialogs().HasDialog<ProbePanel>() && Dialogs().GetDialog<ProbePanel>()->isOpen());
}

// [SECTION] Test mode

TEST(TestPanelOpener, TheButtonShowsByTestModeTheHiddenSwitchAndTheRule) {
  using R = TestPanelOpener::Rule;
  struct Case {
    R rule;
    bool testMode, hidden, authored, visible;
  };
  // The table amounts to three formulas. Hideable needs test mode on and the hidden switch off;
  // TestModeOnly needs just test mode; AuthoredOutsideTestMode shows in test mode and otherwise
  // keeps the authored visibility. The hidden switch matters to the first alone, and authored to
  // the last alone.
  const Case cases[] = {
      {R::Hideable, false, false, true, false},
      {R::Hideable, true, false, false, true},
      {R::Hideable, true, true, true, false},
      {R::TestModeOnly, false, false, true, false},
      {R::TestModeOnly, true, true, false, true},
      {R::AuthoredOutsideTestMode, false, false, true, true},
      {R::AuthoredOutsideTestMode, false, true, false, false},
      {R::AuthoredOutsideTestMode, true, true, false, true},
  };
  for (const Case& c : cases) {
    // Visible takes just the rule and the authored state as arguments; the other two inputs are
    // global settings and must be in place before the call.
    Orvane::Util::IsTestMode = c.testMode;
    XRedeemTestModeDialog::HideTestBtn = c.hidden;
    EXPECT_EQ(TestPanelOpener::Visible(c.rule, c.authored), c.visible)
        << static_cast<int>(c.rule) << c.testMode << c.hidden << c.authored;
  }
}

// Without test mode (a player's desktop run) no test button shows or opens anything, and
// no panel opens or builds rows.
TEST(TestModeOff, NoTestButtonOrPanelCanBeReached) {
  // A plain TEST with its own stage, because the PanelGame fixture would turn test mode on.
  RoadStage game;
  game.OpenMain();
  game.Run(1.f);
  ASSERT_FALSE(Orvane::Util::IsTestMode);
  auto& dialogs = Orvane::SDialogManager::instance();

  // AuthoredOutsideTestMode is left out: outside test mode it keeps the authored visibility, so
  // its button may well show.
  for (auto rule : {TestPanelOpener::Rule::Hideable, TestPanelOpener::Rule::TestModeOnly}) {
    OpenerScreen::rule = rule;
    OpenerScreen::OpenDialog();
    game.Run(1.f);
    ui::Object* btn = OpenerScreen::OpenDialog()->contentPane()->GetChild("testBtn");
    ASSERT_NE(btn, nullptr);
    EXPECT_FALSE(btn->visible());
    btn->SetVisible(true);  // even when shown by force, a tap opens nothing
    testsupport::TapCentre(game.input(), btn);
    game.Frames(1);
    EXPECT_EQ(*OpenerScreen::opened, 0);
    dialogs.CloseAllDialog();
    game.Run(1.f);
  }
  ui::Object* settingTest = SettingDialog::OpenDialog()->contentPane()->GetChild("testBtn");
  ASSERT_NE(settingTest, nullptr);
  EXPECT_FALSE(settingTest->visible());
  dialogs.CloseAllDialog();
  game.Run(1.f);

  {
    // Takes the log output of the refused call, and the inner scope ends the capture as soon as
    // that call is done.
    engine::LogCapture expected;
    RedeemScreens::OpenXRedeemTestModeDialog();
  }
  EXPECT_FALSE(dialogs.HasDialog<XRedeemTestModeDialog>());
  // Opened some other way, it stays empty.
  auto* panel = dialogs.OpenDialog<XRedeemTestModeDialog>();
  game.Run(1.f);
  // listView() is null although the layout does hold a list, as the next checks show. The accessor
  // is filled only when rows are built, so callers such as Row and Input test it for null.
  EXPECT_EQ(panel->listView(), nullptr);
  ASSERT_NE(panel->contentPane()->GetChild<ui::List>("list"), nullptr);
  EXPECT_EQ(panel->contentPane()->GetChild<ui::List>("list")->numChildren(), 0);
}

TEST_F(PanelGame, TestButtonsOpenThePanelUntilTheyAreHidden) {
  OpenerScreen::rule = TestPanelOpener::Rule::Hideable;
  OpenerScreen::OpenDialog();
  game.Run(1.f);
  ui::Object* btn = OpenerScreen::OpenDialog()->contentPane()->GetChild("testBtn");
  ASSERT_TRUE(btn->visible());
  testsupport::TapCentre(game.input(), btn);
  game.Frames(1);
  EXPECT_EQ(*OpenerScreen::opened, 1);
  Dialogs().CloseAllDialog();
  game.Run(1.f);

  ASSERT_NE(OpenPanel(), nullptr);
  // This row does two things, both checked below: it sets the hidden switch and closes every
  // dialog, not just the panel.
  Tap("隐藏测试按钮");
  EXPECT_TRUE(*XRedeemTestModeDialog::HideTestBtn);
  EXPECT_TRUE(*SettingDialog::HideTestBtn);  // one switch for every screen
  EXPECT_FALSE(Dialogs().hasAnyDialog());
  game.Run(1.f);
  // With the switch set and test mode still on, the Hideable button disappears while the
  // TestModeOnly one stays. The rule is changed before each opening because it is read on entry.
  for (auto rule : {TestPanelOpener::Rule::Hideable, TestPanelOpener::Rule::TestModeOnly}) {
    OpenerScreen::rule = rule;
    OpenerScreen::OpenDialog();
    game.Run(1.f);
    EXPECT_EQ(OpenerScreen::OpenDialog()->contentPane()->GetChild("testBtn")->visible(),
              rule == TestPanelOpener::Rule::TestModeOnly);
    Dialogs().CloseAllDialog();
    game.Run(1.f);
  }
}

// [SECTION] The redeem panel's rows

TEST_F(PanelGame, TheRowsSetWhatTheySayAndTheLinesShowIt) {
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  int uiUpdates = 0, gradResets = 0;
  // Both listeners are registered under this fixture as owner, so the single Remove(this) at the
  // end drops them together. They refer to local counters and must not outlive the test.
  redeem().listener.Add(this, XRedeemPresenter::EventType::OnUpdateRewardUi, [&] { ++uiUpdates; });
  redeem().listener.OnResetGrad(this, [&] { gradResets += 1; });
  const std::int64_t keyTarget = redeem().KeyTarget();

  // One step of a running story: before prepares state with the panel already open, tap names the
  // row, check looks at the result, and closes says whether the tap shuts the panel.
  struct Case {
    const char* what;
    std::function<void()> before;
    std::string tap;
    std::function<void()> check;
    bool closes;
  };
  // The starting gold is not assumed to be zero; the gold case checks the difference from this
  // value.
  const std::int64_t gold0 = XRedeemRewardUtil::goldAtom();
  // The cases share one game and must stay in this order. The counters are never reset between
  // them, so inserting or moving a row that raises an event shifts the expected numbers of the
  // cases after it.
  const Case cases[] = {
      {"diamonds +0.05", [] {}, "+钻石: 0.05",
       [&] {
         // Balances are held in units of one ten-thousandth: 0.05 * 10000 = 500.
         EXPECT_EQ(XRedeemRewardUtil::diamondAtom(), 500);
         EXPECT_EQ(uiUpdates, 1);
       },
       false},
      {"gold +1000000", [] {}, "+金币: " + XRedeemRewardUtil::ToGoldString(1000000.0),
       [&] { EXPECT_EQ(XRedeemRewardUtil::goldAtom() - gold0, std::int64_t{1000000} * 10000); }, false},
      {"diamonds cleared", [] {}, "钻石清零",
       [&] {
         EXPECT_EQ(XRedeemRewardUtil::diamondAtom(), 0);
         // The third update: one for adding diamonds, one for adding gold, one for this clearing.
         // Clearing the gold is the fourth and clearing the empty diamonds the fifth.
         EXPECT_EQ(uiUpdates, 3);
       },
       false},
      {"gold cleared", [] {}, "金币清零", [&] { EXPECT_EQ(XRedeemRewardUtil::goldAtom(), 0); }, false},
      {"an empty balance cleared still raises the update", [] {}, "钻石清零", [&] { EXPECT_EQ(uiUpdates, 5); }, false},
      {"keys 99.5%", [] {}, "钥匙=99.5%",
       [&] {
         // Repeats the sum of the row, with the float 0.995 widened to double, 0.000001 added and
         // the fraction cut off. A target of 1000 would give 995.001 and so 995 keys. The small
         // addition keeps a product just under a whole number from losing a key.
         EXPECT_EQ(redeem().curKeyCount(),
                   static_cast<std::int64_t>(static_cast<double>(keyTarget) * (static_cast<double>(0.995f) + 1e-6)));
         EXPECT_EQ(gradResets, 1);
       },
       true},
      {"keys 100%", [] {}, "钥匙=100%", [&] { EXPECT_EQ(redeem().curKeyCount(), keyTarget); }, true},
      {"keys cleared", [] {}, "清除钥匙数据",
       [&] {
         EXPECT_EQ(redeem().curKeyCount(), 0);
         // Each of the three key rows raises one grade reset; the second came from the 100% row,
         // which does not check it.
         EXPECT_EQ(gradResets, 3);
       },
       true},
      {"daily gift again", [&] { redeem().set_hasGetDailyDiamond(true); }, "每日钻石重置",
       [&] { EXPECT_FALSE(redeem().hasGetDailyDiamond()); }, true},
      {"grades reset",
       [&] {
         // Both grades are moved off -1 first, so that the reset has something to undo.
         redeem().set_selectGrad_gold(2);
         redeem().set_selectGrad_diamond(1);
       },
       "重置兑换梯度",
       [&] {
         EXPECT_EQ(redeem().selectGrad_gold(), -1);
         EXPECT_EQ(redeem().selectGrad_diamond(), -1);
         EXPECT_TRUE(redeem().GetCashOutRecords().empty());
       },
       true},
      {"free videos", [] {}, "广告-Video", [&] { EXPECT_TRUE(GameSdk::AdSdkPresenter::Instance().Test_FREE_VIDEO); },
       false},
      {"free interstitials", [] {}, "广告-Full",
       [&] { EXPECT_TRUE(GameSdk::AdSdkPresenter::Instance().Test_FREE_FULL); }, false},
      {"diamonds +100000, written out", [] {}, "+钻石: 100000",
       [&] { EXPECT_EQ(XRedeemRewardUtil::diamondAtom(), std::int64_t{100000} * 10000); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows that close the panel leave the next case without one. The second of game time lets the
    // closing finish before it is opened again.
    if (!Dialogs().HasDialog<Panel>()) {
      game.Run(1.f);
      ASSERT_NE(OpenPanel(), nullptr);
    }
    c.before();
    Tap(c.tap);
    c.check();
    EXPECT_EQ(PanelOpen(), !c.closes);
  }
  // The lines read the state each frame.
  game.Frames(1);
  EXPECT_NE(Row("广告开关, 当前Video=False, 当前Full=False"), nullptr);
  // The expected line is built from the same sources as the panel's own, so it follows the current
  // balance and progress instead of fixed digits.
  EXPECT_NE(Row("钻石:" + XRedeemRewardUtil::diamondStr() +
                ", 万分比:" + Panel::ShortestText(XRedeemHelper::configAdapter().diamondProgress())),
            nullptr);
  redeem().listener.Remove(this);
}

// Each layout button switches the running install: stored, read back, every dialog closed;
// the game-choice row then opens that layout's choice with the games cleared.
TEST_F(PanelGame, TheLayoutRowSwitchesTheRunningInstall) {
  // A game has to be chosen before the choice row is tapped, otherwise the later check that the
  // games were cleared would pass without proving anything.
  redeem().SetFirstSelectGame(G::FF);
  for (int version : XRedeemPresenter::supportVersions) {
    SCOPED_TRACE(version);
    ASSERT_NE(OpenPanel(), nullptr);
    Tap("游戏币版本=" + std::to_string(version));
    EXPECT_EQ(redeem().xRedeemVersion(), version);
    // Checks the stored record besides the getter, since the layout has to survive in the data and
    // not just in the running presenter.
    EXPECT_EQ(redeem().data->version, version);
    EXPECT_FALSE(Dialogs().hasAnyDialog());
    game.Run(1.f);

    ASSERT_NE(OpenPanel(), nullptr);
    EXPECT_NE(Row("游戏币版本:V" + std::to_string(version)), nullptr);
    Tap("打开游戏选择");
    EXPECT_FALSE(redeem().HasSelectGame());
    // Layouts 3, 5 and 6 have a choice dialog of their own; the other supported versions share
    // RedeemSelectGameDialog.
    const bool choice = version == 3   ? Dialogs().HasDialog<Redeem::SelectGameDialogV3>()
                        : version == 5 ? Dialogs().HasDialog<Redeem::SelectGameDialogV5>()
                        : version == 6 ? Dialogs().HasDialog<Redeem::SelectGameDialogV6>()
                                       : Dialogs().HasDialog<Redeem::RedeemSelectGameDialog>();
    EXPECT_TRUE(choice);
    EXPECT_FALSE(PanelOpen());
    Dialogs().CloseAllDialog();
    game.Run(1.f);
    // The row has just cleared the games, so the choice is made again for the next layout in the
    // loop.
    redeem().SetFirstSelectGame(G::FF);
  }
}

TEST_F(PanelGame, TypedAmountsSetTheBalanceOnlyWhenTheyParse) {
  // Numbers read the same whatever the locale says: a comma locale is no reason to read
  // "12,5" or to refuse "12.5".
  struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The locale takes ownership of the facet, so the bare new needs no delete. The setting is
  // global to the process, which is why the previous locale is kept and put back at the end of the
  // test.
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  ASSERT_NE(OpenPanel(), nullptr);
  // Gold and diamonds start at different amounts, so typing diamonds into the wrong balance would
  // show in the gold check after the loop.
  testsupport::RedeemFixture::Balances(7, 3);
  struct Case {
    const char* text;
    bool submit;  // else the focus moves away
    std::int64_t diamondAtoms;
    bool emptied;
  };
  // Balances carry over from case to case: 1e3 sets 1000 * 10000 = 10000000, and the refused texts
  // after it must leave just that. Spaces around a number and a plus sign are accepted, and -3
  // becomes 0. 1e13 is refused although 1e17 units would fit 64 bits, so the limit lies below that
  // of the type. An empty text changes nothing.
  const Case cases[] = {
      {"12.5", true, 125000, true},    {" 2 ", false, 20000, true},      {"+0.05", true, 500, true},
      {"-3", true, 0, true},           {"1e3", false, 10000000, true},   {"12,5", true, 10000000, false},
      {"abc", false, 10000000, false}, {"inf", true, 10000000, false},   {"-infinity", true, 10000000, false},
      {"nan", true, 10000000, false},  {"1e300", true, 10000000, false}, {"1e13", false, 10000000, false},
      {"0x10", true, 10000000, false}, {"", true, 10000000, true},
  };
  ui::TextInput* diamonds = Input("输入钻石=");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Type(diamonds, c.text, c.submit);
    EXPECT_EQ(XRedeemRewardUtil::diamondAtom(), c.diamondAtoms);
    // An accepted amount empties the field, while a refused text stays as it was typed for the
    // tester to correct.
    EXPECT_EQ(diamonds->text(), c.emptied ? "" : c.text);
  }
  EXPECT_EQ(XRedeemRewardUtil::goldAtom(), 7 * 10000);
  // A submitted amount empties the field, so the focus loss after it changes nothing.
  Type(Input("输入金币="), "4", true);
  EXPECT_EQ(XRedeemRewardUtil::goldAtom(), 4 * 10000);
  std::locale::global(before);
}

// [SECTION] Numeric configuration

TEST_F(PanelGame, AConfigurationVersionWithoutItsAssetKeepsEverything) {
  testsupport::RedeemFixture::Balances(5, 5);
  game.Frames(2);  // the wallet is stored
  auto& prefs = Orvane::EngineAccess::Prefs();
  const std::string walletKey = Orvane::SDataManager::KeyPrefix() + Reward::RewardData::kStoreName;
  // Without a stored wallet the comparison at the end would prove nothing.
  ASSERT_TRUE(prefs.HasKey(walletKey));
  const std::string stored = prefs.GetString(walletKey);
  const int pinned = prefs.GetInt(SGameCoreAbManager::kPlayCoreDataVersion, 0);

  ASSERT_NE(OpenPanel(), nullptr);
  Tap("数值版本=101");
  // Entered by leaving the field rather than by submitting it. 999 is an integer and gets as far
  // as looking for its file, so it is reported the same way as the button for 101.
  Type(Input("输入数值版本="), "999", false);
  Type(Input("输入数值版本="), "9x", false);  // no integer: no toast
  const auto toasts = Toasts();
  EXPECT_EQ(toasts, (std::vector<std::string>{"本地数值文件错误：game_core_config_101",
                                              "本地数值文件错误：game_core_config_999"}));
  game.Frames(2);
  // Failure must leave no half-done switch: no quit, the same stored wallet, the same version
  // number, no stored configuration and the same balance in memory.
  EXPECT_FALSE(engine::Engine::Current().quitRequested());
  EXPECT_EQ(prefs.GetString(walletKey), stored);
  EXPECT_EQ(prefs.GetInt(SGameCoreAbManager::kPlayCoreDataVersion, 0), pinned);
  EXPECT_FALSE(prefs.HasKey(SGameCoreAbManager::kAbGameCoreData));
  EXPECT_EQ(XRedeemRewardUtil::goldAtom(), 5 * 10000);
}

TEST_F(PanelGame, AReadableConfigurationVersionClearsTheStoreAndQuits) {
  testsupport::RedeemFixture::Balances(5, 5);
  // Gives the wallet time to be stored, so that its absence later shows a real deletion.
  game.Frames(2);
  auto& prefs = Orvane::EngineAccess::Prefs();
  const std::string walletKey = Orvane::SDataManager::KeyPrefix() + Reward::RewardData::kStoreName;
  ASSERT_TRUE(prefs.HasKey(walletKey));
  testsupport::RedeemFixture::Balances(6, 6);  // dirty in this frame: must not be written back

  const std::string text = R"({"version":101,"subVersion":3})";
  // Called directly with its text, because the row for 101 looks for a file that the package does
  // not have, as the test above shows.
  EXPECT_TRUE(Panel::SwitchNumVersion(101, text));
  EXPECT_TRUE(engine::Engine::Current().quitRequested());
  // The changed wallet would be saved in this frame, so the check for the missing key has to come
  // after it.
  game.Frames(1);
  EXPECT_FALSE(prefs.HasKey(walletKey));
  EXPECT_EQ(prefs.GetInt(SGameCoreAbManager::kPlayCoreDataVersion, 0), 101);
  // The configuration is stored as Base64, and decoding gives back the text exactly as it was
  // passed in.
  EXPECT_EQ(Orvane::Base64Decode(prefs.GetString(SGameCoreAbManager::kAbGameCoreData)), text);
}

// [SECTION] Game lists and skin chips

TEST_F(PanelGame, TheGameListIsWrittenToTheTestAbValues) {
  ASSERT_NE(OpenPanel(), nullptr);
  // A preset row only fills the input field; the values are written when the confirm row is
  // tapped. That is why two toasts are expected, one for each tap.
  Tap("1,2,3,4,5");
  EXPECT_EQ(Input("输入游戏列表 1,2,3,4")->text(), "1,2,3,4,5");
  Tap("确定输入");
  const auto& json = GameAbData::testJson();
  // One confirmation writes the list under both keys, the general one and the one for layout 3,
  // and the SDK proxy's test values receive it too.
  EXPECT_EQ(json.value("choose_games", ""), "1,2,3,4,5");
  EXPECT_EQ(json.value("choose_games_v3", ""), "1,2,3,4,5");
  EXPECT_EQ(sdk::bridge::proxy::DefaultProxy::GetTestJson().value("choose_games", ""), "1,2,3,4,5");
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"选择后，确定输入", "当前输入=1,2,3,4,5 => 打开选择页面"}));
  game.Frames(1);
  EXPECT_NE(Row("当前输入:choose_games=1,2,3,4,5"), nullptr);
  EXPECT_NE(Row("当前输入:choose_games_v3=1,2,3,4,5"), nullptr);
}

TEST_F(PanelGame, SkinChipRowsCallTheSkinChipsOnceTheyAreThere) {
  // Before the skin chips fill the operations, the rows do nothing but close.
  ASSERT_NE(OpenPanel(), nullptr);
  Tap("碎片=99.9%");
  EXPECT_FALSE(PanelOpen());
  game.Run(1.f);

  std::vector<std::string> calls;
  SkinChipTestOps::OpenRewardDialogV5 = std::function<void()>([&] { calls.push_back("open"); });
  SkinChipTestOps::SetRewardChipProgressAll =
      std::function<void(double)>([&](double p) { calls.push_back("progress " + Panel::ShortestText(p)); });
  SkinChipTestOps::ClearData = std::function<void()>([&] { calls.push_back("clear"); });
  SkinChipTestOps::AllCoolingTime =
      std::function<void(int)>([&](int s) { calls.push_back("cool " + std::to_string(s)); });
  for (const char* row : {"V5打开皮肤奖励", "碎片=50%", "碎片=99.9%", "清除皮肤数据", "减少冷却240", "减少冷却10"}) {
    if (!Dialogs().HasDialog<Panel>()) {
      game.Run(1.f);
      ASSERT_NE(OpenPanel(), nullptr);
    }
    Tap(row);
  }
  // The progress values carry the same 0.000001 as the key rows. 99.9% starts as a float, so the
  // expected text is made with the same cast; writing 0.999001 would not match its digits.
  EXPECT_EQ(calls, (std::vector<std::string>{"open", "progress " + Panel::ShortestText(0.5 + 0.000001),
                                             "progress " + Panel::ShortestText(static_cast<double>(0.999f) + 0.000001),
                                             "clear", "cool 240", "cool 10"}));
}

}  // namespace
