// The badge screens on the shipped packages, played through taps where a player would tap.
#include "economy/BadgeDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/BadgePresenter.h"
#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/SDialogManager.h"
#include "game/BigTips.h"
#include "game/CoreDataPresenter.h"
#include "game/GamePresenter.h"
#include "game/MainScene.h"
#include "game/TopView.h"
#include "redeem/XRedeemPresenter.h"
#include "support/RedeemFixture.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Text.h"

namespace {

using Row = GameCoreConfig::BadgeInfo;

std::string Page(const ui::Component* com, const char* controller) {
  const ui::Controller* c = com != nullptr ? com->GetController(controller) : nullptr;
  const std::string* page = c != nullptr ? c->selectedPage() : nullptr;
  return page != nullptr ? *page : std::string("<none>");
}

// Walks the tree depth first, a parent before its children in child order, so the vector keeps
// display-tree order. A null object matches neither cast and adds nothing.
void CollectToasts(ui::Object* obj, std::vector<std::string>& out) {
  if (auto* tip = dynamic_cast<BigTips*>(obj)) out.push_back(tip->title());
  if (auto* com = dynamic_cast<ui::Component*>(obj))
    for (int i = 0; i < com->numChildren(); ++i) CollectToasts(com->GetChildAt(i), out);
}

std::string Text(ui::Component* content, const char* path) {
  auto* t = content != nullptr ? dynamic_cast<ui::TextField*>(content->GetChildByPath(path)) : nullptr;
  return t != nullptr ? t->text() : std::string("<none>");
}

// Five badges, one of each measure and a second gold one; the main scene on screen with
// badges open.
struct BadgeScreens : ::testing::Test {
  // The five rows are in place before Launcher and CheckAllTask run, so both work on them.
  void SetUp() override {
    game.OpenMain();
    game.Run(1.f);
    // The third number picks the measure and the last is its target. Rows 3 and 5 both measure
    // gold, at 100 and 200, so one amount can complete the first and leave the second open.
    CoreDataPresenter::Instance().gameCoreConfig->badgeList =
        std::vector<Row>{{1, 0, 1, 3}, {2, 0, 2, 5}, {3, 0, 3, 100}, {4, 0, 4, 30}, {5, 0, 3, 200}};
    CoreDataPresenter::Instance().gameCoreConfig->badgePrice = 10;
    badges().Launcher();
    badges().CheckAllTask();
  }
  static BadgePresenter& badges() { return BadgePresenter::Instance(); }
  static Orvane::SDialogManager& Dialogs() { return Orvane::SDialogManager::instance(); }
  // Opens D and runs up to 90 frames until it takes touches. The pointer is fetched again after
  // each frame because the dialog may be gone by then, which gives null. After 90 frames the
  // dialog is returned even if it is still not touchable, so a non-null result alone does not
  // prove it is.
  template <class D>
  D* Open() {
    D::OpenDialog();
    D* d = Dialogs().GetDialog<D>();
    for (int f = 0; f < 90 && d != nullptr && !d->touchable(); ++f) {
      game.Frames(1);
      d = Dialogs().GetDialog<D>();
    }
    return d;
  }
  // The same wait as Open without opening anything, for a dialog that the screens bring up
  // themselves, such as the success page after a name is accepted.
  template <class D>
  D* Wait() {
    D* d = Dialogs().GetDialog<D>();
    for (int f = 0; f < 90 && d != nullptr && !d->touchable(); ++f) {
      game.Frames(1);
      d = Dialogs().GetDialog<D>();
    }
    return d;
  }
  void Tap(const ui::Object* obj) {
    testsupport::TapCentre(game.input(), obj);
    game.Frames(1);
  }
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    CollectToasts(game.stage->root(), out);
    return out;
  }
  // Waits four seconds for the toasts on screen to go, so the next check sees only new ones. A
  // failed ASSERT here leaves this helper only; the calling test goes on.
  void ClearToasts() {
    game.Run(4.f);
    ASSERT_TRUE(Toasts().empty());
  }

  testsupport::RoadStage game;
};

TEST_F(BadgeScreens, TheCollectionShowsItsProgressAndRemindsWhileBadgesAreMissing) {
  Reward::RewardPresenter::Instance().Add(RewardItemType::Gold, 150);  // one gold badge
  GamePresenter::Instance().SetTotalPassLevelCnt(3);
  // The setter takes seconds while the row counts minutes: 30 * 60 = 1800 seconds meets the target
  // of 30. With the level row and the 100 gold row that makes three of five.
  badges().SetTotalOnlineTime(30 * 60);
  badges().CheckAllTask();
  ASSERT_EQ(badges().CompleteCount(), 3);

  BadgeDialog* d = Open<BadgeDialog>();
  ASSERT_NE(d, nullptr);
  ui::Component* content = d->contentPane();
  EXPECT_EQ(d->list()->numItems(), 5);
  auto* bar = dynamic_cast<ui::ProgressBar*>(content->GetChildByPath("bottomView.progress"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->value(), 3);
  EXPECT_EQ(bar->max(), 5);
  EXPECT_EQ(Page(content, "State"), "Collect");
  EXPECT_EQ(Page(dynamic_cast<ui::Component*>(content->GetChild("bottomView")), "State"), "Collect");

  // Items show their state and answer a click with what is missing.
  auto* timeItem = dynamic_cast<BadgeView*>(d->list()->GetChildAt(3));
  // Children count from 0, so child 3 is the fourth row (time, 30) and child 4 the fifth (gold,
  // 200).
  auto* goldItem = dynamic_cast<BadgeView*>(d->list()->GetChildAt(4));
  ASSERT_TRUE(timeItem && goldItem);
  EXPECT_EQ(Page(timeItem, "Type"), "Time");
  EXPECT_EQ(Page(timeItem, "State"), "Complete");
  EXPECT_EQ(Page(goldItem, "State"), "UnLock");
  EXPECT_EQ(goldItem->ClickText(), "Hold 200 gold to earn this badge");

  // A click on the bottom area reminds; the claim's click bubbles there too, and opens the
  // account dialog whatever the progress.
  Tap(content->GetChildByPath("bottomView.progress"));
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Collect every badge first"});
  ClearToasts();
  Tap(content->GetChildByPath("bottomView.claimBtn"));
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Collect every badge first"});
  EXPECT_TRUE(BadgeInputDialog::isShowing());

  // A badge completed while the dialog is open moves the bar and the item.
  Reward::RewardPresenter::Instance().Add(RewardItemType::Gold, 100);
  // 150 + 100 = 250 gold passes the target of 200, the fourth complete badge. No frame runs in
  // between, so the bar and the item must follow the wallet within the Add call.
  EXPECT_EQ(bar->value(), 4);
  EXPECT_EQ(Page(goldItem, "State"), "Complete");
}

TEST_F(BadgeScreens, AValidAccountNameEndsTheCollectionAndIsNeitherKeptNorSent) {
  BadgeDialog* home = Open<BadgeDialog>();
  ASSERT_NE(home, nullptr);
  BadgeInputDialog* d = Open<BadgeInputDialog>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Text(d->contentPane(), "node.info"),
            "Entering a name ends the badge collection. Nothing is paid or queued, and the name is neither kept nor "
            "sent.");
  // Too short, blanks only, line breaks only: refused, the collection stays open.
  for (const char* name : {"ab", "   ", "\n\n\n\n"}) {
    // The blank names have three and four characters, so length alone would let them through; they
    // are refused because blanks and line breaks do not count.
    d->input()->SetText(name);
    d->Submit();
    EXPECT_FALSE(badges().IsOver()) << name;
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Please enter a name of at least 3 characters"}) << name;
    ClearToasts();
  }
  const std::string accountBefore = XRedeemPresenter::Instance().mainGameUserName();
  // Exactly three characters, the shortest name accepted, and this time sent through the button
  // instead of a direct Submit.
  d->input()->SetText("abc");
  Tap(d->contentPane()->GetChildByPath("node.btnOk"));
  EXPECT_TRUE(badges().IsOver());  // with no badge complete
  EXPECT_EQ(XRedeemPresenter::Instance().mainGameUserName(), accountBefore);
  game.Frames(30);
  EXPECT_FALSE(BadgeInputDialog::isShowing());
  auto* ok = Wait<BadgeSuccessDialog>();
  ASSERT_NE(ok, nullptr);
  // The shared success page speaks of the badge collection, never of a redeem.
  EXPECT_EQ(Text(ok->contentPane(), "node.info"),
            "Your badge collection has ended. Nothing is paid or queued, and the name was neither kept nor sent.");
  // The success page is already open, so the title has to change on a live dialog. The language
  // key is static and is set back afterwards.
  Orvane::LanguageMgr::SetCurLanguageKey("fr");
  game.Frames(1);
  EXPECT_EQ(Text(ok->contentPane(), "node.title"), "Collection terminée");
  Orvane::LanguageMgr::SetCurLanguageKey("en");

  // The collection reads as over, and the bottom area reminds no more.
  ui::Component* content = home->contentPane();
  EXPECT_EQ(Page(content, "State"), "Over");
  Tap(ok->contentPane()->GetChildByPath("node.btnOk"));
  game.Frames(30);
  // Old toasts must be gone before the tap, or the empty list below would not show that the tap
  // raised none.
  ClearToasts();
  Tap(content->GetChildByPath("bottomView.progress"));
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(BadgeScreens, ThePrizeIsShownOnlyForAGameWithAnEntryOfScales) {
  const RedeemGameType shown = BadgeUi::ShownGame();
  ASSERT_EQ(shown, XRedeemPresenter::Instance().GetGameList()[0]);
  {
    BadgeDialog* d = Open<BadgeDialog>();
    ASSERT_NE(d, nullptr);
    const auto amount = BadgeUi::PrizeAmount(shown);
    ASSERT_TRUE(amount.has_value());
    EXPECT_EQ(Text(d->contentPane(), "bottomView.moneyText"), std::string("+").append(std::to_string(*amount)));
    EXPECT_TRUE(d->contentPane()->GetChildByPath("bottomView.notPaid")->visible());
    d->Close();
    game.Frames(30);
  }
  // scales cut short before the shown game: no amount, no label, the rest works.
  testsupport::RedeemFixture::UseRedeems([shown](nlohmann::ordered_json& redeems) {
    // A game of value 3 would keep two entries here. The value must be at least 1, since the
    // unsigned subtraction would wrap at 0.
    redeems["scales"] = std::vector<double>(static_cast<size_t>(shown) - 1, 1.0);
  });
  EXPECT_FALSE(BadgeUi::PrizeAmount(shown).has_value());
  // Capture starts after the direct PrizeAmount call, so the warning found below was logged while
  // the dialog opened.
  engine::LogCapture capture;
  BadgeDialog* d = Open<BadgeDialog>();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "scales has no entry"));
  EXPECT_EQ(Text(d->contentPane(), "bottomView.moneyText"), "");
  EXPECT_FALSE(d->contentPane()->GetChildByPath("bottomView.notPaid")->visible());
  EXPECT_EQ(d->list()->numItems(), 5);
}

TEST_F(BadgeScreens, TheTopBarShowsTheButtonOnlyWhileBadgesAreOpenAndANoticePerCompletion) {
  TopView* top = MainScene::Instance->GetTopView();
  ASSERT_NE(top, nullptr);
  top->UpdateBadge();
  ASSERT_NE(top->btn_Badge.get(), nullptr);
  EXPECT_TRUE(top->btn_Badge->visible());
  Reward::RewardPresenter::Instance().Add(RewardItemType::Gold, 100);
  game.Frames(1);
  int notices = 0;
  // Notices are direct children of the top bar. 100 gold completes the row of 100 but not the one
  // of 200, hence exactly one.
  for (int i = 0; i < top->numChildren(); ++i) notices += dynamic_cast<BadgeTipView*>(top->GetChildAt(i)) ? 1 : 0;
  EXPECT_EQ(notices, 1);
  game.Run(3.f);  // slides, flies to the button and goes
  notices = 0;
  for (int i = 0; i < top->numChildren(); ++i) notices += dynamic_cast<BadgeTipView*>(top->GetChildAt(i)) ? 1 : 0;
  EXPECT_EQ(notices, 0);
  Tap(top->btn_Badge.get());
  EXPECT_TRUE(BadgeDialog::isShowing());

  // With the switch at 2 the button hides once UpdateBadge reads it again.
  CoreDataPresenter::Instance().gameAbData->badge_switch = 2;
  top->UpdateBadge();
  EXPECT_FALSE(top->btn_Badge->visible());
}

}  // namespace
