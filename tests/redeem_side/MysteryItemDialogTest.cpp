// The mystery items in a running game: the bottom bar's button, the collection page played
// through taps on the shipped package, and the mystery test panel's rows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/SDialogManager.h"
#include "game/BigTips.h"
#include "game/BottomView.h"
#include "game/MainScene.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemSubmitDialogs.h"
#include "redeem_side/MysteryItemDialog.h"
#include "redeem_side/MysteryItemPresenter.h"
#include "redeem_side/MysteryTestModeDialog.h"
#include "support/RedeemFixture.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Text.h"
#include "ui/Widgets.h"

namespace {

using G = RedeemGameType;
using testsupport::RoadStage;

std::string Page(const ui::Object* obj, const char* controller) {
  const auto* com = dynamic_cast<const ui::Component*>(obj);
  const ui::Controller* c = com != nullptr ? com->GetController(controller) : nullptr;
  const std::string* page = c != nullptr ? c->selectedPage() : nullptr;
  return page != nullptr ? *page : std::string("<none>");
}

// Titles follow tree order, so the last entry is the tip found latest in the walk, which the claim
// check reads with back().
void CollectToasts(ui::Object* obj, std::vector<std::string>& out) {
  if (auto* tip = dynamic_cast<BigTips*>(obj)) out.push_back(tip->title());
  if (auto* com = dynamic_cast<ui::Component*>(obj))
    for (int i = 0; i < com->numChildren(); ++i) CollectToasts(com->GetChildAt(i), out);
}

std::string TitleOf(const ui::Object* row) {
  if (auto* b = dynamic_cast<const ui::Button*>(row)) return b->title();
  if (auto* l = dynamic_cast<const ui::Label*>(row)) return l->title();
  return "";
}

// Layout 6 with money mode on, FF chosen and the redeem guides done.
struct MysteryGame : ::testing::Test {
  // The scene starts first, and layout, main game and guide state are set on it afterwards. A test
  // that depends on what the scene built at its start has to rebuild that part itself, as the
  // bottom bar's test does with BuildList().
  void SetUp() override {
    game.OpenMain();
    game.Run(1.f);
    redeem().set_xRedeemVersion(6);
    redeem().SetFirstSelectGame(G::FF);
    redeem().set_isReceiveGuideVal(true);
    redeem().set_guideId(3007);
    MysteryItemHelper::Init(nullptr);
  }
  static Orvane::SDialogManager& Dialogs() { return Orvane::SDialogManager::instance(); }
  static XRedeemPresenter& redeem() { return XRedeemPresenter::Instance(); }
  static MysteryItemPresenter& p() { return MysteryItemPresenter::Instance(); }
  template <class D>
  D* Wait() {
    // Steps up to 90 frames until the dialog takes touches, since a tap made earlier would be
    // lost. It is looked up again every frame in case it closes.
    D* d = Dialogs().GetDialog<D>();
    for (int f = 0; f < 90 && d != nullptr && !d->touchable(); ++f) {
      game.Frames(1);
      d = Dialogs().GetDialog<D>();
    }
    return d;
  }
  // Goes through the helper and not the dialog itself, so the guide condition applies and the
  // result is null while the guides are unfinished.
  MysteryItemDialog* OpenPage() {
    MysteryItemHelper::OpenMystery();
    return Wait<MysteryItemDialog>();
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
  // Looks the row up by its current title on each call. This suits rows whose title contains a
  // count, because a changed count is found only under the new text.
  ui::Object* PanelRow(const std::string& title) {
    auto* panel = Dialogs().GetDialog<MysteryTestModeDialog>();
    ui::List* list = panel != nullptr ? panel->listView() : nullptr;
    for (int i = 0; list != nullptr && i < list->numChildren(); ++i) {
      if (TitleOf(list->GetChildAt(i)) == title) {
        list->ScrollToView(i);
        return list->GetChildAt(i);
      }
    }
    return nullptr;
  }

  testsupport::TestModeOn testMode;
  RoadStage game;
};

TEST_F(MysteryGame, TheBottomBarListsTheButtonForAGameWithACollectionAndItFlightsLandThere) {
  BottomView* bar = MainScene::Instance->bottomView.get();
  ASSERT_NE(bar, nullptr);
  // The scene was opened before layout 6 was set, so the list is built again to take in the
  // mystery button.
  bar->BuildList();
  FunctionButton* btn = bar->btn_Myster.get();
  ASSERT_NE(btn, nullptr);
  EXPECT_EQ(btn->parent(), bar->list.get());
  EXPECT_EQ(MysteryItemHelper::mysteryBtn(), btn);
  // A main game without a collection: the button leaves the list at the change.
  p().data->mystery.erase("PM");
  redeem().SetFirstSelectGame(G::PM);
  // No BuildList() call follows the change of game: within one frame the bar must drop the button
  // by itself.
  game.Frames(1);
  EXPECT_NE(btn->parent(), bar->list.get());
}

TEST_F(MysteryGame, ThePageShowsTheHeldItemsFollowsNewOnesAndItsClaimOnlyCountsTheMissing) {
  // Before the redeem guides are done the button opens nothing.
  redeem().set_isReceiveGuideVal(false);
  MysteryItemHelper::OpenMystery();
  EXPECT_EQ(Dialogs().GetDialog<MysteryItemDialog>(), nullptr);
  redeem().set_isReceiveGuideVal(true);

  // Written straight into the record before the page opens, so the page has to show stored items
  // and not only newly won ones.
  p().data->mystery["FF"] = {2, 5};
  MysteryItemDialog* page = OpenPage();
  ASSERT_NE(page, nullptr);
  const MysteryRedeemShowEntry& entry = page->gameEntry();
  ui::List* list = page->gameList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->numChildren(), entry.collectTarget);
  for (int id = 1; id <= entry.collectTarget; ++id) {
    ui::Object* tile = list->GetChildAt(id - 1);
    // Item ids start at 1 and list children at 0, so items 2 and 5 are the children at 1 and 4.
    EXPECT_EQ(Page(tile, "tabShow"), id == 2 || id == 5 ? "show" : "hide") << id;
    EXPECT_EQ(tile->icon(), MysteryItemHelper::GetRewardUrl(G::FF, id));
  }
  auto* bar = dynamic_cast<ui::ProgressBar*>(page->contentPane()->GetChild("bar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_DOUBLE_EQ(bar->max(), entry.collectTarget);
  EXPECT_DOUBLE_EQ(bar->value(), 2);
  // FF's scale of the shipped redeem configuration is 1.5.
  EXPECT_EQ(entry.rewardVal, 1500);
  auto* title = dynamic_cast<ui::TextField*>(page->contentPane()->GetChild("redeemTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_NE(title->displayText().find("1,500"), std::string::npos) << title->displayText();

  const std::string missing = std::to_string(entry.collectTarget - 2);
  // The button can be tapped with the collection incomplete. It only reports how many items are
  // missing, here the target less the two held.
  Tap(page->contentPane()->GetChild("claimBtn"));
  const std::vector<std::string> toasts = Toasts();
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back(), missing + " items not collected; this collection pays nothing");

  // An item won while the page is open shows at once.
  ASSERT_TRUE(p().AddGameTypeIndex(G::FF, 7));
  // One frame is enough for the open page to follow the new item: tile 7, at child index 6, turns
  // to "show", the bar goes to 3 and the claim text counts one fewer.
  game.Frames(1);
  EXPECT_EQ(Page(list->GetChildAt(6), "tabShow"), "show");
  EXPECT_DOUBLE_EQ(bar->value(), 3);
  EXPECT_EQ(page->ClaimTipsText(),
            std::to_string(entry.collectTarget - 3) + " items not collected; this collection pays nothing");

  Tap(page->contentPane()->GetChildByPath("node.btnRule"));
  EXPECT_NE(Dialogs().GetDialog<Redeem::XRedeemRuleDialog>(), nullptr);
}

TEST_F(MysteryGame, TheTestButtonIsAuthoredHiddenAndOpensThePanelInTestMode) {
  MysteryItemDialog* page = OpenPage();
  ASSERT_NE(page, nullptr);
  ui::Object* btn = page->contentPane()->GetChild("btnTest");
  ASSERT_NE(btn, nullptr);
  EXPECT_TRUE(btn->visible());
  Tap(btn);
  EXPECT_NE(Wait<MysteryTestModeDialog>(), nullptr);
  // Authored hidden: a page made outside test mode shows none.
  auto* fresh = ui::Package::CreateObject(MysteryItemDialog::kPkg, MysteryItemDialog::kPage);
  // The object comes straight from the package, without the dialog code that reveals the button,
  // so its visibility is the one stored in the layout.
  auto* com = dynamic_cast<ui::Component*>(fresh);
  ASSERT_NE(com, nullptr);
  EXPECT_FALSE(com->GetChild("btnTest")->visible());
  // The test created this object and never put it on the stage, so it has to dispose of it itself.
  fresh->Dispose();
}

TEST_F(MysteryGame, EveryPanelRowDoesWhatItSays) {
  ASSERT_NE(OpenPage(), nullptr);
  MysteryTestModeDialog::OpenDialog();
  ASSERT_NE(Wait<MysteryTestModeDialog>(), nullptr);
  const auto& config = CoreDataPresenter::GameCoreConfig();
  EXPECT_NE(PanelRow("数值版本:" + std::to_string(config.version) + "_" + std::to_string(config.subVersion) + "_" +
                     std::to_string(config.minSubVersion)),
            nullptr);
  // Read from the configuration, so the expected counts below follow the table if the size of the
  // collection changes.
  const int target = p().GetRedeemShowEntry(G::FF).collectTarget;
  struct Row {
    const char* title;
    int heldAfter;  // FF items held after the tap
    bool closes;
  };
  // One of the items is never drawn, so draws past the rest add nothing.
  const Row rows[] = {
      {"增加数据+1", 1, false},
      {"增加数据+5", 6, false},
      {"增加数据+10", target - 1, false},
      {"清除所有数据", 0, true},
  };
  // The rows build on each other and must run in this order: 1 item, then 1 + 5 = 6, then up to 10
  // more but at most one short of the target, and finally 0.
  for (const Row& r : rows) {
    ui::Object* row = PanelRow(r.title);
    ASSERT_NE(row, nullptr) << r.title;
    Tap(row);
    game.Frames(30);
    EXPECT_EQ(p().collectMysteryCount(G::FF), r.heldAfter) << r.title;
    const auto* panel = Dialogs().GetDialog<MysteryTestModeDialog>();
    // A panel counts as closed when it is gone or when it still exists but is no longer open.
    EXPECT_EQ(panel == nullptr || !panel->isOpen(), r.closes) << r.title;
    // Wrapping one side in std::string compares the text; two char pointers would compare
    // addresses. The check sits inside the loop because the next row clears the count it reads.
    if (r.title == std::string("增加数据+10")) {
      const std::string line = "当前总进度:" + std::to_string(target - 1) + "/" +
                               std::to_string(static_cast<int>(p().mysteryTargetCount())) + " Ab:True";
      EXPECT_NE(PanelRow(line), nullptr) << line;
    }
  }
  // The clear emptied the never-drawn items too.
  EXPECT_TRUE(p().data->noRandomGameId.empty());
}

}  // namespace
