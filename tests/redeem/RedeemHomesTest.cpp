// The redeem homes of layouts 1, 2 and 3 on the shipped packages: their rows against the
// balances, the taps a player makes on them (enough, not enough, a guide running), the tabs
// of layouts 1 and 2, and the layout-3 daily gift.
#include <gtest/gtest.h>

#include "redeem/RedeemGuideDialog.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "framework/SDialogManager.h"
#include "framework/Util.h"
#include "game/BigTips.h"
#include "game/LevelPresenter.h"
#include "redeem/DoubleGuideDialog.h"
#include "redeem/RedeemGuideDialog.h"
#include "redeem/RunTextComp.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemHelper.h"
#include "redeem/XRedeemHomes.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemRewardUtil.h"
#include "redeem/XRedeemSubmitDialogs.h"
#include "redeem/XRedeemUiObjPool.h"
#include "support/RedeemFixture.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Package.h"
#include "ui/Text.h"

namespace {

using namespace Redeem;
using G = RedeemGameType;
using K = GameOutType;
using testsupport::RedeemFixture;
using testsupport::RoadStage;
using testsupport::TrackLine;

std::string Page(const ui::Component* com, const char* controller) {
  const ui::Controller* c = com != nullptr ? com->GetController(controller) : nullptr;
  const std::string* page = c != nullptr ? c->selectedPage() : nullptr;
  return page != nullptr ? *page : std::string("<none>");
}

void CollectToasts(ui::Object* obj, std::vector<std::string>& out) {
  if (auto* tip = dynamic_cast<BigTips*>(obj)) out.push_back(tip->title());
  if (auto* com = dynamic_cast<ui::Component*>(obj))
    for (int i = 0; i < com->numChildren(); ++i) CollectToasts(com->GetChildAt(i), out);
}

struct RedeemHomes : ::testing::Test {
  void SetUp() override {
    RedeemFixture::SetAb(nlohmann::ordered_json{{"show_add_redeem", 1}, {"dual_currency", 1}});
    game.OpenMain();
    game.Run(3.f);
    XRedeemPresenter::IsNetworkOk = std::function<bool()>([] { return true; });
  }
  // The layout a fresh install of this configuration gets, and no guide.
  void Layout(int version, int guideId = 2004) {
    RedeemFixture::UseRedeems([&](nlohmann::ordered_json& r) { r["redeemVersion"] = version; });
    redeem().set_xRedeemVersion(version);
    redeem().set_guideId(guideId);
  }
  // Neither the A/B list nor the configuration offers a game.
  static void NoGamesOffered(int version) {
    RedeemFixture::SetAb(
        nlohmann::ordered_json{{"show_add_redeem", 1}, {"dual_currency", 1}, {"choose_games", "none"}});
    RedeemFixture::UseRedeems([&](nlohmann::ordered_json& r) {
      r["redeemVersion"] = version;
      r["gameList"] = nlohmann::ordered_json::object();
    });
  }
  static XRedeemPresenter& redeem() { return XRedeemPresenter::Instance(); }
  static Orvane::SDialogManager& Dialogs() { return Orvane::SDialogManager::instance(); }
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
  template <class D>
  void CloseAndSettle() {
    Dialogs().CloseDialog<D>();
    game.Run(1.f);
  }
  void Tap(const ui::Object* obj) {
    ASSERT_NE(obj, nullptr);
    testsupport::TapCentre(game.input(), obj);
    game.Frames(1);
  }
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    CollectToasts(game.stage->root(), out);
    return out;
  }
  void ClearToasts() {
    std::vector<ui::Object*> tips;
    std::function<void(ui::Object*)> walk = [&](ui::Object* o) {
      if (dynamic_cast<BigTips*>(o) != nullptr) tips.push_back(o);
      if (auto* com = dynamic_cast<ui::Component*>(o))
        for (int i = 0; i < com->numChildren(); ++i) walk(com->GetChildAt(i));
    };
    walk(game.stage->root());
    for (ui::Object* t : tips) t->Dispose();
  }

  testsupport::TestModeOn testMode;  // tracking lines are debug lines
  RoadStage game;
};

// [SECTION] Layout 1

TEST_F(RedeemHomes, Layout1OpensOnTheMainGameAndScrollsToTheThirdTab) {
  Layout(1);
  redeem().data->selectGameList = {static_cast<int>(G::ML), static_cast<int>(G::FF), static_cast<int>(G::RB)};
  auto* home = Open<XRedeemDialog>();
  ASSERT_NE(home, nullptr);
  ASSERT_EQ(home->topItems().size(), 3u);
  EXPECT_EQ(home->selectedGame(), G::FF);
  EXPECT_EQ(Page(home->contentPane(), "tabGame"), "FF");
  EXPECT_EQ(home->topList()->scrollX(), 0.f);
  EXPECT_EQ(Page(home->topItems()[1].obj.get(), "tabActive"), "show");
  EXPECT_EQ(Page(home->topItems()[0].obj.get(), "tabActive"), "hide");
  // One row per item and game, each in its game's box, with the game's scaled reward.
  const std::size_t items = redeem().GetRedeemShowList().size();
  ASSERT_EQ(home->items().size(), items * 3);
  for (G g : {G::ML, G::FF, G::RB}) {
    auto* list =
        dynamic_cast<ui::List*>(home->contentPane()->GetChildByPath("listBox-" + RedeemGameTypeName(g) + ".list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(static_cast<std::size_t>(list->numChildren()), items) << RedeemGameTypeName(g);
    auto* row = dynamic_cast<XRedeemItem*>(list->GetChildAt(0));
    ASSERT_NE(row, nullptr);
    auto* add = dynamic_cast<ui::TextField*>(row->GetChild("addText"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->text(), "+" + std::to_string(row->showEntry().GetRewardValWithGameID(g)));
  }
  // The third tab sits past the list's view: the player drags it in, then taps.
  home->topList()->SetScrollPos(XRedeemDialog::kTabScroll, 0.f);
  Tap(home->topItems()[2].obj.get());
  EXPECT_EQ(home->selectedGame(), G::RB);
  EXPECT_EQ(Page(home->contentPane(), "tabGame"), "RB");
  EXPECT_EQ(home->topList()->scrollX(), XRedeemDialog::kTabScroll);
  Tap(home->topItems()[1].obj.get());
  EXPECT_EQ(home->selectedGame(), G::FF);
  EXPECT_EQ(home->topList()->scrollX(), 0.f);
  // Closing gives every row back to the pool; the next opening takes them again.
  const std::string url = std::string(XRedeemItem::UI_URL) + "FF";
  CloseAndSettle<XRedeemDialog>();
  EXPECT_EQ(XRedeemUiObjPool::instance().PooledCount(url), items);
  home = Open<XRedeemDialog>();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(XRedeemUiObjPool::instance().PooledCount(url), 0u);
}

// With fewer chosen games than tabs the home expects it opens on the first; with none it is
// an empty home.
TEST_F(RedeemHomes, Layout1WithFewerGamesOpensOnTheFirstOrEmpty) {
  Layout(1);
  engine::LogCapture log;  // no game offered: the presenter warns
  NoGamesOffered(1);
  struct Case {
    std::vector<int> slots;
    std::size_t tabs;
    G opened;
    const char* page;
  };
  const Case cases[] = {{{0, static_cast<int>(G::PM), 0}, 1, G::PM, "PM"}, {{0, 0, 0}, 0, G::Error, "none"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    redeem().data->selectGameList = c.slots;
    auto* home = Open<XRedeemDialog>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->topItems().size(), c.tabs);
    EXPECT_EQ(home->selectedGame(), c.opened);
    EXPECT_EQ(Page(home->contentPane(), "tabGame"), c.page);
    EXPECT_EQ(home->items().size(), c.tabs * redeem().GetRedeemShowList().size());
    game.Run(2.f);  // the guide check and the scroll effect run without a tab to point at
    CloseAndSettle<XRedeemDialog>();
  }
}

// A game whose row the package does not hold gets no row; the others are filled.
TEST_F(RedeemHomes, Layout1SkipsAGameWhoseRowIsNotAuthored) {
  Layout(1);
  std::ifstream in(std::string(BT_ASSETS_DIR) + "/ui/XRedeemV1.json");
  std::stringstream text;
  text << in.rdbuf();
  auto pkg = nlohmann::ordered_json::parse(text.str());
  auto& comps = pkg["components"];
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if ((*it)["name"] == "兑换-item-diamond-RB") {
      comps.erase(it);
      break;
    }
  RedeemLayoutContent::LoadCommon();
  ASSERT_NE(ui::Package::AddPackageFromText(pkg.dump(), "ui/XRedeemV1.json"), nullptr);
  redeem().data->selectGameList = {static_cast<int>(G::ML), static_cast<int>(G::FF), static_cast<int>(G::RB)};
  engine::LogCapture log;
  auto* home = Open<XRedeemDialog>();
  ASSERT_NE(home, nullptr);
  const std::size_t items = redeem().GetRedeemShowList().size();
  EXPECT_EQ(home->items().size(), items * 2);
  auto* rb = dynamic_cast<ui::List*>(home->contentPane()->GetChildByPath("listBox-RB.list"));
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->numChildren(), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no row or box for game RB"));
}

// [SECTION] Rows against balances, every layout

// Finds the row of item `id` in the open home of `version` and its redeem control.
ui::Object* RowControl(int version, int id) {
  Orvane::SDialogManager& d = Orvane::SDialogManager::instance();
  if (version == 1) {
    for (const auto& r : d.GetDialog<XRedeemDialog>()->items())
      if (r.get() != nullptr && r->showEntry().redeemId == id && r->gameType() == G::FF) return r->btnRedeem();
  } else if (version == 2) {
    ui::List* list = d.GetDialog<XRedeemDialogV2>()->itemList();
    for (int i = 0; i < list->numChildren(); ++i)
      if (auto* r = dynamic_cast<XRedeemItemV2*>(list->GetChildAt(i)); r != nullptr && r->redeemId() == id) {
        list->ScrollToView(i);
        return r->btnRedeem();
      }
  } else {
    ui::List* list = d.GetDialog<XRedeemDialogV3>()->list();
    for (int i = 0; i < list->numChildren(); ++i)
      if (auto* r = dynamic_cast<XRedeemItemV3*>(list->GetChildAt(i));
          r != nullptr && r->RedeemEntry().redeemId == id) {
        list->ScrollToView(i);
        return r;
      }
  }
  return nullptr;
}

// Enough: the submit dialog opens with the row's game, kind and id. Not enough: the code's
// toast and "c_redeem" with 1. A completed Task row after a task redeem: gray and deaf.
// Layouts 1 and 2 show code 2 (a Double row with diamonds but too little gold) as a toast;
// layout 3 opens the double-payout dialog.
TEST_F(RedeemHomes, RowsAgainstBalancesAndTheirTaps) {
  struct Case {
    int version;
    int id;
    std::int64_t gold, diamonds;
    bool submits;
    const char* toast;
  };
  const Case cases[] = {
      {1, 201, 3000000, 0, true, ""}, {1, 201, 10, 0, false, "Not enough"}, {1, 601, 0, 9000, false, "*"},
      {2, 101, 0, 10000, true, ""},   {2, 101, 0, 10, false, "Not enough"}, {2, 601, 0, 9000, false, "*"},
      {3, 201, 3000000, 0, true, ""}, {3, 201, 10, 0, false, "Not enough"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + "/" + std::to_string(c.id) + "/" + std::to_string(c.gold));
    Layout(c.version);
    redeem().SetFirstSelectGame(G::FF);
    RedeemFixture::Balances(c.gold, c.diamonds);
    ClearToasts();
    if (c.version == 1) Open<XRedeemDialog>();
    if (c.version == 2) Open<XRedeemDialogV2>();
    if (c.version == 3) Open<XRedeemDialogV3>();
    engine::LogCapture log;
    ui::Object* control = RowControl(c.version, c.id);
    ASSERT_NE(control, nullptr);
    Tap(control);
    auto* submit = Dialogs().GetDialog<XRedeemInputDialog>();
    EXPECT_EQ(submit != nullptr, c.submits);
    if (submit != nullptr) {
      EXPECT_EQ(submit->gameType(), G::FF);
      EXPECT_EQ(submit->redeemId(), c.id);
      EXPECT_TRUE(log.Contains(TrackLine("c_redeem", "")) || log.Contains("c_redeem"));
      CloseAndSettle<XRedeemInputDialog>();
    } else {
      ASSERT_EQ(Toasts().size(), 1u);
      if (std::string(c.toast) != "*") {
        EXPECT_EQ(Toasts()[0], c.toast);
      }
      EXPECT_TRUE(log.Contains("c_redeem"));
    }
    Dialogs().CloseAllDialog();
    game.Run(1.f);
  }
}

TEST_F(RedeemHomes, Layout3DoubleWithDiamondsButTooLittleGoldOpensTheDoublePayout) {
  Layout(3);
  redeem().SetFirstSelectGame(G::FF);
  RedeemFixture::Balances(0, 9000);
  ASSERT_NE(Open<XRedeemDialogV3>(), nullptr);
  engine::LogCapture log;
  Tap(RowControl(3, 601));
  DoubleRedeemDialog* doubled = Dialogs().GetDialog<DoubleRedeemDialog>();
  ASSERT_NE(doubled, nullptr);
  EXPECT_EQ(doubled->entry().redeemId, 601);
  EXPECT_TRUE(Toasts().empty());
  Dialogs().CloseAllDialog();
  game.Run(1.f);
  ASSERT_NE(Open<XRedeemDialogV3>(), nullptr);
  EXPECT_FALSE(log.Contains("c_redeem"));
  // The first successful Double tap tracks "d_redeem" once per installation.
  RedeemFixture::Balances(1000000, 9000);
  Tap(RowControl(3, 601));
  ASSERT_NE(Dialogs().GetDialog<XRedeemInputDialog>(), nullptr);
  EXPECT_TRUE(redeem().DoubleTrack());
  EXPECT_TRUE(log.Contains("d_redeem"));
}

// A finished Task row after any task redeem was recorded is gray and ignores taps, in every
// layout; in layout 2 it shows the adapter's task progress text.
TEST_F(RedeemHomes, ACompletedTaskRowAfterATaskRedeemIsGrayAndDeaf) {
  for (int version : {1, 2, 3}) {
    SCOPED_TRACE(version);
    Layout(version);
    redeem().SetFirstSelectGame(G::FF);
    RedeemShowEntry task;
    for (const RedeemShowEntry& e : redeem().GetRedeemShowList())
      if (e.outType == K::Task) task = e;
    ASSERT_EQ(task.redeemId, 301);
    RedeemRecordData order;
    order.redeemId = 301;
    order.orderKey = "FF_301_1";
    order.collectType = static_cast<int>(K::Task);
    redeem().data->cashOutRecords["FF_301_1"] = order;
    LevelPresenter::Instance().SetLevelNum(50);
    if (version == 1) Open<XRedeemDialog>();
    if (version == 2) Open<XRedeemDialogV2>();
    if (version == 3) Open<XRedeemDialogV3>();
    ui::Object* control = RowControl(version, 301);
    ASSERT_NE(control, nullptr);
    ASSERT_GE(redeem().GetRedeemShowEntry(301)->progress, 1.0);
    EXPECT_TRUE(control->grayed());
    EXPECT_FALSE(control->touchable());
    if (version == 2) {
      auto* row = dynamic_cast<ui::Component*>(control->parent());
      auto* target = dynamic_cast<ui::Label*>(row->GetChild("collectTarget"));
      ASSERT_NE(target, nullptr);
      EXPECT_EQ(target->title(), XRedeemHelper::configAdapter().taskProgressStr());
      EXPECT_EQ(Page(target, "type"), "task");
    }
    Dialogs().CloseAllDialog();
    game.Run(1.f);
    redeem().data->cashOutRecords.clear();
  }
}

// During the first guide steps back and rules ignore taps until 0.75 s after the guide was
// opened, itself 0.75 s after the home.
TEST_F(RedeemHomes, Layout1GuideHoldsBackAndRulesUntilItRuns) {
  Layout(1, 0);
  engine::LogCapture log;  // the guide's tracking lines
  XRedeemDialog::OpenDialog();
  auto* home = Dialogs().GetDialog<XRedeemDialog>();
  ASSERT_NE(home, nullptr);
  ui::Object* back = home->contentPane()->GetChild("btnBack");
  ui::Object* info = home->contentPane()->GetChild("redeemInfoBtn");
  EXPECT_FALSE(back->touchable());
  EXPECT_FALSE(info->touchable());
  game.Run(1.f);
  EXPECT_TRUE(home->contentPane()->GetChild("guide2")->visible());
  EXPECT_NE(Dialogs().GetDialog<RedeemGuideDialog>(), nullptr);
  EXPECT_FALSE(back->touchable());
  game.Run(0.7f);
  EXPECT_TRUE(back->touchable());
  EXPECT_TRUE(info->touchable());
}

// The guide of layouts 1 and 2 from the step the redeem button stored: every step is a
// player's tap on the highlighted control; 2002 leads to 2004 (2003 is never reached) and the
// back step also closes the home.
TEST_F(RedeemHomes, Layouts1And2GuideWalksTheHomeToTheEnd) {
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    Layout(version, 2001);
    engine::LogCapture log;
    Orvane::SDialog* home = version == 1 ? static_cast<Orvane::SDialog*>(XRedeemDialog::OpenDialog())
                                         : static_cast<Orvane::SDialog*>(XRedeemDialogV2::OpenDialog());
    ASSERT_NE(home, nullptr);
    game.Run(2.f);
    auto* guide = Dialogs().GetDialog<RedeemGuideDialog>();
    ASSERT_NE(guide, nullptr);
    struct Step {
      int shown;
      const char* target;
      int stored;
    };
    for (const Step& s : {Step{2001, "gameList", 2002}, Step{2002, "guide2", 2004}, Step{2004, "btnBack", 2005}}) {
      SCOPED_TRACE(s.shown);
      ASSERT_EQ(guide->guideId(), s.shown);
      ASSERT_NE(guide->target(), nullptr);
      EXPECT_EQ(guide->target()->name(), s.target);
      Tap(guide->target());
      EXPECT_EQ(redeem().guideId(), s.stored);
      game.Run(0.6f);
    }
    EXPECT_TRUE(log.Contains(TrackLine("redeem_close_new_v1", "")));
    game.Run(1.f);
    EXPECT_EQ(version == 1 ? static_cast<void*>(Dialogs().GetDialog<XRedeemDialog>())
                           : static_cast<void*>(Dialogs().GetDialog<XRedeemDialogV2>()),
              nullptr);
    ASSERT_EQ(guide->guideId(), 2005);
    testsupport::TapCentre(game.input(), guide->contentPane());
    game.Frames(1);
    EXPECT_EQ(redeem().guideId(), 2006);
    game.Run(1.f);
    EXPECT_EQ(Dialogs().GetDialog<RedeemGuideDialog>(), nullptr);
    Dialogs().CloseAllDialog();
    game.Run(1.f);
  }
}

// The layout-3 walk from the home's first opening: the daily box opens the popup (nothing
// stored), its claim pays the new-player gift and stores 3004, then the highlight, the back
// button and a last tap end the guide at 3007.
TEST_F(RedeemHomes, Layout3GuideWalksFromTheDailyGiftToTheEnd) {
  Layout(3, 0);
  redeem().set_isReceiveGuideVal(false);
  engine::LogCapture log;
  XRedeemDialogV3::OpenDialog();
  game.Run(2.f);
  auto* home = Dialogs().GetDialog<XRedeemDialogV3>();
  auto* guide = Dialogs().GetDialog<RedeemGuideDialog>();
  ASSERT_NE(home, nullptr);
  ASSERT_NE(guide, nullptr);
  ASSERT_EQ(guide->guideId(), 3002);
  Tap(guide->target());
  EXPECT_TRUE(log.Contains(TrackLine("exchange_guide_v3_4", "")));
  EXPECT_EQ(redeem().guideId(), 0);
  auto* popup = Dialogs().GetDialog<DailyRewardDialogV3>();
  ASSERT_NE(popup, nullptr);
  game.Run(0.6f);
  guide = Dialogs().GetDialog<RedeemGuideDialog>();
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->guideId(), 0);  // 3003 waits 0.75 s in layout 3
  game.Run(0.5f);
  ASSERT_EQ(guide->guideId(), 3003);
  ASSERT_NE(guide->target(), nullptr);
  EXPECT_EQ(guide->target()->name(), "btnClaim");
  const std::int64_t diamonds = XRedeemRewardUtil::diamondAtom();
  Tap(guide->target());
  EXPECT_GT(XRedeemRewardUtil::diamondAtom(), diamonds);
  EXPECT_TRUE(redeem().isReceiveGuideVal());
  EXPECT_EQ(redeem().guideId(), 3004);
  game.Run(0.6f);
  for (const char* target : {"guide", "btnBack"}) {
    SCOPED_TRACE(target);
    ASSERT_NE(guide->target(), nullptr);
    EXPECT_EQ(guide->target()->name(), target);
    Tap(guide->target());
    game.Run(0.6f);
  }
  EXPECT_EQ(redeem().guideId(), 3006);
  game.Run(1.f);
  EXPECT_EQ(Dialogs().GetDialog<XRedeemDialogV3>(), nullptr);
  testsupport::TapCentre(game.input(), guide->contentPane());
  game.Frames(1);
  EXPECT_EQ(redeem().guideId(), 3007);
  game.Run(1.f);
  EXPECT_EQ(Dialogs().GetDialog<RedeemGuideDialog>(), nullptr);
}

// Which stored guide states show a guide step on each home (its highlight becomes visible).
TEST_F(RedeemHomes, TheGuideStatesThatShowAGuide) {
  struct Case {
    int version, guideId;
    bool shows;
  };
  const Case cases[] = {{1, 0, true},    {1, 2002, true},  {1, 2004, false}, {1, 5000, false}, {2, 0, true},
                        {2, 2003, true}, {2, 2004, false}, {3, 0, true},     {3, 1001, true},  {3, 3003, true},
                        {3, 3001, true}, {3, 3004, true},  {3, 3005, false}, {3, 1, false},    {3, 2001, false}};
  engine::LogCapture log;  // the guide dialog is another screen's
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + "/" + std::to_string(c.guideId));
    Layout(c.version, c.guideId);
    Orvane::SDialog* home = nullptr;
    if (c.version == 1) home = XRedeemDialog::OpenDialog();
    if (c.version == 2) home = XRedeemDialogV2::OpenDialog();
    if (c.version == 3) home = XRedeemDialogV3::OpenDialog();
    ASSERT_NE(home, nullptr);
    game.Run(1.f);
    EXPECT_EQ(home->contentPane()->GetChild(c.version == 3 ? "guide" : "guide2")->visible(), c.shows);
    Dialogs().CloseAllDialog();
    game.Run(1.f);
  }
}

// [SECTION] Layout 2

TEST_F(RedeemHomes, Layout2TabsReplaceTheRowsWithTheGamesRewards) {
  Layout(2);
  auto* home = Open<XRedeemDialogV2>();
  ASSERT_NE(home, nullptr);
  const std::vector<GameShowEntry> games = redeem().GetGameShowList();
  ASSERT_GE(games.size(), 2u);
  ui::List* tabs = dynamic_cast<ui::List*>(home->contentPane()->GetChild("gameList"));
  ASSERT_EQ(tabs->numChildren(), static_cast<int>(games.size()));
  EXPECT_EQ(home->firstGameBtn(), tabs->GetChildAt(0));
  EXPECT_EQ(home->shownGame(), games[0].gameType);
  auto rewards = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < home->itemList()->numChildren(); ++i)
      out.push_back(dynamic_cast<ui::Component*>(home->itemList()->GetChildAt(i))->GetChild("rewardText")->text());
    return out;
  };
  const std::size_t shown = 4;  // task redeem on: indices 0 to 3
  ASSERT_EQ(rewards().size(), shown);
  ui::Ref<ui::Object> firstRow(home->itemList()->GetChildAt(0));
  // Find a tab whose game scales the rewards differently.
  int other = -1;
  const RedeemShowEntry first = *redeem().GetRedeemShowEntry(201);
  for (std::size_t i = 1; i < games.size() && other < 0; ++i)
    if (first.GetRewardValWithGameID(games[i].gameType) != first.GetRewardValWithGameID(games[0].gameType))
      other = static_cast<int>(i);
  ASSERT_GE(other, 0);
  const std::vector<std::string> before = rewards();
  Tap(tabs->GetChildAt(other));
  EXPECT_EQ(home->shownGame(), games[static_cast<std::size_t>(other)].gameType);
  EXPECT_TRUE(firstRow.get() == nullptr || firstRow->isDisposed());
  EXPECT_NE(rewards(), before);
  // The marquee runs under its label saying its lines are made-up examples.
  auto* marquee = dynamic_cast<RunTextComp*>(home->contentPane()->GetChild("bottomText"));
  ASSERT_NE(marquee, nullptr);
  auto* note = dynamic_cast<ui::TextField*>(marquee->GetChild("exampleNote"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->visible());
  EXPECT_NE(note->text().find("not other players"), std::string::npos) << note->text();
}

// The marquee's lines carry the game's coin picture: the line is rich text and every game's
// coin address names a picture of the common package.
TEST_F(RedeemHomes, TheMarqueeLinesShowTheGamesCoinPicture) {
  Layout(2);
  auto* home = Open<XRedeemDialogV2>();
  ASSERT_NE(home, nullptr);
  RunTextComp* marquee = nullptr;
  std::function<void(ui::Object*)> find = [&](ui::Object* o) {
    if (auto* m = dynamic_cast<RunTextComp*>(o)) marquee = m;
    if (auto* com = dynamic_cast<ui::Component*>(o))
      for (int i = 0; marquee == nullptr && i < com->numChildren(); ++i) find(com->GetChildAt(i));
  };
  find(home->contentPane());
  ASSERT_NE(marquee, nullptr);
  EXPECT_NE(dynamic_cast<ui::RichTextField*>(marquee->runText()), nullptr);
  for (int g = static_cast<int>(G::ML); g <= static_cast<int>(G::CD); ++g) {
    const auto game = static_cast<G>(g);
    EXPECT_NE(ui::Package::GetItemByURL(XRedeemHelper::GetGameCoinIcon(game)), nullptr) << g;
    EXPECT_NE(ui::Package::GetItemByURL(XRedeemHelper::GetGameCoinIconBig(game)), nullptr) << g;
  }
}

TEST_F(RedeemHomes, Layout2WithoutGamesIsAnEmptyHome) {
  engine::LogCapture log;
  Layout(2);
  NoGamesOffered(2);
  auto* home = Open<XRedeemDialogV2>();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->firstGameBtn(), nullptr);
  EXPECT_EQ(home->itemList()->numChildren(), 0);
  game.Run(1.f);
}

// [SECTION] Layout 3 daily gift

TEST_F(RedeemHomes, Layout3DailyGiftPaysOnceAndAStaleClaimPaysNothing) {
  Layout(3);
  redeem().set_isReceiveGuideVal(true);
  RedeemFixture::Balances(0, 0);
  auto* home = Open<XRedeemDialogV3>();
  ASSERT_NE(home, nullptr);
  auto* box = dynamic_cast<ui::Component*>(home->contentPane()->GetChild("dailyBox"));
  ui::Object* open = box->GetChild("btnOpen");
  EXPECT_EQ(Page(box, "allowOpen"), "yes");
  EXPECT_TRUE(open->touchable());
  Tap(open);
  game.Run(1.f);
  auto* popup = Dialogs().GetDialog<DailyRewardDialogV3>();
  ASSERT_NE(popup, nullptr);
  const XRedeemPresenter::DailyDiamondReward reward = popup->reward();
  const std::int64_t before =
      reward.type == K::Diamond ? XRedeemRewardUtil::diamondAtom() : XRedeemRewardUtil::goldAtom();
  popup->Claim();
  const std::int64_t after =
      reward.type == K::Diamond ? XRedeemRewardUtil::diamondAtom() : XRedeemRewardUtil::goldAtom();
  EXPECT_EQ(after - before, static_cast<std::int64_t>(reward.reward * 10000));
  EXPECT_TRUE(redeem().hasGetDailyDiamond());
  EXPECT_TRUE(XRedeemDialogV3::stopUpdateReward());
  game.Run(2.5f);
  EXPECT_FALSE(XRedeemDialogV3::stopUpdateReward());
  EXPECT_EQ(Page(box, "allowOpen"), "no");
  EXPECT_TRUE(open->grayed());
  EXPECT_FALSE(open->touchable());
  // A popup opened before the gift was taken elsewhere pays nothing when claimed.
  redeem().set_hasGetDailyDiamond(false);
  DailyRewardDialogV3::OpenDialog();
  game.Run(1.f);
  popup = Dialogs().GetDialog<DailyRewardDialogV3>();
  ASSERT_NE(popup, nullptr);
  redeem().set_hasGetDailyDiamond(true);
  const std::int64_t gold = XRedeemRewardUtil::goldAtom(), diamonds = XRedeemRewardUtil::diamondAtom();
  popup->Claim();
  game.Run(2.5f);
  EXPECT_EQ(XRedeemRewardUtil::goldAtom(), gold);
  EXPECT_EQ(XRedeemRewardUtil::diamondAtom(), diamonds);
  EXPECT_EQ(Dialogs().GetDialog<DailyRewardDialogV3>(), nullptr);
}

// The first claim is part of the guide: it stores the guide as received at step 3004.
TEST_F(RedeemHomes, Layout3GuidedClaimStoresTheGuideStep) {
  Layout(3, 3003);
  engine::LogCapture log;  // the guide dialog is another screen's
  XRedeemDialogV3::OpenDialog();
  game.Run(1.f);
  EXPECT_TRUE(Dialogs().GetDialog<XRedeemDialogV3>()->contentPane()->GetChild("guide")->visible());
  DailyRewardDialogV3::OpenDialog();
  game.Run(1.f);
  auto* popup = Dialogs().GetDialog<DailyRewardDialogV3>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isGuide());
  popup->Claim();
  EXPECT_TRUE(redeem().isReceiveGuideVal());
  EXPECT_EQ(redeem().guideId(), 3004);
}

// Test buttons only in test mode.
TEST_F(RedeemHomes, TheTestButtonShowsOnlyInTestMode) {
  for (bool on : {false, true}) {
    Orvane::Util::IsTestMode = on;
    for (int version : {1, 2, 3}) {
      SCOPED_TRACE(std::to_string(version) + (on ? " on" : " off"));
      Layout(version);
      Orvane::SDialog* home = nullptr;
      if (version == 1) home = Open<XRedeemDialog>();
      if (version == 2) home = Open<XRedeemDialogV2>();
      if (version == 3) home = Open<XRedeemDialogV3>();
      ASSERT_NE(home, nullptr);
      EXPECT_EQ(home->contentPane()->GetChild("btnTest")->visible(), on);
      Dialogs().CloseAllDialog();
      game.Run(1.f);
    }
  }
}

}  // namespace
