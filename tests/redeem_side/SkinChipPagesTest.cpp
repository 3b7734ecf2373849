// The skin-chip pages of every redeem layout on the shipped packages: their rows against the
// chips held, a skin redeemed through the submit dialog, the video claim's refusals and the
// cooldown shown, and the configured pictures looked up only in their package.

#include "redeem_side/SkinChipPages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Device.h"
#include "engine/Log.h"
#include "framework/EngineAccess.h"
#include "framework/LanguageMgr.h"
#include "framework/SAssetsManager.h"
#include "framework/SDialogManager.h"
#include "framework/SPlayer.h"
#include "framework/Util.h"
#include "game/BigTips.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/RedeemScreens.h"
#include "redeem/RunTextComp.h"
#include "redeem/XRedeemHelper.h"
#include "redeem/XRedeemSubmitDialogs.h"
#include "redeem/XRedeemUiObjPool.h"
#include "redeem_side/SkinRewardWidgets.h"
#include "redeem_side/SkinUtil.h"
#include "support/RedeemFixture.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Package.h"
#include "ui/Text.h"

namespace {

using G = RedeemGameType;
using testsupport::RedeemFixture;
using testsupport::RoadStage;
using Json = nlohmann::ordered_json;

std::string Page(const ui::Component* com, const char* controller) {
  const ui::Controller* c = com != nullptr ? com->GetController(controller) : nullptr;
  const std::string* page = c != nullptr ? c->selectedPage() : nullptr;
  return page != nullptr ? *page : std::string("<none>");
}

std::string Text(const ui::TextField* t) { return t != nullptr ? t->text() : std::string("<none>"); }

// Walks the tree depth first and appends titles in child order. An object that is not a component
// has no children to visit and ends its branch.
void CollectToasts(ui::Object* obj, std::vector<std::string>& out) {
  if (auto* tip = dynamic_cast<BigTips*>(obj)) out.push_back(tip->title());
  if (auto* com = dynamic_cast<ui::Component*>(obj))
    for (int i = 0; i < com->numChildren(); ++i) CollectToasts(com->GetChildAt(i), out);
}

// Builds the expected text through the same language table, keyed by the code's name, so the tests
// do not depend on one language's wording.
std::string ToastOf(ResultCode code) { return Orvane::LanguageMgr::GetLanguageText(ResultCodeName(code)); }

// Runs the main screen with the redeem switches on and the network reported as up. A test picks a
// layout with Layout(), opens its page with Open(), sets chips with Hold() and reads the result
// from the page's own widgets. Layout() has to come before Open(), since the page is built from
// the version and slots it stores.
struct SkinPages : ::testing::Test {
  void SetUp() override {
    RedeemFixture::SetAb(Json{{"game_gold_switch", 1}, {"show_add_redeem", 1}});
    game.OpenMain();
    game.Run(2.f);
    XRedeemPresenter::IsNetworkOk = std::function<bool()>([] { return true; });
  }
  void Layout(int version, std::vector<int> slots = {2, 1, 3}) {
    // The version goes both into the redeem data and into the presenter, so the two agree when the
    // page opens.
    RedeemFixture::UseRedeems([&](Json& r) { r["redeemVersion"] = version; });
    redeem().set_xRedeemVersion(version);
    redeem().set_guideId(9999);
    redeem().data->selectGameList = std::move(slots);
  }
  static XRedeemPresenter& redeem() { return XRedeemPresenter::Instance(); }
  static SkinChipPresenter& chips() { return SkinChipPresenter::Instance(); }
  static Orvane::SDialogManager& Dialogs() { return Orvane::SDialogManager::instance(); }
  template <class D>
  D* Open(int layout) {
    // Opening goes through the same entry the screens use, and the dialog is then looked up by its
    // type D.
    RedeemScreens::OpenSkinChipDialog(layout);
    D* d = Dialogs().GetDialog<D>();
    // Waits for the dialog to accept touches, for at most 90 frames. It is looked up again after
    // every frame, so a dialog that closes meanwhile ends the loop with null. The result can
    // therefore be null, and callers check it.
    for (int f = 0; f < 90 && d != nullptr && !d->touchable(); ++f) {
      game.Frames(1);
      d = Dialogs().GetDialog<D>();
    }
    return d;
  }
  void CloseAll() {
    Dialogs().CloseAllDialog();
    // Gives the closing dialogs a second to finish before the next case opens a page or a pool is
    // counted.
    game.Run(1.f);
  }
  void Tap(const ui::Object* obj) {
    // A failed ASSERT leaves this helper only; the calling test goes on with a recorded failure.
    ASSERT_NE(obj, nullptr);
    testsupport::TapCentre(game.input(), obj);
    game.Frames(1);
  }
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    // Searches from the stage root, so toasts still showing from earlier taps are included.
    CollectToasts(game.stage->root(), out);
    return out;
  }
  bool Toasted(ResultCode code) {
    for (const std::string& t : Toasts())
      if (t == ToastOf(code)) return true;
    return false;
  }
  // Sets the skin's chips to `units` exactly.
  static void Hold(G g, int id, std::int64_t units) {
    // An add of 0 through this test call empties the skin, which makes the following add an exact
    // amount. For 0 units the first call is already enough.
    chips().test_AddRewardChipCount(g, id, 0);
    if (units > 0) chips().test_AddRewardChipCount(g, id, units);
  }
  // Submits the open submit dialog with a valid name; the chips spent by the redeem.
  std::int64_t SubmitAndSpent(G g, int id) {
    auto* submit = Dialogs().GetDialog<Redeem::XRedeemInputDialog>();
    // EXPECT is used because gtest's ASSERT needs a void function. The -1 returned below cannot
    // match a skin's size, so the caller's comparison fails too.
    EXPECT_NE(submit, nullptr);
    if (submit == nullptr) return -1;
    EXPECT_EQ(submit->gameType(), g);
    EXPECT_EQ(submit->outType(), GameOutType::Skin);
    EXPECT_EQ(submit->redeemId(), id);
    // Read before Submit, since the redeem takes the chips; the half second run afterwards lets
    // the spending land before the second reading.
    const std::int64_t before = chips().GetCurRewardChipData(g, id).curCount;
    submit->input()->SetText("player1");
    submit->Submit();
    game.Run(0.5f);
    return before - chips().GetCurRewardChipData(g, id).curCount;
  }

  // Declared ahead of the stage, so test mode is on before the stage is built and lasts until it
  // is gone. The rows' test buttons depend on it.
  testsupport::TestModeOn testMode;
  RoadStage game;
};

// The chips needed for a complete skin, in units. 10000 units read as one chip on the page: 50000
// units show as "5".
std::int64_t SizeOf(G game, int id) { return SkinChipPresenter::Instance().GetSkinChipShowEntry(game, id).maxCount; }

// [SECTION] Layout 1

TEST_F(SkinPages, Layout1ListsEveryGameOnItsTabAndRedeemsACompleteSkin) {
  Layout(1);
  auto* page = Open<SkinChipDialog>(1);
  ASSERT_NE(page, nullptr);
  const std::vector<G> games = chips().AllGameTypes();
  ASSERT_EQ(page->topItems().size(), games.size());
  EXPECT_EQ(page->gameIndex(), 1);
  EXPECT_EQ(Page(page->contentPane(), "tabGame"), "game_1");
  EXPECT_EQ(Page(page->topItems()[1].get(), "tabActive"), "show");
  // This guide id belongs to the skin presenter and is separate from the 9999 that Layout() gives
  // the redeem presenter.
  EXPECT_EQ(chips().guideId(), 1);
  // Sums the rows over all tabs. It is compared with the page's row list here and with the pool
  // after closing.
  std::size_t total = 0;
  for (std::size_t i = 0; i < games.size(); ++i) {
    auto* list = dynamic_cast<ui::List*>(page->contentPane()->GetChild("game_list_" + std::to_string(i)));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(static_cast<std::size_t>(list->numChildren()), chips().GetSkinChipShowList(games[i]).size());
    total += static_cast<std::size_t>(list->numChildren());
  }
  EXPECT_EQ(page->rows().size(), total);

  // The first tab shows its list and its game's banner.
  Tap(page->topItems()[0].get());
  EXPECT_EQ(page->gameIndex(), 0);
  EXPECT_EQ(Page(page->contentPane(), "tabGame"), "game_0");
  EXPECT_EQ(dynamic_cast<ui::Loader*>(page->names()["banner"].asObject())->url(),
            RedeemInitMgr::GetSkinBannerIcon(games[0]));

  // Rows follow the chips: half a skin reads as a bar text and a claim; a complete skin
  // redeems through the submit dialog, which spends exactly its size.
  SkinChipItem* row = page->rows().front().get();
  // With the first tab on screen, the front row can be tapped at its centre; a row in a hidden
  // list could not.
  ASSERT_NE(row, nullptr);
  const G g = row->showEntry().gameType;
  const int id = row->showEntry().skinChipId;
  const std::int64_t size = SizeOf(g, id);
  // No frame runs between this change and the checks below, so the row must refresh as soon as the
  // chips change.
  Hold(g, id, size / 2);
  EXPECT_EQ(Text(row->progressTitle()), SkinUtil::ToValueString(size / 2) + "/" + SkinUtil::ToValueString(size));
  EXPECT_EQ(Page(row, "tabBtn"), "claim");
  EXPECT_EQ(row->progressBar()->value(), static_cast<double>(size / 2));
  Tap(row->btnClaim());  // the claim's checks pass: the chip reward dialog of a video claim
  EXPECT_TRUE(Toasts().empty());
  EXPECT_NE(Dialogs().GetDialog<SkinChipRewardDialog>(), nullptr);
  // The reward dialog is closed and given a second to leave, so that the next tap reaches the row
  // and not the dialog over it.
  Dialogs().CloseDialog<SkinChipRewardDialog>();
  game.Run(1.f);
  // The 5 spare chips tell spending the skin's size from emptying the skin: exactly 50000 units
  // must remain.
  Hold(g, id, size + 50000);
  EXPECT_EQ(Page(row, "tabBtn"), "redeem");
  Tap(row->btnRedeem());
  EXPECT_EQ(SubmitAndSpent(g, id), size);
  EXPECT_EQ(chips().GetCurRewardChipData(g, id).curCount, 50000);

  // Closing gives the rows back to the pool.
  CloseAll();
  EXPECT_EQ(XRedeemUiObjPool::instance().PooledCount(SkinChipItem::UI_URL), total);
}

TEST_F(SkinPages, RowsShowTheClaimStateAndTheCooldownEndingOnTheNextSecond) {
  Layout(1);
  auto* page = Open<SkinChipDialog>(1);
  ASSERT_NE(page, nullptr);
  page->SetTopItemIndex(0);  // the first list is the one on screen
  SkinChipItem* row = page->rows().front().get();
  const G g = row->showEntry().gameType;
  const int id = row->showEntry().skinChipId;
  const std::int64_t size = SizeOf(g, id);
  // Fetched once and read again later, so the text must be updated in the same field. Text() copes
  // if the child is missing.
  auto* time = dynamic_cast<ui::TextField*>(row->btnClaim()->GetChild("time"));

  // A tenth of a chip short: not redeemable and nothing to claim.
  Hold(g, id, size - 1000);
  // The page name and the button's visibility are separate: the row stays on "claim" while the
  // claim button itself is hidden.
  EXPECT_EQ(Page(row, "tabBtn"), "claim");
  EXPECT_FALSE(row->btnClaim()->visible());
  EXPECT_FALSE(row->btnClaim()->touchable());

  // A claim granted by video starts the cooldown; a tap during it is refused.
  Hold(g, id, 0);
  // The source argument makes this count as a video claim, which Hold() does not do. 1000 units
  // are a tenth of a chip, far from completing the skin.
  chips().AddRewardChipCount(g, id, 1000, SkinFromId::skinShop_video);
  EXPECT_TRUE(row->btnClaim()->visible());
  EXPECT_EQ(Page(row->btnClaim(), "tab"), "cooling");
  EXPECT_EQ(Text(time), Orvane::Util::FormatSeconds(SkinChipPresenter::kVideoCooldown, 3));
  Tap(row->btnClaim());
  EXPECT_TRUE(Toasted(ResultCode::WaitInfo));
  // The cooldown ends while the page is open: the next second shows the claim, 0 left.
  const std::int64_t later = (Orvane::Util::localTimeStamp() + SkinChipPresenter::kVideoCooldown + 1) * 1000;
  // The clock works in milliseconds and the timestamp in seconds, hence the factor 1000. The extra
  // second puts the time just past the cooldown's end.
  Orvane::EngineAccess::Device().SetClock([later] { return later; });
  // Moving the clock alone redraws nothing; the row waits for the second tick sent next.
  EXPECT_EQ(Page(row->btnClaim(), "tab"), "cooling");
  Orvane::SPlayer::listener().EmitEvent(Orvane::SPlayer::EventType::OnSecondTick);
  EXPECT_EQ(Page(row->btnClaim(), "tab"), "title");
  EXPECT_EQ(Text(time), Orvane::Util::FormatSeconds(0, 3));

  // The daily count used up: "limit", and a tap is refused for today.
  for (int i = 0; i < chips().skinChipConfig()->videoLimitCount; ++i)
    chips().AddRewardChipCount(g, id, 0, SkinFromId::skinShop_video);
  chips().test_coolingTime(g, id, 10 * SkinChipPresenter::kVideoCooldown);
  // The loop makes videoLimitCount claims on top of the one above, so with a limit of 5 there
  // would be 6 in all. The limit is shown in preference to the cooldown.
  EXPECT_EQ(Page(row->btnClaim(), "tab"), "limit");
  Tap(row->btnClaim());
  EXPECT_TRUE(Toasted(ResultCode::ContinueTomorrowTps));

  // In test mode "+0" empties the skin and clears its cooldown and daily count.
  auto* tests = dynamic_cast<ui::List*>(row->GetChild("testList"));
  ASSERT_NE(tests, nullptr);
  EXPECT_TRUE(tests->visible());
  ASSERT_EQ(tests->numChildren(), 8);
  // The button is picked by position and its title checked before the tap, so a reordered list
  // fails here instead of adding chips.
  auto* zero = dynamic_cast<ui::Button*>(tests->GetChildAt(5));
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->title(), "+0");
  Tap(zero);
  EXPECT_EQ(chips().GetCurRewardChipData(g, id).curCount, 0);
  EXPECT_EQ(chips().GetCurRewardChipData(g, id).dayVideoCount, 0);
  // Back on "title" although the limit had been reached, which shows that the row refreshed from
  // the cleared state.
  EXPECT_EQ(Page(row->btnClaim(), "tab"), "title");
}

TEST_F(SkinPages, AVideoClaimPassingItsChecksOpensTheRewardDialogAimedAtTheRow) {
  Layout(2);
  std::vector<std::pair<G, int>> opened;
  ui::Object* aim = nullptr;
  // Replaces the opening of the reward dialog, so the test sees which game, skin and target object
  // the claim passes on.
  SkinChipPages::OpenVideoClaim = std::function<void(G, const SkinChipShowEntry&, ui::Object*)>(
      [&](G g, const SkinChipShowEntry& e, ui::Object* end) {
        opened.emplace_back(g, e.skinChipId);
        aim = end;
      });
  auto* page = Open<SkinChipDialogV2>(2);
  ASSERT_NE(page, nullptr);
  auto* row = dynamic_cast<SkinChipItemV2*>(page->itemList()->GetChildAt(0));
  ASSERT_NE(row, nullptr);
  Tap(row->btnClaim());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], std::make_pair(page->shownGame(), row->skinChipId()));
  // The end object is the row's own progress bar, not the button that was tapped.
  EXPECT_EQ(aim, row->progressBar());
}

// The redeem entry's layout-1 preload makes rows ahead of time, one a frame; the page then
// takes them from the pool instead of making new ones.
TEST_F(SkinPages, TheLayout1PreloadPoolsRowsThePageTakes) {
  Layout(1);
  XRedeemUiObjPool& pool = XRedeemUiObjPool::instance();
  // Rows left in the pool would spoil the exact count expected after the preload.
  pool.Clear();
  const auto& preload = XRedeemSkinSeams::PreloadSkinRowsV1.get();
  ASSERT_TRUE(preload);
  preload();
  // One row is made per frame, so this leaves two frames to spare.
  game.Frames(SkinChipPages::kPreloadRows + 2);
  ASSERT_EQ(pool.PooledCount(SkinChipItem::UI_URL), static_cast<std::size_t>(SkinChipPages::kPreloadRows));
  auto* page = Open<SkinChipDialog>(1);
  ASSERT_NE(page, nullptr);
  const std::size_t rows = page->rows().size();
  ASSERT_GT(rows, 0u);
  // If 8 rows were preloaded and the page showed 5, 3 would remain; with 8 or more shown, none
  // would. A page that made new rows while pooled ones were free would leave too many.
  EXPECT_EQ(pool.PooledCount(SkinChipItem::UI_URL),
            rows >= static_cast<std::size_t>(SkinChipPages::kPreloadRows) ? 0u : SkinChipPages::kPreloadRows - rows);
}

// [SECTION] Layout 2

TEST_F(SkinPages, Layout2ShowsTheExampleMarqueeAndRedeemsFromTheShownGame) {
  Layout(2);
  auto* page = Open<SkinChipDialogV2>(2);
  ASSERT_NE(page, nullptr);
  const std::vector<GameShowEntry> games = redeem().GetGameShowList();
  ASSERT_FALSE(games.empty());
  EXPECT_EQ(page->gameList()->numChildren(), static_cast<int>(games.size()));
  // No tab has been tapped yet, so the page starts on the first game of the list.
  EXPECT_EQ(page->shownGame(), games.front().gameType);
  EXPECT_EQ(static_cast<std::size_t>(page->itemList()->numChildren()),
            chips().GetSkinChipShowList(games.front().gameType).size());
  // The marquee carries its "examples" label.
  auto* marquee = dynamic_cast<RunTextComp*>(page->names()["bottomText"].asObject());
  ASSERT_NE(marquee, nullptr);
  auto* note = dynamic_cast<ui::TextField*>(marquee->GetChild("exampleNote"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->visible());
  EXPECT_EQ(note->text(), Orvane::LanguageMgr::GetLanguageText("redeem_marquee_note"));

  // Another tab lists that game's skins; a complete one redeems.
  ASSERT_GE(games.size(), 2u);
  Tap(page->gameList()->GetChildAt(1));
  const G g = games[1].gameType;
  EXPECT_EQ(page->shownGame(), g);
  // Fetched after the tab tap, because the list now holds the rows of the other game.
  auto* row = dynamic_cast<SkinChipItemV2*>(page->itemList()->GetChildAt(0));
  ASSERT_NE(row, nullptr);
  const int id = row->skinChipId();
  // Holding exactly the size is the boundary: it already counts as complete.
  Hold(g, id, SizeOf(g, id));
  EXPECT_EQ(Page(row, "tabBtn"), "redeem");
  EXPECT_EQ(Text(row->progressTitle()),
            SkinUtil::ToValueString(SizeOf(g, id)) + "/" + SkinUtil::ToValueString(SizeOf(g, id)));
  Tap(row->btnRedeem());
  EXPECT_EQ(SubmitAndSpent(g, id), SizeOf(g, id));
}

// [SECTION] Layouts 3 and 6

TEST_F(SkinPages, Layouts3And6ListTheMainGamesCardsAndATapRedeems) {
  // The two layouts have different dialog classes but fill their lists with the same card type, so
  // the checks after the branch are shared.
  for (int layout : {3, 6}) {
    SCOPED_TRACE(layout);
    Layout(layout);
    redeem().SetFirstSelectGame(G::PM);
    ui::List* list = nullptr;
    if (layout == 3) {
      auto* page = Open<SkinChipDialogV3>(3);
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->mainGame(), G::PM);
      list = page->list();
    } else {
      auto* page = Open<SkinChipDialogV6>(6);
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->mainGame(), G::PM);
      list = page->list();
    }
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(static_cast<std::size_t>(list->numChildren()), chips().GetSkinChipShowList(G::PM).size());
    // A card is both the display and the button: the taps below go to the card itself.
    auto* card = dynamic_cast<SkinCardItem*>(list->GetChildAt(0));
    ASSERT_NE(card, nullptr);
    const int id = card->skinChipId();
    auto* picture = dynamic_cast<ui::Loader*>(card->GetChildByPath("iconLoader.icon"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->url(), "ui://XCommon/" + card->showEntry().cardUrl);
    // Below a complete skin a tap is refused; complete, it redeems through the submit.
    Hold(G::PM, id, SizeOf(G::PM, id) / 2);
    Tap(card);
    EXPECT_TRUE(Toasted(ResultCode::NotEnoughSkinChip));
    // The same card is used again without reopening the page, so it must judge each tap by the
    // chips held at that moment.
    Hold(G::PM, id, SizeOf(G::PM, id));
    Tap(card);
    EXPECT_EQ(SubmitAndSpent(G::PM, id), SizeOf(G::PM, id));
    // Closes this layout's page before the loop switches the version.
    CloseAll();
  }
}

// With no game chosen the page shows the game list's first game; its cards refresh with
// that game, not with the stored main game, which is then no game at all.
TEST_F(SkinPages, CardsRefreshWithThePagesOwnGameWhenNoneIsChosen) {
  for (int layout : {3, 6}) {
    SCOPED_TRACE(layout);
    Layout(layout, {0, 0, 0});
    // With all three slots at 0 no main game is stored, so the expected game comes from the front
    // of the game list.
    const G shown = redeem().GetGameList().front();
    ui::List* list = layout == 3 ? Open<SkinChipDialogV3>(3)->list() : Open<SkinChipDialogV6>(6)->list();
    ASSERT_NE(list, nullptr);
    auto* card = dynamic_cast<SkinCardItem*>(list->GetChildAt(0));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->gameType(), shown);
    const int id = card->skinChipId();
    // The refresh is what is tested: a card looking up its chips under the stored main game would
    // miss these 5 chips.
    Hold(shown, id, 50000);
    EXPECT_EQ(Text(card->progressTitle()), "5/" + SkinUtil::ToValueString(SizeOf(shown, id)));
    // The bar counts in units while its text counts in chips: 50000 against "5".
    EXPECT_EQ(card->progressBar()->value(), 50000.0);
    CloseAll();
  }
}

TEST_F(SkinPages, Layout6FollowsAMainGameChangeWithCardsAndBanner) {
  Layout(6);
  redeem().SetFirstSelectGame(G::FF);
  auto* page = Open<SkinChipDialogV6>(6);
  ASSERT_NE(page, nullptr);
  auto* banner = page->contentPane()->GetChildByPath("banner.iLabel");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->icon(), RedeemInitMgr::GetGameIconV6(G::FF));
  // Kept to compare by identity: a rebuilt list would hold another object in this place.
  ui::Object* first = page->list()->GetChildAt(0);
  redeem().SetFirstSelectGame(G::FF);  // the same game: nothing is rebuilt
  EXPECT_EQ(page->list()->GetChildAt(0), first);
  redeem().SetFirstSelectGame(G::LOL);
  // One frame is given for the change to reach the list before its first card is fetched anew.
  game.Frames(1);
  EXPECT_EQ(page->mainGame(), G::LOL);
  EXPECT_EQ(banner->icon(), RedeemInitMgr::GetGameIconV6(G::LOL));
  auto* card = dynamic_cast<SkinCardItem*>(page->list()->GetChildAt(0));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->gameType(), G::LOL);
}

// [SECTION] Layout 5

TEST_F(SkinPages, Layout5ShowsTheUniversalBarAndRedeemsTheSetOnce) {
  Layout(5);
  redeem().SetFirstSelectGame(G::RB);
  const std::int64_t target = chips().skinChipTargetAtom();
  // One state of the universal bar: the units held and whether the set was cashed out, then the
  // expected bar value and the apply button's look and touch.
  struct Case {
    std::int64_t units;
    bool cashedOut;
    double value;
    bool grayed;
    bool touchable;
  };
  // The bar shows whole chips, rounded down. With a target of 1000000 units, 995000 give 99, the
  // full target gives 100, and double gives 200, beyond the maximum of 100. Short of the target
  // the button is grayed yet still touchable, so it can answer a tap; after a cash-out it is
  // grayed and dead, however many chips are held.
  const Case cases[] = {
      {target - 5000, false, static_cast<double>(target / 10000 - 1), true, true},
      {target, false, static_cast<double>(target / 10000), false, true},
      {target * 2, true, static_cast<double>(target / 5000), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    // Chips and the cash-out flag are set before the page opens, so every case checks a freshly
    // built page.
    chips().set_curSkinChipNumAtom(c.units);
    chips().set_IsCashOutV5(c.cashedOut);
    auto* page = Open<SkinChipDialogV5>(5);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->mainGame(), G::RB);
    EXPECT_EQ(Page(page->contentPane(), "game_type"), "RB");
    EXPECT_EQ(page->progressBar()->value(), c.value);
    EXPECT_EQ(page->progressBar()->max(), static_cast<double>(target / 10000));
    EXPECT_EQ(Text(page->progressTitle()), SkinUtil::ToValueString(c.units) + "/" + SkinUtil::ToValueString(target));
    EXPECT_EQ(page->btnApply()->grayed(), c.grayed);
    EXPECT_EQ(page->btnApply()->touchable(), c.touchable);
    auto* tips = page->names()["tipsText"].asRichTextField();
    ASSERT_NE(tips, nullptr);
    // Looks in the displayed text, so the target must really appear in what the player reads.
    EXPECT_NE(tips->displayText().find(SkinUtil::ToValueString(target)), std::string::npos);
    CloseAll();
  }
  // Below the target the button refuses; at it, the layout-5 submit opens for the game.
  chips().set_IsCashOutV5(false);
  chips().set_curSkinChipNumAtom(target - 5000);
  auto* page = Open<SkinChipDialogV5>(5);
  ASSERT_NE(page, nullptr);
  // Calls the handler directly, so the refusal is checked apart from the tap's route to it.
  page->DoRedeem();
  EXPECT_TRUE(Toasted(ResultCode::NotEnough));
  EXPECT_EQ(Dialogs().GetDialog<Redeem::XRedeemInputDialogV5>(), nullptr);
  // The argument is not in the units used above: adding 1 covers the missing 5000 units. The open
  // page must turn the button active without being reopened.
  chips().AddRewardChipCountV5(1);
  EXPECT_FALSE(page->btnApply()->grayed());
  Tap(page->btnApply());
  EXPECT_NE(Dialogs().GetDialog<Redeem::XRedeemInputDialogV5>(), nullptr);
}

// [SECTION] Pictures and rows named by authored text

TEST_F(SkinPages, ConfiguredPicturesResolveOnlyThroughThePackagesItemIndex) {
  Layout(1);
  RedeemScreens::OpenSkinChipDialog(1);  // loads the packages
  game.Frames(1);
  struct Case {
    const char* package;
    const char* item;
    const char* url;
  };
  // The first two names are items of their packages and give a URL. The others must give an empty
  // string: an empty name, a full URL, relative paths, a name the package lacks and a package that
  // does not exist. The name is matched whole, so a valid beginning as in "skinCard_1/../finger"
  // is not enough.
  const Case cases[] = {
      {"XCommon", "skinCard_1", "ui://XCommon/skinCard_1"},
      {"XSkinChipV1", "skinIcon_2", "ui://XSkinChipV1/skinIcon_2"},
      {"XCommon", "", ""},
      {"XCommon", "ui://Main/finger", ""},
      {"XCommon", "../Main/finger", ""},
      {"XCommon", "skinCard_1/../finger", ""},
      {"XCommon", "nothing_here", ""},
      {"NoSuchPackage", "skinCard_1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.package) + "/" + c.item);
    EXPECT_EQ(SkinChipPages::ItemUrl(c.package, c.item), c.url);
  }
}

// A package without the row component: the pool answers nothing and the page shows no row
// rather than a broken one.
TEST_F(SkinPages, Layout1AddsNoRowThePoolCouldNotMake) {
  Layout(1);
  // Rows pooled earlier would still be handed out after the package lost the component, and the
  // page would then show rows.
  XRedeemUiObjPool::instance().Clear();
  // The loaded package is taken out first, so that the edited copy added below is the one the pool
  // finds.
  ui::Package::RemovePackage(SkinChipPages::kPkgV1);
  std::ifstream in(std::string(BT_ASSETS_DIR) + "/ui/XSkinChipV1.json");
  std::stringstream text;
  text << in.rdbuf();
  Json pkg = Json::parse(text.str());
  Json& comps = pkg["components"];
  for (auto it = comps.begin(); it != comps.end(); ++it) {
    // The row component is found by its authored name; the rest of the package stays as shipped,
    // so the page itself can still be built.
    if ((*it)["name"] == "皮肤兑换列表-item") {
      comps.erase(it);
      // Leaves the loop at once, because the erase has invalidated the iterator.
      break;
    }
  }
  ui::Package::AddPackageFromText(pkg.dump(), "XSkinChipV1 without rows");
  // Started before the page opens, since the message is logged while the rows are being made.
  engine::LogCapture log;
  auto* page = Open<SkinChipDialog>(1);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->rows().empty());
  EXPECT_TRUE(log.Contains("no skin row"));
  // The tabs do not depend on the rows, so there is still one for each game.
  EXPECT_EQ(page->topItems().size(), chips().AllGameTypes().size());
}

}  // namespace
