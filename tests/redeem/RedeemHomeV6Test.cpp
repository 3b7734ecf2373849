// The layout-6 redeem home (rows, balances, daily gift), the redeem guide of layout 6 and the
// double-payout guide, played on the shipped packages through taps where a player would tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/SDialogManager.h"
#include "framework/SPlayer.h"
#include "game/BigTips.h"
#include "game/MainScene.h"
#include "redeem/DoubleGuideDialog.h"
#include "redeem/RedeemDialogSeams.h"
#include "redeem/RedeemGuideDialog.h"
#include "redeem/RedeemGuideSeams.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/RedeemScreens.h"
#include "redeem/XRedeemDialogV6.h"
#include "redeem/XRedeemGuideId.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemRewardUtil.h"
#include "redeem/XRedeemSubmitDialogs.h"
#include "support/RedeemFixture.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Stage.h"
#include "ui/Widgets.h"

namespace {

using G = RedeemGameType;
using K = GameOutType;
using testsupport::RoadStage;
using testsupport::TrackLine;

std::string Page(const ui::Object* obj, const char* controller) {
  const auto* com = dynamic_cast<const ui::Component*>(obj);
  const ui::Controller* c = com != nullptr ? com->GetController(controller) : nullptr;
  const std::string* page = c != nullptr ? c->selectedPage() : nullptr;
  return page != nullptr ? *page : std::string("<none>");
}

// Walks the display tree depth first and appends each toast's title, parents before children. The
// vector isn't cleared here, so the caller passes an empty one.
void CollectToasts(ui::Object* obj, std::vector<std::string>& out) {
  if (auto* tip = dynamic_cast<BigTips*>(obj)) out.push_back(tip->title());
  if (auto* com = dynamic_cast<ui::Component*>(obj))
    for (int i = 0; i < com->numChildren(); ++i) CollectToasts(com->GetChildAt(i), out);
}

// Common ground for the layout-6 tests: a started game on layout 6 with FF as main game and the
// guide already finished. Tests that need another state change the presenter after SetUp and
// before they open a dialog.
struct RedeemHomeV6 : ::testing::Test {
  void SetUp() override {
    testsupport::RedeemFixture::SetAb(nlohmann::ordered_json{{"show_add_redeem", 1}, {"dual_currency", 1}});
    game.OpenMain();
    game.Run(3.f);
    // Replaces the presenter's network check so that results don't depend on the machine's
    // connection.
    XRedeemPresenter::IsNetworkOk = std::function<bool()>([] { return true; });
    // The layout is set directly on the presenter here, so the tests don't rely on how it would be
    // chosen from configuration. The guide tests switch to another layout with the same setter.
    redeem().set_xRedeemVersion(6);
    // Later expectations depend on this choice: the coin icon ending in FF, the scaled rewards and
    // the game type handed to the input dialog.
    redeem().SetFirstSelectGame(G::FF);
    // A player past the guide unless a test says otherwise.
    redeem().set_isReceiveGuideVal(true);
    // For 3007 the home's GuideStepFor gives 0, so opening the home starts no guide that would lie
    // over the controls being tapped.
    redeem().set_guideId(3007);
  }
  static XRedeemPresenter& redeem() { return XRedeemPresenter::Instance(); }
  static Orvane::SDialogManager& Dialogs() { return Orvane::SDialogManager::instance(); }
  // Runs frames until the dialog takes touches, 90 at most. The pointer is fetched again after
  // each frame because the dialog may close meanwhile. A dialog that isn't open gives null at
  // once, and one still untouchable after the limit is returned as it is.
  template <class D>
  D* Wait() {
    D* d = Dialogs().GetDialog<D>();
    for (int f = 0; f < 90 && d != nullptr && !d->touchable(); ++f) {
      game.Frames(1);
      d = Dialogs().GetDialog<D>();
    }
    return d;
  }
  XRedeemDialogV6* OpenHome() {
    RedeemScreens::OpenXRedeemDialogV6();
    return Wait<XRedeemDialogV6>();
  }
  // Sends a real touch at the object's centre, so whatever lies on top there gets it, and then
  // runs one frame. Tests that look for slower effects run the game further themselves.
  void Tap(const ui::Object* obj) {
    testsupport::TapCentre(game.input(), obj);
    game.Frames(1);
  }
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    CollectToasts(game.stage->root(), out);
    return out;
  }
  // A stand-in for the top bar's redeem button: a tap opens the layout-6 home, as the
  // entry wiring's button does.
  ui::Button* RedeemButtonAt(float x, float y) {
    auto* btn = ui::Create<ui::Button>();
    btn->SetSize(120, 120);
    // x and y name the button's centre: with a size of 120, a call with 540, 300 puts the corner
    // at 480, 240.
    btn->SetXY(x - 60, y - 60);
    btn->SetSortingOrder(200);
    btn->onClick().Add(ui::EventListener::Callback([] { RedeemScreens::OpenXRedeemDialogV6(); }));
    game.stage->root()->AddChild(btn);
    // The guides find the button through this shared reference, so it must be set before a guide
    // opens. Tests that call this more than once dispose of the button at the end of each pass.
    RedeemInitMgr::BtnRedeem = ui::Ref<ui::Object>(btn);
    return btn;
  }
  // Balances in the smallest unit, 10000 to one whole coin or diamond. That is why the payout
  // checks multiply the reward by 10000.
  static std::int64_t GoldAtom() { return XRedeemRewardUtil::goldAtom(); }
  static std::int64_t DiamondAtom() { return XRedeemRewardUtil::diamondAtom(); }

  // Declared before the stage on purpose: members are built in this order and destroyed in
  // reverse, so test mode is on for the stage's whole life.
  testsupport::TestModeOn testMode;  // tracking lines are debug lines
  RoadStage game;
};

// [SECTION] Daily gift box

TEST_F(RedeemHomeV6, TheDailyBoxFollowsTheClaimAndTheNewDay) {
  XRedeemDialogV6* home = OpenHome();
  ASSERT_NE(home, nullptr);
  // Checks every visible sign of the box together: page, bar, count text, button and red point. An
  // unclaimed gift shows 0/1 with a live button, a claimed one 1/1 with a grey button that takes
  // no touch. It reads the same open home each time, so a missed refresh shows up.
  auto expectBox = [&](bool open) {
    SCOPED_TRACE(open ? "unclaimed" : "claimed");
    EXPECT_EQ(Page(home->dailyBox(), "allowOpen"), open ? "yes" : "no");
    auto* barNode = home->dailyBox()->GetChildByPath("barNode");
    auto* bar = dynamic_cast<ui::ProgressBar*>(dynamic_cast<ui::Component*>(barNode)->GetChild("progressBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), open ? 0 : 1);
    EXPECT_EQ(dynamic_cast<ui::Component*>(barNode)->GetChild("title")->text(), open ? "0/1" : "1/1");
    EXPECT_EQ(home->btnDailyOpen()->touchable(), open);
    EXPECT_EQ(home->btnDailyOpen()->grayed(), !open);
    EXPECT_EQ(Page(home->btnDailyOpen(), "showPoint"), open ? "True" : "False");
  };
  expectBox(true);

  engine::LogCapture log;
  Tap(home->btnDailyOpen());
  EXPECT_TRUE(log.Contains(TrackLine("c_daily_reward", "")));
  auto* popup = Wait<DailyRewardDialogV6>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(log.Contains(TrackLine("s_daily_reward", "")));
  // Opened by the player with the guide finished, the popup must not be in its guide mode; the
  // guide walk below expects the opposite.
  EXPECT_FALSE(popup->isGuide());
  const XRedeemPresenter::DailyDiamondReward gift = popup->reward();
  ASSERT_EQ(gift.type, K::Diamond);
  // Both the balance and the shown text are noted before the claim, because the two part ways for
  // a while: the wallet is paid at once and the text follows later.
  const std::int64_t before = DiamondAtom();
  const std::string shownBefore = home->diamondText()->text();
  Tap(popup->btnClaim());
  Tap(popup->btnClaim());  // a second tap within 1 s is not taken
  // The difference must be exactly one gift although two taps were sent; a second payout would
  // double it.
  EXPECT_EQ(DiamondAtom() - before, static_cast<std::int64_t>(gift.reward * 10000));
  EXPECT_TRUE(redeem().hasGetDailyDiamond());
  EXPECT_TRUE(XRedeemDialogV6::stopUpdateReward());
  EXPECT_EQ(home->diamondText()->text(), shownBefore);  // held for the count-up
  // Long enough for the count-up to finish and the popup to leave. After that the flag is released
  // and the text must agree with the wallet again.
  game.Run(2.5f);
  EXPECT_FALSE(XRedeemDialogV6::stopUpdateReward());
  EXPECT_EQ(home->diamondText()->text(), XRedeemRewardUtil::diamondStr());
  EXPECT_EQ(Dialogs().GetDialog<DailyRewardDialogV6>(), nullptr);
  expectBox(false);

  redeem().OnNewDay();  // the box opens again without reopening the home
  expectBox(true);
}

// A claim once today's gift was taken pays nothing (a second popup opened by other means).
TEST_F(RedeemHomeV6, AClaimAfterTodaysGiftPaysNothing) {
  redeem().set_hasGetDailyDiamond(true);
  // Opened directly, since the home's own button takes no touch once the gift is claimed.
  auto* popup = DailyRewardDialogV6::OpenDialog();
  ASSERT_NE(popup, nullptr);
  game.Run(1.f);
  // Both wallets are noted so that a payout in either currency would be noticed.
  const std::int64_t diamonds = DiamondAtom(), gold = GoldAtom();
  engine::LogCapture log;
  Tap(popup->btnClaim());
  game.Run(2.5f);
  EXPECT_EQ(DiamondAtom(), diamonds);
  EXPECT_EQ(GoldAtom(), gold);
  EXPECT_TRUE(log.Contains("nothing is paid"));
  EXPECT_EQ(Dialogs().GetDialog<DailyRewardDialogV6>(), nullptr);
}

// [SECTION] Rows

TEST_F(RedeemHomeV6, RowsFollowTheBalancesAndTheirTapsTakeThePresentersRoad) {
  XRedeemDialogV6* home = OpenHome();
  ASSERT_NE(home, nullptr);
  // Four rows with dual currency on; the fixture's A/B values switch it on. Rows 0 and 3, the
  // Double and the Gold item, are the ones the cases below tap.
  ASSERT_EQ(home->list()->numChildren(), 4);
  const int ids[] = {601, 301, 101, 201};  // by index: the Double item first
  for (int i = 0; i < 4; ++i) EXPECT_EQ(home->Row(i)->RedeemEntry().redeemId, ids[i]);
  XRedeemItemV6* dbl = home->Row(0);
  XRedeemItemV6* gold = home->Row(3);
  EXPECT_EQ(Page(dbl, "type"), "Double");
  EXPECT_EQ(Page(gold, "type"), "Gold");
  EXPECT_EQ(Page(gold->GetChild("barNode"), "type"), "gold");
  EXPECT_EQ(gold->GetChild("iconBig")->icon(), "ui://XRedeemV6/coin_big_FF");
  EXPECT_EQ(gold->GetChild("rewardText")->text(),
            std::string("+").append(std::to_string(gold->RedeemEntry().GetRewardValWithGameID(G::FF))));

  // One tap on a row's apply button under given balances. The track text holds the event name and
  // its parameters, parted by a bar character.
  struct Case {
    const char* what;
    int row;
    std::int64_t gold, diamonds;
    bool grayed;
    const char* opens;  // "input", "double" or nullptr
    const char* toast;  // nullptr: none
    const char* track;  // a tracking line expected, or nullptr
  };
  // The cases run in this order on one open home, and state carries over. The last two have the
  // same balances, but d_redeem is expected for the first of them alone, so swapping them or
  // running one by itself changes the result. The gold pair sits on either side of the limit:
  // 3000000 is enough, 2999999 is one short.
  const Case cases[] = {
      {"gold enough", 3, 3000000, 0, false, "input", nullptr, "c_redeem|eb_key1,1#eb_key2,0#"},
      {"gold short: grey, still answers", 3, 2999999, 0, true, nullptr, "Not enough", "c_redeem|eb_key1,1#eb_key2,1#"},
      {"double: diamonds only", 0, 200000, 8000, true, "double", nullptr, nullptr},
      {"double: both, first time", 0, 1000000, 8000, false, "input", nullptr, "d_redeem|eb_key1,2#"},
      {"double: both, later", 0, 1000000, 8000, false, "input", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::RedeemFixture::Balances(c.gold, c.diamonds);  // the rows refresh on the wallet event
    game.Frames(1);
    XRedeemItemV6* row = home->Row(c.row);
    EXPECT_EQ(row->btnApply()->grayed(), c.grayed);
    EXPECT_TRUE(row->btnApply()->touchable());
    // A new capture for each case, so that an event logged by an earlier tap can't satisfy or
    // break this case's checks.
    engine::LogCapture log;
    Tap(row->btnApply());
    game.Frames(2);
    auto* input = Dialogs().GetDialog<Redeem::XRedeemInputDialog>();
    auto* dialog = Dialogs().GetDialog<DoubleRedeemDialog>();
    // Both dialogs are checked in each case, so opening the wrong one fails as well as opening
    // none.
    EXPECT_EQ(input != nullptr, c.opens != nullptr && std::string(c.opens) == "input");
    EXPECT_EQ(dialog != nullptr, c.opens != nullptr && std::string(c.opens) == "double");
    if (input != nullptr) {
      EXPECT_EQ(input->redeemId(), row->RedeemEntry().redeemId);
      EXPECT_EQ(input->gameType(), G::FF);
      input->Close();
    }
    if (dialog != nullptr) {
      // 200000 of 1000000 gold: the bar at 20 with the gold's display texts.
      EXPECT_NEAR(dynamic_cast<ui::ProgressBar*>(dialog->contentPane()->GetChildByPath("barNode.progressBar"))->value(),
                  20, 1e-6);
      EXPECT_EQ(dialog->entry().curStr2, row->RedeemEntry().curStr2);
      EXPECT_TRUE(log.Contains(TrackLine("redemption_popup", "")));
      dialog->Close();
    }
    const std::vector<std::string> toasts = Toasts();
    if (c.toast != nullptr) {
      EXPECT_NE(std::find(toasts.begin(), toasts.end(), c.toast), toasts.end());
    }
    if (c.track != nullptr) {
      const std::string t = c.track;
      // Splits at the bar: "c_redeem|eb_key1,1#eb_key2,0#" becomes the event c_redeem with the
      // parameters "eb_key1,1#eb_key2,0#".
      EXPECT_TRUE(log.Contains(TrackLine(t.substr(0, t.find('|')), t.substr(t.find('|') + 1)))) << t;
    } else {
      // Matches the event name without parameters, so a redeem event with other values would also
      // be caught.
      EXPECT_FALSE(log.Contains("eventName:c_redeem"));
      EXPECT_FALSE(log.Contains("eventName:d_redeem"));
    }
    // Gives a closed dialog time to leave; otherwise the next case could still find it and take it
    // for its own.
    game.Run(1.f);
  }
}

TEST_F(RedeemHomeV6, DualCurrencyOffLeavesOutTheDoubleItemAndRowsEndWithTheirHome) {
  // Set before the home opens, because the rows are built at that point.
  testsupport::RedeemFixture::SetAb(nlohmann::ordered_json{{"show_add_redeem", 1}, {"dual_currency", 0}});
  XRedeemDialogV6* home = OpenHome();
  ASSERT_NE(home, nullptr);
  for (int i = 0; i < home->list()->numChildren(); ++i) EXPECT_NE(home->Row(i)->RedeemEntry().redeemId, 601);
  // This reference doesn't keep the row alive; it tells whether the row still exists, which a bare
  // pointer couldn't do once the home has gone.
  ui::Ref<ui::Object> row(home->Row(0));
  home->Close();
  game.Run(1.f);
  EXPECT_FALSE(row.alive());
  // A row still listening to the wallet after its home closed would be called here on a destroyed
  // object.
  testsupport::RedeemFixture::Balances(5, 5);  // an event after the rows are gone reaches none
  game.Frames(1);
}

// A new main game rebuilds the list with that game's coins and scaled rewards; the banner
// keeps the game the home opened with.
TEST_F(RedeemHomeV6, ANewMainGameRebuildsTheRowsButNotTheBanner) {
  XRedeemDialogV6* home = OpenHome();
  ASSERT_NE(home, nullptr);
  // Copied as text before the switch, so the later comparison doesn't depend on the banner object
  // staying unchanged.
  const std::string banner = home->contentPane()->GetChildByPath("banner.iLabel")->icon();
  ui::Ref<ui::Object> oldRow(home->Row(0));
  ASSERT_EQ(redeem().SetFirstSelectGame(G::RB), ResultCode::Ok);
  game.Frames(1);
  EXPECT_EQ(home->mainGame(), G::RB);
  // The old row must be destroyed, not just refilled, so row pointers taken before a change of
  // main game are no longer valid.
  EXPECT_FALSE(oldRow.alive());
  XRedeemItemV6* row = home->Row(3);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetChild("ico")->icon(), "ui://XRedeemV6/coin-RB");
  EXPECT_EQ(row->GetChild("rewardText")->text(),
            std::string("+").append(std::to_string(row->RedeemEntry().GetRewardValWithGameID(G::RB))));
  EXPECT_EQ(home->contentPane()->GetChildByPath("banner.iLabel")->icon(), banner);
}

// [SECTION] Guide

TEST(RedeemGuideSteps, OrderAndTheHomesStartingStep) {
  // The step that follows depends on the layout: from 1001, layouts 3 and 6 go to 3002 and layout
  // 2 to 2001. It isn't simply the next number either, since 2002 leads to 2004 in layout 1.
  struct Next {
    int step, layout, next;
  };
  for (const Next& n : std::vector<Next>{{1001, 6, 3002},
                                         {1001, 3, 3002},
                                         {3002, 6, 3003},
                                         {3005, 6, 3006},
                                         {1001, 2, 2001},
                                         {2002, 1, 2004},
                                         {2001, 2, 2002},
                                         {2004, 1, 2005}})
    EXPECT_EQ(XRedeemGuideId::GetNextGuideId(n.step, n.layout), n.next) << n.step << " in " << n.layout;
  // Maps the stored step to the one the home starts with, 0 meaning no guide. A stored 3003 goes
  // back to 3002 because its target, the claim button, sits in the daily popup, which has to be
  // opened again first. 3005 and later steps aren't resumed.
  struct Start {
    int stored, step;
  };
  for (const Start& s : std::vector<Start>{{0, 3002},
                                           {1001, 3002},
                                           {3003, 3002},
                                           {3001, 3001},
                                           {3002, 3002},
                                           {3004, 3004},
                                           {3005, 0},
                                           {3007, 0},
                                           {-1, 0},
                                           {1, 0},
                                           {2001, 0},
                                           {3000, 0}})
    EXPECT_EQ(XRedeemDialogV6::GuideStepFor(s.stored), s.step) << s.stored;
  // The wait before a step appears depends on both step and layout: 3003 takes 1.3 s in layout 6
  // but 0.75 s in layout 3.
  EXPECT_FLOAT_EQ(RedeemGuideDialog::OpenDelay(3003, 6), 1.3f);
  EXPECT_FLOAT_EQ(RedeemGuideDialog::OpenDelay(3003, 3), 0.75f);
  EXPECT_FLOAT_EQ(RedeemGuideDialog::OpenDelay(1001, 6), 0.f);
}

// The whole layout-6 walk from the home's first opening: every step is a player's tap on the
// highlighted control, which does its own work as well.
TEST_F(RedeemHomeV6, Layout6GuideWalksFromTheDailyGiftToTheEnd) {
  // Undoes the fixture's finished guide. This has to happen before the home opens, since the home
  // reads the stored step then; 0 makes it start with 3002.
  redeem().set_isReceiveGuideVal(false);
  redeem().set_guideId(0);
  engine::LogCapture log;
  XRedeemDialogV6* home = OpenHome();
  ASSERT_NE(home, nullptr);
  auto* guide = Dialogs().GetDialog<RedeemGuideDialog>();
  ASSERT_NE(guide, nullptr);
  // The dialog is already open but reports 0 until its step has begun, so the step can be checked
  // only after some time has run.
  EXPECT_EQ(guide->guideId(), 0);
  game.Run(1.f);
  ASSERT_EQ(guide->guideId(), 3002);
  EXPECT_EQ(guide->target(), home->btnDailyOpen());
  EXPECT_TRUE(log.Contains(TrackLine("yxb_show_guide", "eb_key1,3002#")));
  EXPECT_TRUE(log.Contains(TrackLine("exchange_guide_v6_3", "")));
  EXPECT_TRUE(home->contentPane()->GetChild("guide")->visible());

  Tap(home->btnDailyOpen());  // through the guide: the popup opens, the guide closes
  EXPECT_TRUE(log.Contains(TrackLine("exchange_guide_v6_4", "")));
  EXPECT_EQ(redeem().guideId(), 0);  // 3002 stores nothing
  auto* popup = Dialogs().GetDialog<DailyRewardDialogV6>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isGuide());
  // 1 s is still short of the 1.3 s wait, and the further 0.5 s below passes it. Together the two
  // checks show that step 3003 isn't early and does arrive.
  game.Run(1.f);
  // Fetched again because the guide closed with the last tap and a new one opened for the popup.
  // From here on the same dialog moves through the remaining steps.
  guide = Dialogs().GetDialog<RedeemGuideDialog>();
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->guideId(), 0);  // 3003 waits 1.3 s in layout 6
  game.Run(0.5f);
  ASSERT_EQ(guide->guideId(), 3003);
  EXPECT_EQ(guide->target(), popup->btnClaim());

  const std::int64_t diamonds = DiamondAtom();
  // One tap does two jobs: the popup pays the gift, and the guide stores 3004 and moves on to it.
  Tap(popup->btnClaim());
  EXPECT_GT(DiamondAtom(), diamonds);
  EXPECT_TRUE(redeem().isReceiveGuideVal());
  EXPECT_EQ(redeem().guideId(), 3004);
  EXPECT_TRUE(log.Contains(TrackLine("exchange_guide_v6_6", "")));
  EXPECT_EQ(guide->guideId(), 3004);
  game.Run(0.6f);

  Tap(home->contentPane()->GetChild("guide"));
  EXPECT_EQ(redeem().guideId(), 3005);
  ASSERT_EQ(guide->guideId(), 3005);
  EXPECT_EQ(guide->target(), home->btnBack());
  game.Run(0.6f);

  // The guide must outlive the home here, because step 3006 is shown after the home has closed.
  Tap(home->btnBack());  // stores the next step and closes the home
  EXPECT_TRUE(log.Contains(TrackLine("exchange_guide_v6_9", "")));
  EXPECT_EQ(redeem().guideId(), 3006);
  EXPECT_EQ(guide->guideId(), 3006);
  game.Run(1.f);
  EXPECT_EQ(Dialogs().GetDialog<XRedeemDialogV6>(), nullptr);

  // This step is finished by a tap in the middle of the guide's own pane, not on a highlighted
  // control.
  testsupport::TapCentre(game.input(), guide->contentPane());
  game.Frames(1);
  EXPECT_EQ(redeem().guideId(), 3007);
  game.Run(1.f);
  EXPECT_EQ(Dialogs().GetDialog<RedeemGuideDialog>(), nullptr);
  EXPECT_EQ(XRedeemDialogV6::GuideStepFor(redeem().guideId()), 0);  // the next opening shows none
}

// Step 1001 on the top bar's button: layout 6 stores nothing (the home asks for 3002), the
// other layouts store 2001 and send the entry event.
TEST_F(RedeemHomeV6, TheRedeemButtonStep) {
  // What a tap on the button leaves behind in one layout: the step stored, the event that must be
  // logged, and the other layout's event that must not.
  struct Case {
    int layout;
    int stored;
    const char* sent;
    const char* notSent;
  };
  for (const Case& c : {Case{6, 0, "exchange_guide_v6_2", "c_redeem_enter_new_v1"},
                        Case{2, 2001, "c_redeem_enter_new_v1", "exchange_guide_v6_2"}}) {
    SCOPED_TRACE(c.layout);
    redeem().set_xRedeemVersion(c.layout);
    redeem().set_guideId(0);
    ui::Button* btn = RedeemButtonAt(1000, 200);  // near the right edge: the finger is mirrored
    // Drops the helper's action, which would open the home, and puts a counter in its place, so
    // the test sees just what the guide itself stores and sends.
    btn->onClick().Clear();
    int opened = 0;
    btn->onClick().Add(ui::EventListener::Callback([&] { ++opened; }));
    engine::LogCapture log;
    RedeemScreens::OpenRedeemGuideDialog(0);
    auto* guide = Dialogs().GetDialog<RedeemGuideDialog>();
    ASSERT_NE(guide, nullptr);
    game.Run(0.5f);
    ASSERT_EQ(guide->guideId(), 1001);
    EXPECT_EQ(guide->target(), btn);
    // A negative horizontal scale is how the mirroring shows on the finger.
    EXPECT_LT(guide->finger()->scaleX(), 0.f);
    Tap(btn);
    EXPECT_EQ(opened, 1);  // the button's own action ran too
    EXPECT_EQ(redeem().guideId(), c.stored);
    EXPECT_TRUE(log.Contains(c.sent));
    EXPECT_FALSE(log.Contains(c.notSent));
    game.Run(1.f);
    EXPECT_EQ(Dialogs().GetDialog<RedeemGuideDialog>(), nullptr);
    btn->Dispose();
  }
}

TEST_F(RedeemHomeV6, TheNewPlayerGiftPaysOnceWhenItCloses) {
  // The fixture marks the gift as received; it must be open again for a payout to count.
  redeem().set_isReceiveGuideVal(false);
  int checks = 0;
  // Counts how often the guide check is asked for. The gift should ask exactly once, after the
  // claim.
  RedeemDialogSeams::CheckXRedeemGuide = std::function<void()>([&] { ++checks; });
  engine::LogCapture log;
  RedeemScreens::OpenRedeemGuideRewardDialogs();
  auto* gift = Wait<RedeemGuideRewardDialogs>();
  ASSERT_NE(gift, nullptr);
  // Read from the configuration in whole diamonds, so the test holds for whatever amount is
  // shipped; the payout below is compared in units of 10000 to the diamond.
  const std::int64_t reward = XRedeemPresenter::redeemConfig()->guideReward;
  EXPECT_EQ(gift->rewardDiamond(), reward);
  EXPECT_EQ(gift->contentPane()->GetChild("m_valText")->text(), std::string("+").append(XRedeemRewardUtil::ToDiamondString(reward)));
  EXPECT_TRUE(log.Contains(TrackLine("s_new_gift", "eb_key1,FF#")));
  const std::int64_t before = DiamondAtom();
  Tap(gift->contentPane()->GetChild("btnClaim"));
  game.Run(1.f);
  EXPECT_EQ(DiamondAtom() - before, reward * 10000);
  EXPECT_TRUE(redeem().isReceiveGuideVal());
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(log.Contains(TrackLine("get_new_gift", "")));
  EXPECT_EQ(Dialogs().GetDialog<RedeemGuideRewardDialogs>(), nullptr);
}

// [SECTION] Double guide

TEST_F(RedeemHomeV6, DoubleGuideFingerSitsByTheButtonsPlace) {
  // One button on each side of the switch in placement: at 200 the finger's centre lies on the
  // button's, at 540 it is expected 120 to the right, one button width.
  for (float x : {200.f, 540.f}) {
    SCOPED_TRACE(x);
    ui::Button* btn = RedeemButtonAt(x, 300);
    auto* guide = DoubleGuideDialog::OpenDialog();
    ASSERT_NE(guide, nullptr);
    // Both centres are turned into global coordinates, since finger and button have different
    // parents. The 60, 60 below is the middle of the 120-wide button.
    const ui::Vec2 c = guide->finger()->LocalToGlobal({guide->finger()->width() / 2, guide->finger()->height() / 2});
    const ui::Vec2 b = btn->LocalToGlobal({60, 60});
    EXPECT_NEAR(c.x, x < 250 ? b.x : b.x + 120, 1.f);
    EXPECT_NEAR(c.y, b.y, 1.f);
    guide->Close();
    game.Run(1.f);
    btn->Dispose();
  }
}

TEST_F(RedeemHomeV6, DoubleGuidePointsAtTheFirstItemInLayout6AndEndsWithoutAHomeElsewhere) {
  for (int layout : {6, 2}) {
    SCOPED_TRACE(layout);
    redeem().set_xRedeemVersion(layout);
    // Cleared in each pass, because the first pass ends with the flag set.
    redeem().set_DoubleGuideEnd(false);
    // Enough diamonds but far too little gold for the Double item, so its apply button leads to
    // the double dialog.
    testsupport::RedeemFixture::Balances(2000, 8000);
    // The callback is empty because just the timer's name matters. Without a running timer the
    // check at the end, that the guide removed it, would pass for nothing.
    Orvane::SPlayer::timer().SetTimer(
        1.f, [] {}, std::string(MainScene::kDoubleGuideTimer), 0);  // the main scene's check
    ui::Button* btn = RedeemButtonAt(540, 200);
    engine::LogCapture log;
    auto* guide = DoubleGuideDialog::OpenDialog();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(log.Contains(TrackLine("redeem_enough_diamond", "")));
    game.Run(0.7f);
    Tap(btn);  // the home opens (layout 6 only: the stand-in opens the layout-6 home)
    // The home must be gone before the guide looks for it, so that this pass takes the road where
    // no home is found and the guide ends by itself.
    if (layout != 6) Dialogs().GetDialog<XRedeemDialogV6>()->Close();
    game.Run(0.6f);
    if (layout == 6) {
      XRedeemDialogV6* home = Wait<XRedeemDialogV6>();
      ASSERT_NE(home, nullptr);
      ASSERT_NE(Dialogs().GetDialog<DoubleGuideDialog>(), nullptr);
      XRedeemItemV6* first = home->Row(0);
      // The guide points at the whole row, while the tap that counts goes to the apply button
      // inside it.
      EXPECT_EQ(guide->target(), first);
      EXPECT_EQ(guide->finger()->alpha(), 1.f);
      Tap(first->btnApply());
      auto* dialog = Dialogs().GetDialog<DoubleRedeemDialog>();
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->entry().redeemId, 601);
      dialog->Close();
      game.Run(1.f);
      // Until the list is rebuilt the first row's apply button opens the double dialog.
      testsupport::RedeemFixture::Balances(1000000, 8000);
      game.Frames(1);
      // These balances would open the input dialog in an unguided home, as the row cases above
      // show. Getting the double dialog proves that the guide's action still holds on this row.
      Tap(first->btnApply());
      EXPECT_NE(Dialogs().GetDialog<DoubleRedeemDialog>(), nullptr);
      EXPECT_EQ(Dialogs().GetDialog<Redeem::XRedeemInputDialog>(), nullptr);
      Dialogs().GetDialog<DoubleRedeemDialog>()->Close();
      home->Close();
    } else {
      EXPECT_TRUE(log.Contains("the guide ends"));
    }
    game.Run(1.f);
    EXPECT_EQ(Dialogs().GetDialog<DoubleGuideDialog>(), nullptr);
    // Both roads must end alike: the finished flag is set so the guide isn't due again, the main
    // scene's timer is gone, and d_redeem is sent with 1, where the row cases expect 2.
    EXPECT_TRUE(redeem().DoubleGuideEnd());
    EXPECT_FALSE(Orvane::SPlayer::timer().HasTimer(MainScene::kDoubleGuideTimer));
    EXPECT_TRUE(log.Contains(TrackLine("d_redeem", "eb_key1,1#")));
    btn->Dispose();
  }
}

}  // namespace
