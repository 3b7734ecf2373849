// The redeem module's entry: the guide decision, the guide steps, the screens of each layout,
// the redeem button under money mode, the account dialogs of layouts 3 and 6, the account
// boxes of layouts 3 and 5, and the layout-6 settings page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/AwardPresenter.h"
#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/SDialogManager.h"
#include "framework/SPlayer.h"
#include "framework/Util.h"
#include "game/BigTips.h"
#include "game/CoreDataPresenter.h"
#include "game/GameAbData.h"
#include "game/MainScene.h"
#include "game/SettingDialog.h"
#include "game/TopView.h"
#include "redeem/AccountInputDialogs.h"
#include "redeem/RedeemGuideDialog.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/RedeemScreens.h"
#include "redeem/SelectGameDialogs.h"
#include "redeem/SettingDialogV6.h"
#include "redeem/UserInfoEditBoxV6.h"
#include "redeem/UserInfoEditBoxes.h"
#include "redeem/XRedeemHelper.h"
#include "redeem/XRedeemPresenter.h"
#include "sdk/DefaultProxy.h"
#include "sdk/Mgr.h"
#include "sdk/SdkAb.h"
#include "support/RedeemFixture.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Package.h"
#include "ui/Text.h"

namespace {

using A = GuideAction;
using G = RedeemGameType;
using testsupport::RoadStage;
using testsupport::TrackLine;

// [SECTION] Pure rules

TEST(RedeemGuide, TheDecisionOfOneCheck) {
  // The states are filled by position, so a row that stops early leaves the trailing fields at
  // their defaults. Most rows give six values and so rely on the adapter allowing money mode and
  // on no layout-5 guide being open; a new field in the middle of GuideState would shift the
  // meaning of each row.
  struct Row {
    const char* what;
    GuideState s;
    // Fields left out here are compared at their defaults too: a bare {A::OpenGiftDialog} also
    // demands that no step and no touch block be set, while {A::OpenGuide, 1001, true} asks for
    // the block.
    GuideDecision want;
  };
  // layout, guideId, gift, game, dialogs open, money, adapter allows, layout-5 guide open
  const Row rows[] = {
      {"adapter forbids", {6, 0, false, false, false, true, false}, {A::Forbidden}},
      {"money off", {6, 0, false, false, false, false}, {A::Stop}},
      {"a dialog open", {6, 0, false, false, true, true}, {A::Stop}},
      {"6: new player chooses first", {6, 0, false, false, false, true}, {A::OpenSelectGame}},
      {"6: chosen, no gift: step 1001", {6, 0, false, true, false, true}, {A::OpenGuide, 1001}},
      {"6: a stored step without the gift still 1001", {6, 3004, false, true, false, true}, {A::OpenGuide, 1001}},
      {"6: gift received: all done", {6, 3004, true, true, false, true}, {A::Finished}},
      {"6: gift but no game: choose", {6, 3007, true, false, false, true}, {A::OpenSelectGame}},
      {"3: chosen, no gift: step 1001", {3, 0, false, true, false, true}, {A::OpenGuide, 1001}},
      {"1: chosen, no gift: the gift dialog", {1, 0, false, true, false, true}, {A::OpenGiftDialog}},
      {"2: chosen, no gift: the gift dialog", {2, 0, false, true, false, true}, {A::OpenGiftDialog}},
      {"4: as layout 1", {4, 0, false, true, false, true}, {A::OpenGiftDialog}},
      {"1: gift, step 0: 1001 behind a touch block", {1, 0, true, true, false, true}, {A::OpenGuide, 1001, true}},
      {"1: gift, step 1001", {1, 1001, true, true, false, true}, {A::OpenGuide, 1001}},
      {"1: gift, past 1001: done", {1, 2001, true, true, false, true}, {A::Finished}},
      {"1: no game", {1, 0, false, false, false, true}, {A::OpenSelectGame}},
      {"5: the scripted guide at its step", {5, 5003, false, false, false, true}, {A::OpenGuideV5, 5003}},
      {"5: from 0", {5, 0, false, false, false, true}, {A::OpenGuideV5, 0}},
      {"5: its dialog open", {5, 5003, false, false, false, true, true, true}, {A::Stop}},
      {"5: past 5009 it waits", {5, 5010, false, true, false, true}, {A::Stop}},
      {"5: 5013 is raised", {5, 5013, false, true, false, true}, {A::RaiseV5Counter}},
      {"5: 5013 with the game and gift is raised", {5, 5013, true, true, false, true}, {A::RaiseV5Counter}},
      {"5: past 5013 without the game: left alone", {5, 5014, false, false, false, true}, {A::Stop}},
      {"5: past 5013 without the gift: left alone", {5, 6000, false, true, false, true}, {A::Stop}},
      {"5: past 5013 with both: done", {5, 5014, true, true, false, true}, {A::Finished}},
  };
  // DecideGuide takes the whole situation as a value, so these rows need no stage. A failing row
  // prints its text and the loop goes on to the others.
  for (const Row& r : rows) {
    EXPECT_EQ(RedeemInitMgr::DecideGuide(r.s), r.want) << r.what;
  }
}

TEST(RedeemGuide, TheNextStepOfEachLayout) {
  // Steps are not consecutive and depend on the layout: 1001 leads to 3002 in layouts 3 and 6 but
  // to 2001 in 1, 2 and 5, and 2002 jumps to 2004.
  struct Row {
    int layout, step, next;
  };
  const Row rows[] = {
      {6, 1001, 3002}, {6, 3002, 3003}, {6, 3005, 3006}, {6, 3006, 3007}, {3, 1001, 3002},
      {3, 3003, 3004}, {1, 1001, 2001}, {1, 2001, 2002}, {1, 2002, 2004}, {1, 2004, 2005},
      {1, 2005, 2006}, {2, 1001, 2001}, {2, 2002, 2004}, {4, 2002, 2004}, {5, 1001, 2001},
  };
  for (const Row& r : rows) {
    // GetNextGuideId takes the step first and the layout second, the reverse of the row's order.
    // Both are ints, so swapping them would still compile.
    EXPECT_EQ(XRedeemGuideId::GetNextGuideId(r.step, r.layout), r.next) << r.layout << ": " << r.step;
  }
  // The layout-5 ids are looked up by index. With 14 entries, index 13 is the last one and holds
  // 5013, the step at which the decision table above changes from waiting to raising the counter.
  EXPECT_EQ(XRedeemGuideId::gidV5_id[13], 5013);
  EXPECT_EQ(std::size(XRedeemGuideId::gidV5_id), 14u);
}

TEST(RedeemGuide, TheScreensOfEachLayout) {
  struct Row {
    int layout;
    // The address of the opening function is compared and never called, so the table can name real
    // screens without a scene.
    void (*home)();
    int skin;
    const char* select;
  };
  // Layout 4 shares the screens of layout 1, and so do the out-of-range values 0 and 7, so an
  // unknown layout still gets a usable set instead of a null function.
  const Row rows[] = {
      {1, &RedeemScreens::OpenXRedeemDialog, 1, "RedeemSelectGameDialog"},
      {2, &RedeemScreens::OpenXRedeemDialogV2, 2, "RedeemSelectGameDialog"},
      {3, &RedeemScreens::OpenXRedeemDialogV3, 3, "SelectGameDialogV3"},
      {4, &RedeemScreens::OpenXRedeemDialog, 1, "RedeemSelectGameDialog"},
      {5, &RedeemScreens::OpenXRedeemDialogV5, 5, "SelectGameDialogV5"},
      {6, &RedeemScreens::OpenXRedeemDialogV6, 6, "SelectGameDialogV6"},
      {0, &RedeemScreens::OpenXRedeemDialog, 1, "RedeemSelectGameDialog"},
      {7, &RedeemScreens::OpenXRedeemDialog, 1, "RedeemSelectGameDialog"},
  };
  for (const Row& r : rows) {
    const RedeemLayoutScreens s = RedeemInitMgr::ScreensFor(r.layout);
    EXPECT_EQ(s.openHome, r.home) << r.layout;
    EXPECT_EQ(s.skinLayout, r.skin) << r.layout;
    // The dialog name is a C string, so its text has to be compared; a plain equality check would
    // compare two pointers.
    EXPECT_STREQ(s.selectGameDialog, r.select) << r.layout;
  }
  EXPECT_EQ(RedeemInitMgr::GetGameIconV6(G::FF), "ui://XCommon/banner_FF");
  EXPECT_EQ(RedeemInitMgr::GetChooseGameIconV6(G::FF), "ui://XRedeemV6/choose_img_FF");
  EXPECT_EQ(RedeemInitMgr::GetGameTopIcon(G::ML), "ui://XRedeemV1/game-ML");
  EXPECT_EQ(XRedeemHelper::GetGameCoinIconBig(G::CD), "ui://XCommon/coin_big_CD");
  // The layout-6 settings page needs both conditions at once: layout 6 and the flag being true.
  // Layout 6 with false and layout 3 with true each fall back.
  EXPECT_TRUE(SettingDialogV6::UsedFor(6, true));
  EXPECT_FALSE(SettingDialogV6::UsedFor(6, false));
  EXPECT_FALSE(SettingDialogV6::UsedFor(3, true));
}

// [SECTION] On the main road

// Money mode through the desktop bridge's A/B object, as the native side would report it.
nlohmann::ordered_json WithMoney(bool on) {
  // This is a copy of the current object, so keys not named below keep their values and the bridge
  // sees nothing until the result is handed back through SetTestJson.
  nlohmann::ordered_json ab = sdk::bridge::proxy::DefaultProxy::GetTestJson();
  // All four keys are zeroed first, so a switch left on by the previous object cannot keep money
  // mode alive when the caller asks for off. One raised switch is then enough for on.
  for (const char* key : {"lucky_gold_switch", "game_gold_switch", "value_state", "wz_state"}) ab[key] = 0;
  if (on) ab["game_gold_switch"] = 1;
  return ab;
}

// The new object must be in place before the listener is told, since the notice itself does not
// carry it. Use this once the main scene is open; Open sets the starting state instead.
void PushAb(nlohmann::ordered_json ab) {
  sdk::bridge::proxy::DefaultProxy::SetTestJson(std::move(ab));
  sdk::bridge::Mgr::Instance().PostAbListener("eid", false);
}

// Keeps the bridge's A/B object of the process as it was before the test.
struct AbRestore {
  nlohmann::ordered_json saved = sdk::bridge::proxy::DefaultProxy::GetTestJson();
  // The object goes back first and the allow state is derived from it afterwards. In the other
  // order the flag would still reflect the test's own values and leak into the next test.
  ~AbRestore() {
    sdk::bridge::proxy::DefaultProxy::SetTestJson(saved);
    sdk::SdkAb::UpdateAllowGameFun();
  }
};

// Each test gets a main road with a known money mode. The tests then drive the guide check, either
// by letting time run so that its timer fires or by calling it directly, and look at dialogs,
// stored player values and tracking lines.
struct RedeemEntry : ::testing::Test {
  static Orvane::SDialogManager& Dialogs() { return Orvane::SDialogManager::instance(); }
  static XRedeemPresenter& redeem() { return XRedeemPresenter::Instance(); }
  void Open(bool money) {
    // Money mode is settled before the main scene is opened, so the redeem button and the first
    // guide check start from the wanted state and not from a later update.
    sdk::bridge::proxy::DefaultProxy::SetTestJson(WithMoney(money));
    sdk::SdkAb::UpdateAllowGameFun();
    game.redeemGuide = true;
    // The sign-in dialog opening by itself after the guides is not what these tests look at.
    Award::AwardPresenter::links->openSignDialogDelay = [] {};
    game.OpenMain();
    game.Run(0.6f);  // the guide timer's first touch block
  }
  // A player past every guide: nothing opens by itself.
  void GuidesDone() {
    // A chosen game plus a received gift is the state that layout 6 decides as Finished. An open
    // dialog would give Stop instead, so the dialogs are closed before time runs on and the timer
    // makes its check.
    redeem().SetFirstSelectGame(G::FF);
    redeem().set_isReceiveGuideVal(true);
    Dialogs().CloseAllDialog();
    game.Run(0.6f);
  }
  template <class D>
  D* Wait() {
    // This waits for an open dialog to accept touches, not for one to appear: with none open it
    // returns null at once. The pointer is fetched anew after each frame because the dialog may
    // close meanwhile. After 90 frames the dialog is returned even if it is still not touchable.
    D* d = Dialogs().GetDialog<D>();
    for (int f = 0; f < 90 && d != nullptr && !d->touchable(); ++f) {
      game.Frames(1);
      d = Dialogs().GetDialog<D>();
    }
    return d;
  }
  void Tap(const ui::Object* obj) {
    // A fatal assertion leaves this helper but not the calling test, which carries on without the
    // tap.
    ASSERT_NE(obj, nullptr);
    // The tap goes through the input at the object's centre, so something lying on top can take
    // it. Tests that must reach a handler regardless use DispatchEvent.
    testsupport::TapCentre(game.input(), obj);
    game.Frames(1);
  }
  static ui::Object* Button() { return RedeemInitMgr::BtnRedeem->get(); }

  // Members are destroyed in reverse order, so declaring this first makes it run last: the stage
  // is torn down and test mode released before the A/B object is put back.
  AbRestore restore;
  testsupport::TestModeOn testMode;  // tracking lines are debug lines
  RoadStage game;
};

TEST_F(RedeemEntry, MoneyModeOffHidesTheButtonUntilAnAbUpdateTurnsItOn) {
  Open(false);
  ASSERT_NE(Button(), nullptr);
  EXPECT_EQ(Button(), MainScene::Instance->GetTopView()->btn_Redeem.get());
  EXPECT_FALSE(Button()->visible());
  EXPECT_FALSE(Button()->touchable());
  engine::LogCapture log;
  // The button is hidden and untouchable, so a tap could not reach it. Sending the event directly
  // proves that the handler itself checks money mode.
  Button()->DispatchEvent(ui::Events::Click);
  game.Run(1.f);
  EXPECT_FALSE(log.Contains("c_redeem_enter")) << "a click with money mode off does nothing";
  EXPECT_FALSE(Dialogs().hasAnyDialog()) << "the guide check stops while money mode is off";
  // Stop leaves the timer running, unlike Finished. That is what lets the guides start later when
  // money mode comes on.
  EXPECT_TRUE(Orvane::SPlayer::timer().HasTimer(RedeemInitMgr::kGuideTimer));

  PushAb(WithMoney(true));
  EXPECT_TRUE(Button()->visible());
  EXPECT_TRUE(Button()->touchable());
  // A new player of layout 6 is sent to the game choice at once, with nothing given.
  ASSERT_EQ(redeem().xRedeemVersion(), 6);
  // No frame has run since the update was posted, so the choice must have been opened within the
  // notification itself and not by the next timer check.
  auto* choice = Dialogs().GetDialog<Redeem::SelectGameDialogV6>();
  ASSERT_NE(choice, nullptr);
  EXPECT_FALSE(choice->choice().isReselect);

  log.Clear();
  // The choice lies over the main screen and has to be gone before the button can be tapped.
  choice->Close();
  game.Run(0.2f);
  Tap(Button());
  EXPECT_TRUE(log.Contains(TrackLine("c_redeem_enter", "")));
  EXPECT_TRUE(log.Contains(TrackLine("c_index", "eb_key1,4#")));
  EXPECT_TRUE(log.Contains(TrackLine("s_redeem", "eb_key1,6#")));
}

TEST_F(RedeemEntry, TheLayout5CounterStopsAtTheEnd) {
  Open(true);
  redeem().set_xRedeemVersion(5);
  redeem().SetFirstSelectGame(G::FF);
  redeem().set_guideId(5013);
  // Open began in layout 6 and may have left that layout's game choice on screen. An open dialog
  // makes the check stop, so without this line the counter would stay at 5013.
  Dialogs().CloseAllDialog();
  RedeemInitMgr::CheckXRedeemGuide();
  EXPECT_EQ(redeem().guideId(), 5014);
  EXPECT_FALSE(RedeemInitMgr::isFinishAllGuide()) << "the gift is still missing";
  // At 5014 with a game but no gift the decision is Stop. Six direct checks and three seconds of
  // timer checks must therefore leave the value alone; a counter raised each time would reach at
  // least 5020.
  for (int i = 0; i < 6; ++i) RedeemInitMgr::CheckXRedeemGuide();
  game.Run(3.f);
  EXPECT_EQ(redeem().guideId(), 5014) << "no further raise, and no save every half second";

  // The gift was the last missing condition: 5014 with both game and gift is decided as Finished,
  // and the next check removes the timer.
  redeem().set_isReceiveGuideVal(true);
  RedeemInitMgr::CheckXRedeemGuide();
  EXPECT_FALSE(Orvane::SPlayer::timer().HasTimer(RedeemInitMgr::kGuideTimer)) << "finished: the timer goes";
}

// The layout-6 walk: the choice opens the account dialog after the banner flight; its mask
// opens downward only; back keeps the choice; a valid name closes both and the guide check
// runs at once.
TEST_F(RedeemEntry, Layout6AccountDialogAfterTheFirstChoice) {
  Open(true);
  auto* choice = Wait<Redeem::SelectGameDialogV6>();
  ASSERT_NE(choice, nullptr);
  // The choice is remembered before confirming, because the banner, the stored name and the later
  // checks all have to refer to this same game.
  const G picked = choice->choice().curSelectGame;
  engine::LogCapture log;
  Tap(choice->contentPane()->GetChildByPath("node.btnConfirm"));
  game.Run(0.75f);
  auto* account = Dialogs().GetDialog<Redeem::AccountInputDialogV6>();
  ASSERT_NE(account, nullptr);
  EXPECT_TRUE(log.Contains(TrackLine("s_login_page", "")));
  // Shades are counted by name among the root's direct children, since the account dialog is shown
  // on top of a choice that stays open.
  int shades = 0;
  for (int i = 0; i < ui::Root::inst()->numChildren(); ++i)
    if (ui::Root::inst()->GetChildAt(i)->name() == Orvane::SDialog::kModalLayerName) ++shades;
  EXPECT_EQ(shades, 1) << "the choice keeps its own shade; the account dialog adds none";
  ui::Object* label = account->contentPane()->GetChildByPath("banner.iLabel");
  EXPECT_EQ(label->icon(), "ui://XCommon/banner_" + RedeemGameTypeName(picked));
  ui::Object* mask = account->contentPane()->GetChildByPath("banner.iLabel.mask");
  // The authored horizontal scale is taken before the mask moves and serves as the reference for
  // the checks after the flight and during the replay.
  const float sx = mask->scaleX();
  game.Run(1.5f);  // the flight ends, the mask opens
  ASSERT_TRUE(account->visible());
  EXPECT_FLOAT_EQ(mask->scaleX(), sx);
  EXPECT_FLOAT_EQ(mask->scaleY(), account->maskScaleY());
  // The opening is replayed from a known start. The vertical scale is 0 at once, strictly between
  // 0 and full after 0.25 s, and full after 0.75 s in total, so the animation has to last longer
  // than the first and no longer than the second.
  account->ShowMask();
  EXPECT_FLOAT_EQ(mask->scaleX(), sx) << "the horizontal scale stays as authored";
  EXPECT_FLOAT_EQ(mask->scaleY(), 0.f);
  game.Run(0.25f);
  EXPECT_GT(mask->scaleY(), 0.f);
  EXPECT_LT(mask->scaleY(), account->maskScaleY());
  EXPECT_FLOAT_EQ(mask->scaleX(), sx);
  game.Run(0.5f);
  EXPECT_FLOAT_EQ(mask->scaleY(), account->maskScaleY());

  // Back: the choice is open again, nothing stored, no guide.
  log.Clear();
  Tap(account->contentPane()->GetChild("btnBack"));
  game.Run(0.6f);
  EXPECT_TRUE(log.Contains(TrackLine("c_back_game_choose", "")));
  EXPECT_FALSE(Redeem::AccountInputDialogV6::isShowing());
  ASSERT_TRUE(Redeem::SelectGameDialogV6::isShowing());
  EXPECT_TRUE(choice->touchable());
  EXPECT_EQ(redeem().GetUserInfo(picked).userName, "");

  // Confirm again; a name too short is refused with toast 33 on the greyed button.
  Tap(choice->contentPane()->GetChildByPath("node.btnReconfirm")->visible()
          ? choice->contentPane()->GetChildByPath("node.btnReconfirm")
          : choice->contentPane()->GetChildByPath("node.btnConfirm"));
  // The first pass needed 0.75 s and 1.5 s, 2.25 s together, for the flight and the mask; 2.5 s
  // covers both, so the input can be used straight away.
  game.Run(2.5f);
  // Back closed the earlier account dialog, so the old pointer must not be used again.
  account = Dialogs().GetDialog<Redeem::AccountInputDialogV6>();
  ASSERT_NE(account, nullptr);
  ui::TextInput* input = account->core().input();
  ui::Object* submit = account->core().submitButton();
  input->InputText("ab");
  EXPECT_TRUE(submit->grayed());
  // The count is taken just before the tap, so the check sees exactly the one toast raised by the
  // refused submit.
  const size_t toasts = BigTips::countedTips().size();
  Tap(submit);
  EXPECT_EQ(BigTips::countedTips().size(), toasts + 1);
  EXPECT_TRUE(Redeem::AccountInputDialogV6::isShowing());

  // The text is inserted after the "ab" already there and the line break is dropped, which gives
  // "abcd". Two characters are refused and four are accepted.
  input->InputText("c\nd");
  EXPECT_FALSE(submit->grayed());
  log.Clear();
  Tap(submit);
  EXPECT_EQ(redeem().GetUserInfo(picked).userName, "abcd");
  EXPECT_TRUE(log.Contains(TrackLine("c_sumbit_game_id", "")));
  EXPECT_FALSE(Redeem::AccountInputDialogV6::isShowing());
  EXPECT_FALSE(Redeem::SelectGameDialogV6::isShowing()) << "the choice closes with it";
  // Tap runs a single frame, far less than the timer needs, so the guide must come from the check
  // made on closing.
  RedeemGuideDialog* guide = Dialogs().GetDialog<RedeemGuideDialog>();
  ASSERT_NE(guide, nullptr) << "the guide check ran at once and opened step 1001";
  EXPECT_EQ(guide->guideId(), XRedeemGuideId::gid1001);
}

TEST_F(RedeemEntry, Layout3AccountDialogLaterClosesBoth) {
  Open(true);
  redeem().set_xRedeemVersion(3);
  Dialogs().CloseAllDialog();
  game.Run(0.6f);  // the guide check sends a new player of layout 3 to its choice
  auto* choice = Wait<Redeem::SelectGameDialogV3>();
  ASSERT_NE(choice, nullptr);
  const G g = redeem().GetSelectableGames().front().gameType;
  // The handlers are called directly, so this test depends neither on the position of the game
  // buttons nor on the choice's animation.
  choice->OnClickGameBtn(g);
  choice->OnConfirm();
  // Wait returns null when nothing is open yet, so this also requires the layout-3 account dialog
  // to open straight from OnConfirm, without the delay that layout 6 has.
  auto* account = Wait<Redeem::AccountInputDialogV3>();
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->contentPane()->GetChildByPath("banner.iLabel")->icon(),
            "ui://XRedeemV3/banner_" + RedeemGameTypeName(g));
  engine::LogCapture log;
  Tap(account->contentPane()->GetChild("btnSubmitLater"));
  EXPECT_TRUE(log.Contains(TrackLine("c_sumbit_late", "")));
  EXPECT_FALSE(Redeem::AccountInputDialogV3::isShowing());
  EXPECT_FALSE(Redeem::SelectGameDialogV3::isShowing());
  // Submitting later stores no name, yet it closes both dialogs and lets the guide go on just as a
  // valid name does.
  EXPECT_EQ(redeem().GetUserInfo(g).userName, "");
  EXPECT_NE(Dialogs().GetDialog<RedeemGuideDialog>(), nullptr) << "the guide check ran at once";
}

// [SECTION] Account boxes of layouts 3 and 5

struct Boxes : RedeemEntry {
  void SetUp() override {
    // With money mode off the guide check stops, so no guide or game choice opens by itself over
    // the boxes under test.
    Open(false);
    redeem().SetFirstSelectGame(G::FF);
    ui::Package::AddPackage("ui/XCommon");
    // The classes must be registered before a box is created from its URL. Otherwise the package
    // would build a plain component and the cast in Make would give null.
    ui::Package::SetExtension<UserInfoEditBox>(UserInfoEditBox::kUrl);
    ui::Package::SetExtension<UserInfoEditBoxV5>(UserInfoEditBoxV5::kUrl);
    ui::Package::AddPackage("ui/XRedeemV3");
    ui::Package::AddPackage("ui/XRedeemV5");
  }
  template <class B>
  B* Make() {
    auto* box = dynamic_cast<B*>(ui::Package::CreateObjectFromURL(B::kUrl));
    EXPECT_NE(box, nullptr);
    ui::Root::inst()->AddChild(box);
    // Creating the object does not set it up; Init is called by hand once the box is in the tree.
    box->Init();
    return box;
  }
};

TEST_F(Boxes, Layout3BoxStoresShowsAndReselects) {
  auto* box = Make<UserInfoEditBox>();
  auto* input = dynamic_cast<ui::TextInput*>(box->GetChildByPath("inputBox.inputText"));
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->maxLength(), 64);
  EXPECT_EQ(*box->GetController("state")->selectedPage(), "empty");
  // Twenty characters lie within the input's limit of 64 but are too long to show: the whole name
  // is stored, while the label shows the first 16 followed by three dots.
  input->InputText(std::string(20, 'n'));
  box->GetChild("btnSubmit")->DispatchEvent(ui::Events::Click);
  EXPECT_EQ(redeem().GetUserInfo(G::FF).userName, std::string(20, 'n'));
  EXPECT_EQ(*box->GetController("state")->selectedPage(), "reset");
  EXPECT_EQ(box->GetChild("userName")->text(), std::string(16, 'n') + "...");

  // A re-choice shows the new game with its own (empty) name when the dialog closes.
  engine::LogCapture log;
  box->GetChild("btnReselectGame")->DispatchEvent(ui::Events::Click);
  EXPECT_TRUE(log.Contains(TrackLine("c_reselect_game", "")));
  auto* choice = Wait<Redeem::SelectGameDialogV3>();
  ASSERT_NE(choice, nullptr);
  EXPECT_TRUE(choice->choice().isReselect);
  // The loop keeps the last selectable game that is not FF. The player already has FF, so another
  // game is needed to see the box change.
  G other = G::Error;
  for (const GameShowEntry& e : redeem().GetSelectableGames())
    if (e.gameType != G::FF) other = e.gameType;
  choice->OnClickGameBtn(other);
  choice->OnConfirm();
  game.Run(0.5f);
  // The box takes over the new game when the choice closes. Names are kept per game, so the state
  // returns to "empty" although FF still has its 20 characters.
  EXPECT_EQ(box->mainGame(), other);
  EXPECT_EQ(*box->GetController("state")->selectedPage(), "empty");

  // Disposed while a re-choice is open: its close reaches nothing.
  Redeem::SelectGameDialogV3::OpenDialogWith(other);
  box->GetChild("btnReselectGame")->DispatchEvent(ui::Events::Click);
  // The order is the point of this part: the box goes first and the dialogs close afterwards.
  // Closing them first would find a live box and prove nothing about the dropped subscription.
  box->Dispose();
  game.Frames(1);
  Dialogs().CloseAllDialog();
  game.Run(0.5f);
  SUCCEED() << "no close reached the freed box (the sanitizer would stop here)";
}

TEST_F(Boxes, Layout5BoxDropsItsSubscriptionsWhenDisposed) {
  auto* box = Make<UserInfoEditBoxV5>();
  auto* input = dynamic_cast<ui::TextInput*>(box->GetChildByPath("inputBox.inputText"));
  auto* inputBox = dynamic_cast<ui::Component*>(box->GetChild("inputBox"));
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->promptText(), Orvane::LanguageMgr::GetLanguageText(UserInfoEditBoxV5::kPromptKey));
  // The page names are "False" and "True" as text. Focus switches the frame on, and submitting
  // switches it off again without a separate FocusOut.
  EXPECT_EQ(*inputBox->GetController("select")->selectedPage(), "False");
  input->DispatchEvent(ui::Events::FocusIn);
  EXPECT_EQ(*inputBox->GetController("select")->selectedPage(), "True");
  input->InputText("abc");
  box->GetChildByPath("inputBox.btnSubmit")->DispatchEvent(ui::Events::Click);
  EXPECT_EQ(*inputBox->GetController("select")->selectedPage(), "False");
  EXPECT_EQ(redeem().GetUserInfo(G::FF).userName, "abc");
  // The text is cleared without submitting, so the stored "abc" is untouched and can be put back
  // when the focus leaves.
  input->SetText("");
  input->DispatchEvent(ui::Events::FocusOut);
  EXPECT_EQ(input->text(), "abc") << "leaving an empty input brings the stored name back";

  box->Dispose();
  game.Frames(1);
  // The prompt follows the language, so the box listens for this event while it lives. Sending it
  // by hand after Dispose would call into freed memory if the subscription were still there.
  Orvane::LanguageMgr::Instance().listener.EmitEvent(Orvane::LanguageMgr::EventType::OnLanguageChange);
  game.Frames(1);
  SUCCEED() << "no language change reached the freed box";
}

// [SECTION] Settings page of layout 6

TEST_F(RedeemEntry, TheTopBarOpensTheLayout6SettingsWithTheAccountBox) {
  Open(true);
  // The guides must be over first, or the game choice would cover the top bar and take the tap.
  GuidesDone();
  // The name is stored before the page opens, because the account box is expected to show it as
  // soon as it is built.
  redeem().SetUserName(G::FF, "player1");
  TopView* bar = MainScene::Instance->GetTopView();
  Tap(bar->btn_Setting.get());
  auto* page = Wait<SettingDialogV6>();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(Dialogs().HasDialog<SettingDialog>());
  auto* box = dynamic_cast<UserInfoEditBoxV6*>(page->contentPane()->GetChild("userBox"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->mainGame(), G::FF);
  EXPECT_EQ(box->GetChildByPath("userName.userName")->text(), "player1");
  ui::Object* test = page->contentPane()->GetChild("btnTest");
  ASSERT_NE(test, nullptr);
  // The test button needs test mode on and HideTestBtn off. Comparing against both flags keeps
  // this check right whatever value the static one has here.
  EXPECT_EQ(test->visible(), Orvane::Util::IsTestMode && !SettingDialog::HideTestBtn);

  engine::LogCapture log;
  Tap(page->contentPane()->GetChild("RestartBtn"));
  EXPECT_TRUE(log.Contains(TrackLine("c_reselect_game", "")));
  auto* choice = Dialogs().GetDialog<Redeem::SelectGameDialogV6>();
  ASSERT_NE(choice, nullptr);
  // Coming from the settings page the dialog is a re-choice and starts on the player's present
  // game, unlike the first choice of a new player, where isReselect is false.
  EXPECT_TRUE(choice->choice().isReselect);
  EXPECT_EQ(choice->choice().curSelectGame, G::FF);
  Dialogs().CloseAllDialog();
  game.Run(1.f);

  // Money mode off: the general page.
  PushAb(WithMoney(false));
  Dialogs().CloseAllDialog();
  Tap(bar->btn_Setting.get());
  // The page is picked at the moment of the click: the same button now opens the general page,
  // because the layout-6 one also requires money mode.
  EXPECT_TRUE(Dialogs().HasDialog<SettingDialog>());
  EXPECT_FALSE(Dialogs().HasDialog<SettingDialogV6>());
}

TEST_F(RedeemEntry, TheTestButtonHidesOutsideTestMode) {
  Open(true);
  GuidesDone();
  // Test mode is on through the fixture, so in this loop HideTestBtn alone decides: false shows
  // the button and true hides it. The page is closed between the passes so that each value meets a
  // new opening.
  for (bool hide : {false, true}) {
    SettingDialog::HideTestBtn = hide;
    auto* page = SettingDialogV6::OpenDialog();
    EXPECT_EQ(page->contentPane()->GetChild("btnTest")->visible(), !hide);
    Dialogs().CloseAllDialog();
    game.Run(1.f);
  }
  // The static flag is cleared before test mode goes off, so the last check can fail or pass on
  // test mode alone. It also keeps the hidden state from reaching later tests.
  SettingDialog::HideTestBtn = false;
  Orvane::Util::IsTestMode = false;
  auto* page = SettingDialogV6::OpenDialog();
  EXPECT_FALSE(page->contentPane()->GetChild("btnTest")->visible());
}

}  // namespace
