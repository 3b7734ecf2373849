// The submit, success and rules dialogs of every layout, and the game choice dialogs with
// their tracking: played on the shipped packages through taps where a player would tap.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/SDialogManager.h"
#include "game/BigTips.h"
#include "game/LevelPresenter.h"
#include "redeem/RedeemDialogSeams.h"
#include "redeem/SelectGameDialogs.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemRewardUtil.h"
#include "redeem/XRedeemSubmitDialogs.h"
#include "redeem/XRedeemUserName.h"
#include "support/RedeemFixture.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"
#include "ui/List.h"

namespace {

using namespace Redeem;
using G = RedeemGameType;
using K = GameOutType;
using testsupport::RoadStage;
using testsupport::TrackLine;

std::string Page(const ui::Component* com, const char* controller) {
  const ui::Controller* c = com != nullptr ? com->GetController(controller) : nullptr;
  const std::string* page = c != nullptr ? c->selectedPage() : nullptr;
  return page != nullptr ? *page : std::string("<none>");
}

// Walks the tree depth first and gathers titles in child order. The two casts are independent, so
// a toast that is itself a component has its children searched too, and a null object matches
// neither.
void CollectToasts(ui::Object* obj, std::vector<std::string>& out) {
  if (auto* tip = dynamic_cast<BigTips*>(obj)) out.push_back(tip->title());
  if (auto* com = dynamic_cast<ui::Component*>(obj))
    for (int i = 0; i < com->numChildren(); ++i) CollectToasts(com->GetChildAt(i), out);
}

// Holds a running main scene with both extra item kinds switched on and the network reported as
// up. The tests set the layout version and the balances themselves, open a dialog, wait for it
// with Wait and then act on it through Tap or its methods.
struct RedeemDialogs : ::testing::Test {
  void SetUp() override {
    // These two switches turn on the Task and Double items; the submit test below has rows for
    // both kinds.
    testsupport::RedeemFixture::SetAb(nlohmann::ordered_json{{"show_add_redeem", 1}, {"dual_currency", 1}});
    game.OpenMain();
    game.Run(3.f);
    XRedeemPresenter::IsNetworkOk = std::function<bool()>([] { return true; });
  }
  static XRedeemPresenter& redeem() { return XRedeemPresenter::Instance(); }
  static Orvane::SDialogManager& Dialogs() { return Orvane::SDialogManager::instance(); }
  // Runs frames until the dialog accepts touches, for at most 90 frames. The pointer is fetched
  // again after each frame because the dialog may have closed in it. A dialog that is not open
  // gives nullptr at once; one that is still untouchable after the limit is returned as it is, so
  // a test that depends on touches checks touchable() itself.
  template <class D>
  D* Wait() {
    D* d = Dialogs().GetDialog<D>();
    for (int f = 0; f < 90 && d != nullptr && !d->touchable(); ++f) {
      game.Frames(1);
      d = Dialogs().GetDialog<D>();
    }
    return d;
  }
  // One frame follows the tap, so that its effects can be checked on return; animations need
  // further frames from the caller.
  void Tap(const ui::Object* obj) {
    testsupport::TapCentre(game.input(), obj);
    game.Frames(1);
  }
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    CollectToasts(game.stage->root(), out);
    return out;
  }
  // Balances are held in atoms, 10000 to a unit; the whole-number division drops any fraction of a
  // unit.
  static std::int64_t Gold() { return XRedeemRewardUtil::goldAtom() / 10000; }
  static std::int64_t Diamonds() { return XRedeemRewardUtil::diamondAtom() / 10000; }

  // Declared before the stage, so it is constructed first and destroyed last, and test mode covers
  // the stage's whole life.
  testsupport::TestModeOn testMode;  // tracking lines are debug lines
  RoadStage game;
};

TEST_F(RedeemDialogs, TheNameRuleRemovesLineBreaksOnly) {
  // The line feed alone is taken out; the carriage return and the tab in the second name stay.
  EXPECT_EQ(XRedeemUserName::RemoveLineFeeds("ab\ncd\n"), "abcd");
  EXPECT_EQ(XRedeemUserName::RemoveLineFeeds("a b\tc\r"), "a b\tc\r");
  struct Case {
    const char* name;
    bool valid;
  };
  // Length is counted in UTF-16 units and needs at least 3, and a name of nothing but blanks fails
  // whatever its length. Blanks around a letter count: " a " has 3 units and passes. The emoji
  // alone has 2 units and fails; with one more letter it has 3.
  const Case cases[] = {{"", false},
                        {"ab", false},
                        {"   ", false},
                        {" \t ", false},
                        {"abc", true},
                        {" a ", true},
                        {"\xF0\x9F\x98\x80", false} /* one pair: 2 units */,
                        {"\xF0\x9F\x98\x80x", true}};
  for (const Case& c : cases) EXPECT_EQ(XRedeemUserName::IsMatch(c.name), c.valid) << c.name;
  // Up to 16 units are shown unchanged; the 17th causes the cut to 16 and the dots.
  EXPECT_EQ(XRedeemUserName::GetShowName("0123456789abcdef"), "0123456789abcdef");
  EXPECT_EQ(XRedeemUserName::GetShowName("0123456789abcdefg"), "0123456789abcdef...");
  // The pair at units 16 and 17 is left out whole.
  EXPECT_EQ(XRedeemUserName::GetShowName("0123456789abcde\xF0\x9F\x98\x80z"), "0123456789abcde...");
}

// Every kind through the submit dialog of layout 6: what is spent, the order, the dialog
// that follows, and the one toast for any refusal.
TEST_F(RedeemDialogs, TheSubmitDispatchesEveryKindAndRefusesWithOneToast) {
  redeem().set_xRedeemVersion(6);
  redeem().SetFirstSelectGame(G::FF);
  bool skinSpends = false;
  std::vector<std::pair<G, int>> skinCalls;
  // Stands in for the spending of skin chips: it notes each call and answers with the row's
  // skinSpends, which the loop sets before the dialog opens.
  RedeemDialogSeams::CostSkinChip = std::function<bool(G, int)>([&](G g, int id) {
    skinCalls.emplace_back(g, id);
    return skinSpends;
  });
  // One submission: the balances and level before it, the typed name, and the toast and balances
  // expected after it. The after values are written out in full, so a refusal that still spends
  // something fails.
  struct Row {
    const char* what;
    K kind;
    int id;
    std::int64_t gold, diamonds;
    int level;
    bool skinSpends;
    const char* name;
    bool ok;
    const char* toast;  // nullptr: none
    std::int64_t goldAfter, diamondsAfter;
  };
  // The limits are tried from both sides: gold passes at 3000000 and fails one below. Double needs
  // both currencies, 1000000 gold and 8000 diamonds, and spends neither when gold is short by 1.
  // Task compares the level with its target, so level 4 passes, level 2 fails, and both balances
  // stay at 3.
  const Row rows[] = {
      {"gold", K::Gold, 201, 3000000, 5, 1, false, "player1", true, nullptr, 0, 5},
      {"gold short", K::Gold, 201, 2999999, 5, 1, false, "player1", false, "Not enough", 2999999, 5},
      {"diamonds", K::Diamond, 101, 7, 10000, 1, false, "player1", true, nullptr, 7, 0},
      {"double", K::Double, 601, 1000000, 8000, 1, false, "player1", true, nullptr, 0, 0},
      {"double gold short: also 9", K::Double, 601, 999999, 8000, 1, false, "player1", false, "Not enough", 999999,
       8000},
      {"task reached", K::Task, 301, 3, 3, 4, false, "player1", true, nullptr, 3, 3},
      {"task not reached: also 9", K::Task, 301, 3, 3, 2, false, "player1", false, "Not enough", 3, 3},
      {"no such item: also 9", K::Gold, 999, 3, 3, 1, false, "player1", false, "Not enough", 3, 3},
      {"skin spent", K::Skin, 41, 3, 3, 1, true, "player1", true, nullptr, 3, 3},
      {"skin refused", K::Skin, 41, 3, 3, 1, false, "player1", false, "Not enough", 3, 3},
      {"two characters", K::Gold, 201, 3000000, 0, 1, false, "ab", false,
       "Please enter a name of at least 3 characters", 3000000, 0},
      {"three spaces", K::Gold, 201, 3000000, 0, 1, false, "   ", false, "Please enter a name of at least 3 characters",
       3000000, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Toasts of the row before could still be on the stage and would upset the count of exactly
    // one.
    BigTips::ClearBigTips();
    testsupport::RedeemFixture::Balances(row.gold, row.diamonds);
    LevelPresenter::Instance().SetLevelNum(row.level);
    skinSpends = row.skinSpends;
    skinCalls.clear();
    // Orders pile up over the rows, so the check below is on the growth and not on the total.
    const size_t orders = redeem().GetCashOutRecords().size();
    XRedeemInputDialog::OpenDialogWith(G::FF, row.kind, row.id);
    auto* dialog = Wait<XRedeemInputDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->input(), nullptr);
    dialog->input()->SetText(row.name);
    engine::LogCapture log;
    Tap(dialog->contentPane()->GetChildByPath("node.btnOk"));
    game.Frames(2);
    // An accepted submission closes the input dialog and brings up the success dialog; a refused
    // one leaves the input open for another try.
    EXPECT_EQ(Dialogs().GetDialog<XRedeemInputDialog>() == nullptr, row.ok);
    auto* success = Wait<XRedeemSuccessDialog>();
    EXPECT_EQ(success != nullptr, row.ok);
    const std::vector<std::string> toasts = Toasts();
    if (row.toast != nullptr) {
      ASSERT_EQ(toasts.size(), 1u);
      EXPECT_EQ(toasts[0], row.toast);
    } else {
      EXPECT_TRUE(toasts.empty());
    }
    EXPECT_EQ(Gold(), row.goldAfter);
    EXPECT_EQ(Diamonds(), row.diamondsAfter);
    // A skin redeem succeeds without leaving an order in the records.
    const bool order = row.ok && row.kind != K::Skin;
    EXPECT_EQ(redeem().GetCashOutRecords().size(), orders + (order ? 1 : 0));
    // A skin row reaches the seam exactly once, whether the spending succeeds or is refused. The
    // other kinds must not touch it, and a name that is too short has to be turned down before it.
    EXPECT_EQ(skinCalls.size(), row.kind == K::Skin && std::string(row.toast ? row.toast : "") !=
                                                           "Please enter a name of at least 3 characters"
                                    ? 1u
                                    : 0u);
    if (success != nullptr) {
      EXPECT_EQ(success->gameType(), G::FF);
      EXPECT_EQ(success->outType(), row.kind);
      EXPECT_EQ(success->redeemId(), row.id);
      if (row.kind != K::Skin) {
        // The kind is tracked as its number and the game as its name.
        EXPECT_TRUE(log.Contains(
            TrackLine("d_redeem_sus", "eb_key1,FF#eb_key2," + std::to_string(static_cast<int>(row.kind)) + "#")));
      }
      // The success dialog has to be gone before the next row, or Wait would find this one and
      // take it for the new result.
      Tap(success->contentPane()->GetChildByPath("node.btnOk"));
      game.Run(1.f);
      EXPECT_EQ(Dialogs().GetDialog<XRedeemSuccessDialog>(), nullptr);
    } else {
      // After a refusal the input dialog is still open and the pointer still good, so it is closed
      // here to give the next row a fresh one.
      dialog->Close();
      game.Run(1.f);
    }
    // Moves the game clock on by a second, so that the orders of two rows do not carry the same
    // time.
    Orvane::SPlayer::curTime += 1;
  }
}

// A name typed over two lines reaches the order without the break; the stored account name
// is put in and shortened in the prompt, and never replaced by the typed one.
TEST_F(RedeemDialogs, TheSubmittedNameLosesItsLineBreaksAndTheAccountStays) {
  redeem().set_xRedeemVersion(2);
  redeem().SetFirstSelectGame(G::ML);
  // The name is stored for ML, the main game, while the dialog opens for FF; the text put in is
  // therefore the main game's account and not that of the item's game.
  redeem().SetUserName(G::ML, "a-very-long-account-name");
  testsupport::RedeemFixture::Balances(0, 10000);
  XRedeemInputDialog::OpenDialogWith(G::FF, K::Diamond, 101);  // an item of another game
  auto* dialog = Wait<XRedeemInputDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->input()->text(), "a-very-long-account-name");
  // The field holds the whole name; the prompt alone is cut, to the first 16 characters and the
  // dots.
  EXPECT_EQ(dialog->input()->promptText(), "a-very-long-acco...");
  ui::Component* box = dynamic_cast<ui::Component*>(dialog->contentPane()->GetChild("inputBox"));
  EXPECT_EQ(Page(box, "tabColor"), "white");
  // The focus events are called directly to follow the box through its pages: white before, pink
  // with status focus during, blur after. The prompt is emptied on focus.
  dialog->input()->onFocusIn().Call();
  EXPECT_EQ(Page(box, "tabColor"), "pink");
  EXPECT_EQ(Page(box, "status"), "focus");
  EXPECT_EQ(dialog->input()->promptText(), "");
  dialog->input()->SetText("two\nlines");
  dialog->input()->onFocusOut().Call();
  EXPECT_EQ(Page(box, "status"), "blur");
  // Submitting from the text field takes the same way as the confirm button and ends in the
  // success dialog.
  dialog->input()->Submit();
  game.Frames(2);
  ASSERT_NE(Dialogs().GetDialog<XRedeemSuccessDialog>(), nullptr);
  bool found = false;
  // The key of the new order is not known here, so all records are searched for the cleaned name:
  // "two\nlines" has become "twolines".
  for (const auto& [key, order] : redeem().GetCashOutRecords()) found |= order.centerText == "twolines";
  EXPECT_TRUE(found);
  EXPECT_EQ(redeem().mainGameUserName(), "a-very-long-account-name");
}

// The network down between the item's check and the submission still reads 9, not 7.
TEST_F(RedeemDialogs, ARefusedNetworkShowsNotEnough) {
  redeem().set_xRedeemVersion(6);
  // The gold is exactly what item 201 costs, as the accepted row above shows, which leaves the
  // network as the one reason for the refusal.
  testsupport::RedeemFixture::Balances(3000000, 0);
  // Replaces the answer set in SetUp, before the dialog is opened.
  XRedeemPresenter::IsNetworkOk = std::function<bool()>([] { return false; });
  XRedeemInputDialog::OpenDialogWith(G::FF, K::Gold, 201);
  auto* dialog = Wait<XRedeemInputDialog>();
  ASSERT_NE(dialog, nullptr);
  dialog->input()->SetText("player");
  dialog->Submit();
  ASSERT_EQ(Toasts().size(), 1u);
  EXPECT_EQ(Toasts()[0], "Not enough");
  EXPECT_NE(Dialogs().GetDialog<XRedeemInputDialog>(), nullptr);
  // The refusal must come before any spending, so the balance is untouched.
  EXPECT_EQ(Gold(), 3000000);
}

// Every layout opens its own components; the rules dialog tracks its showing.
TEST_F(RedeemDialogs, EveryLayoutHasItsSubmitSuccessAndRulesPages) {
  for (int version : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(version);
    redeem().set_xRedeemVersion(version);
    // A new capture for each layout, so the tracking line of an earlier pass cannot satisfy this
    // one.
    engine::LogCapture log;
    XRedeemRuleDialog::OpenDialog();
    auto* rule = Wait<XRedeemRuleDialog>();
    ASSERT_NE(rule, nullptr);
    EXPECT_TRUE(log.Contains(TrackLine("s_instructions", "")));
    Tap(rule->contentPane()->GetChildByPath("node.btnClose"));
    game.Run(1.f);
    EXPECT_EQ(Dialogs().GetDialog<XRedeemRuleDialog>(), nullptr);
    // Opened directly, with no redeem before it; the dialog works from the game, kind and id it is
    // given.
    XRedeemSuccessDialog::OpenDialogWith(G::PM, K::Gold, 201);
    auto* ok = Wait<XRedeemSuccessDialog>();
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->touchable());
    ASSERT_NE(ok, nullptr);
    // The loader brings in a component of its own, and the game picture is the icon of that inner
    // component, so both levels are checked for null before it is read.
    auto* icon = dynamic_cast<ui::Loader*>(ok->contentPane()->GetChildByPath("gameTypeIcon.icon"));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->component(), nullptr);
    EXPECT_EQ(icon->component()->icon(), "ui://XCommon/gameIcon-PM");
    ok->Close();
    game.Run(1.f);
    XRedeemInputDialog::OpenDialogWith(G::PM, K::Gold, 201);
    auto* in = Wait<XRedeemInputDialog>();
    ASSERT_NE(in, nullptr);
    EXPECT_NE(in->input(), nullptr);
    in->Close();
    game.Run(1.f);
  }
}

TEST_F(RedeemDialogs, TheLayout5SkinSubmitDoesSomethingOnlyForSkin) {
  redeem().set_xRedeemVersion(5);
  int spends = 0;
  // Counts the calls and accepts each of them: the counter is raised before the comparison, so the
  // first call already answers true.
  RedeemDialogSeams::CostSkinChipV5 = std::function<bool(G)>([&](G) { return ++spends > 0; });
  XRedeemInputDialogV5::OpenDialogWith(G::FF, K::Gold);
  auto* dialog = Wait<XRedeemInputDialogV5>();
  ASSERT_NE(dialog, nullptr);
  dialog->input()->SetText("player");
  dialog->Submit();
  game.Frames(2);
  // A Gold submission here has no effect at all: nothing spent, no toast, and the dialog stays
  // open.
  EXPECT_EQ(spends, 0);
  EXPECT_NE(Dialogs().GetDialog<XRedeemInputDialogV5>(), nullptr);
  EXPECT_TRUE(Toasts().empty());
  dialog->Close();
  game.Run(1.f);
  // The same steps with Skin call the seam once and lead to the layout's own success dialog.
  XRedeemInputDialogV5::OpenDialogWith(G::FF, K::Skin);
  dialog = Wait<XRedeemInputDialogV5>();
  ASSERT_NE(dialog, nullptr);
  dialog->input()->SetText("player");
  dialog->Submit();
  game.Frames(2);
  EXPECT_EQ(spends, 1);
  EXPECT_NE(Dialogs().GetDialog<XRedeemSuccessDialogV5>(), nullptr);
}

// [SECTION] Game choice

// Layout 6: the first offered game is picked at once; confirming a first choice runs the
// banner flight into the account input; a re-choice closes, counts and tracks.
TEST_F(RedeemDialogs, Layout6ChoiceAndReselection) {
  redeem().set_xRedeemVersion(6);
  std::vector<G> accountOpened;
  // Returning nullptr means no account input appears over the dialog; the test notes the game and
  // later plays the way back itself through AccountBack.
  RedeemDialogSeams::OpenAccountInputV6 = std::function<ui::Object*(G)>([&](G g) -> ui::Object* {
    accountOpened.push_back(g);
    return nullptr;
  });
  // The dialog's list must follow this order, since the indexes below are used for both.
  const std::vector<GameShowEntry> games = redeem().GetSelectableGames();
  ASSERT_GE(games.size(), 2u);
  // Started before the dialog opens because showing it is what writes the first tracking line.
  engine::LogCapture log;
  SelectGameDialogV6::OpenDialog();
  auto* dialog = Wait<SelectGameDialogV6>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(log.Contains(TrackLine("s_choose_first_game", "eb_key1,6#")));
  EXPECT_FALSE(log.Contains("s_reselect_game"));
  EXPECT_EQ(dialog->choice().curSelectGame, games[0].gameType);
  EXPECT_EQ(dialog->curSelectIndex(), 0);
  ui::Object* confirm = dialog->contentPane()->GetChildByPath("node.btnConfirm");
  ASSERT_NE(confirm, nullptr);
  EXPECT_FALSE(confirm->grayed());
  auto* list = dynamic_cast<ui::List*>(dialog->contentPane()->GetChildByPath("node.list"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->numChildren(), static_cast<int>(games.size()));
  EXPECT_EQ(list->GetChildAt(0)->icon(), "ui://XRedeemV6/choose_img_" + RedeemGameTypeName(games[0].gameType));
  // A tap on another entry moves the selection: the old entry has to go back to "no" when the new
  // one turns to "yes".
  Tap(list->GetChildAt(1));
  EXPECT_EQ(dialog->choice().curSelectGame, games[1].gameType);
  EXPECT_EQ(Page(dynamic_cast<ui::Component*>(list->GetChildAt(1)), "select"), "yes");
  EXPECT_EQ(Page(dynamic_cast<ui::Component*>(list->GetChildAt(0)), "select"), "no");
  Tap(confirm);
  EXPECT_EQ(redeem().firstSelectGame(), games[1].gameType);
  const std::string code = RedeemGameTypeName(games[1].gameType);
  // The second value tells the two cases apart: 2 for this first choice, 1 for the re-choice
  // further down.
  EXPECT_TRUE(log.Contains(TrackLine("reselect_game", "eb_key1," + code + "#eb_key2,2#")));
  // Touches are off during the flight, so a second tap cannot confirm again; AccountBack turns
  // them on later.
  EXPECT_FALSE(dialog->touchable());
  game.Run(1.5f);
  EXPECT_EQ(accountOpened, std::vector<G>{games[1].gameType});
  ASSERT_NE(Dialogs().GetDialog<SelectGameDialogV6>(), nullptr);  // stays under the account input
  dialog->AccountBack();
  EXPECT_TRUE(dialog->touchable());
  // Emptied here to show that choose_first_game is tracked by the closing and not by the
  // confirmation.
  log.Clear();
  dialog->Close();
  game.Run(1.f);
  EXPECT_TRUE(log.Contains(TrackLine("choose_first_game", "eb_key1," + code + "#")));

  // A re-choice of the same game: one more count, the event again, and the dialog closes.
  int changed = 0;
  redeem().listener.OnMainGameChanged(&changed, [&] { ++changed; });
  log.Clear();
  // Opening with a game makes this a re-choice: that game is preselected, another showing event is
  // tracked, and btnReconfirm is the button to use.
  SelectGameDialogV6::OpenDialogWith(games[1].gameType);
  dialog = Wait<SelectGameDialogV6>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->choice().curSelectGame, games[1].gameType);
  EXPECT_EQ(dialog->curSelectIndex(), 1);
  EXPECT_TRUE(log.Contains(TrackLine("s_reselect_game", "")));
  Tap(dialog->contentPane()->GetChildByPath("node.btnReconfirm"));
  game.Run(1.f);
  EXPECT_EQ(changed, 1);
  // One from the first choice and one from the re-choice; picking the same game again still
  // counts.
  EXPECT_EQ(redeem().GetGameSelectTimes(games[1].gameType), 2);
  EXPECT_TRUE(log.Contains(TrackLine("reselect_game", "eb_key1," + code + "#eb_key2,1#")));
  EXPECT_EQ(Dialogs().GetDialog<SelectGameDialogV6>(), nullptr);
  EXPECT_FALSE(log.Contains("eventName:choose_first_game"));
  // The presenter outlives this function, and the callback writes to its local counter.
  redeem().listener.Remove(&changed);
}

// Layouts 3 and 5 start with nothing picked and the confirm button greyed and untouchable
// until a game is picked; a cancelled first choice tracks "Error".
TEST_F(RedeemDialogs, Layouts3And5StartWithNothingPicked) {
  for (int version : {3, 5}) {
    SCOPED_TRACE(version);
    redeem().set_xRedeemVersion(version);
    engine::LogCapture log;
    // The two layouts have unrelated dialog classes, so the shared checks go through the base
    // pointer; the version decides which class the casts below may name.
    Orvane::SDialog* d = nullptr;
    if (version == 3) {
      d = SelectGameDialogV3::OpenDialog();
      d = Wait<SelectGameDialogV3>();
    } else {
      d = SelectGameDialogV5::OpenDialog();
      d = Wait<SelectGameDialogV5>();
    }
    ASSERT_NE(d, nullptr);
    const GameChoice& c =
        version == 3 ? static_cast<SelectGameDialogV3*>(d)->choice() : static_cast<SelectGameDialogV5*>(d)->choice();
    // G::Error is the value for nothing picked, and its name is what the cancelled choice tracks
    // further down.
    EXPECT_EQ(c.curSelectGame, G::Error);
    ASSERT_NE(c.btnConfirm.get(), nullptr);
    EXPECT_TRUE(c.btnConfirm->grayed());
    EXPECT_EQ(c.gameBtns.size(), redeem().GetSelectableGames().size());
    EXPECT_TRUE(log.Contains(TrackLine("s_choose_first_game", "eb_key1," + std::to_string(version) + "#")));
    ui::Object* cancel = d->contentPane()->GetChild("btnCancel");
    ASSERT_NE(cancel, nullptr);
    Tap(cancel);
    game.Run(1.f);
    EXPECT_TRUE(log.Contains(TrackLine("choose_first_game", "eb_key1,Error#")));
    // The cancel event belongs to a re-choice; leaving a first choice must not write it.
    EXPECT_FALSE(log.Contains("cancel_reselect_game"));
    EXPECT_FALSE(SelectGameDialogV3::isShowing() || SelectGameDialogV5::isShowing());
  }
}

// Layout 5: a confirmation slides the sheet out; the dialog takes touches again 0.1 s after
// the 0.3 s slide and then closes. A re-choice cancelled tracks the cancel.
TEST_F(RedeemDialogs, Layout5SlidesOutAndCloses) {
  redeem().set_xRedeemVersion(5);
  SelectGameDialogV5::OpenDialog();
  auto* d = Wait<SelectGameDialogV5>();
  ASSERT_NE(d, nullptr);
  const G first = redeem().GetSelectableGames().front().gameType;
  // The pick is made by a direct call, the confirmation by a real tap, which works because the
  // pick has just ungreyed the button.
  d->OnClickGameBtn(first);
  EXPECT_FALSE(d->choice().btnConfirm->grayed());
  engine::LogCapture log;
  Tap(d->choice().btnConfirm.get());
  EXPECT_EQ(redeem().firstSelectGame(), first);
  EXPECT_FALSE(d->touchable());
  // 0.2 s lies inside the 0.3 s slide, so the dialog must still be there; the further second
  // covers the rest of the slide, the 0.1 s wait and the closing.
  game.Run(0.2f);
  EXPECT_NE(Dialogs().GetDialog<SelectGameDialogV5>(), nullptr);
  game.Run(1.f);
  EXPECT_EQ(Dialogs().GetDialog<SelectGameDialogV5>(), nullptr);
  EXPECT_TRUE(log.Contains(TrackLine("choose_first_game", "eb_key1," + RedeemGameTypeName(first) + "#")));

  log.Clear();
  SelectGameDialogV5::OpenDialogWith(first);
  d = Wait<SelectGameDialogV5>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Page(d->contentPane(), "isReselect"), "yes");
  // The close call returns the length of the slide in seconds, the time the sheet needs before the
  // dialog can go.
  EXPECT_FLOAT_EQ(d->OnCloseCliclk(), 0.3f);
  game.Run(1.f);
  EXPECT_FALSE(SelectGameDialogV5::isShowing());
  EXPECT_FALSE(log.Contains("eventName:choose_first_game"));
}

TEST_F(RedeemDialogs, Layout3FirstChoiceOpensTheAccountInput) {
  redeem().set_xRedeemVersion(3);
  std::vector<G> opened;
  RedeemDialogSeams::OpenAccountInputV3 = std::function<void(G)>([&](G g) { opened.push_back(g); });
  SelectGameDialogV3::OpenDialog();
  auto* d = Wait<SelectGameDialogV3>();
  ASSERT_NE(d, nullptr);
  // The last game is taken so that a choice that fell back to the first entry would be noticed.
  const G g = redeem().GetSelectableGames().back().gameType;
  d->OnClickGameBtn(g);
  // In this layout the account input opens within the confirmation itself, so no frames are run
  // before the check.
  d->OnConfirm();
  EXPECT_EQ(opened, std::vector<G>{g});
  EXPECT_TRUE(SelectGameDialogV3::isShowing());  // until the account input closes it
  // A refused confirmation keeps the dialog and shows the code.
  SelectGameDialogV3* again = d;
  // Setting the pick back to nothing makes the next confirmation fail: one toast, and the account
  // input is not opened a second time.
  again->OnClickGameBtn(G::Error);
  again->OnConfirm();
  ASSERT_EQ(Toasts().size(), 1u);
  EXPECT_EQ(opened.size(), 1u);
}

// Layouts 1 and 2: the main game, then up to two further games, with toast 37 and the
// replacement of slot 1 for a third; closing runs the guide check and tracks both slots.
TEST_F(RedeemDialogs, Layouts1And2PickTheMainGameThenTwoMore) {
  redeem().set_xRedeemVersion(2);
  int guideChecks = 0;
  RedeemDialogSeams::CheckXRedeemGuide = std::function<void()>([&] { ++guideChecks; });
  const std::vector<GameShowEntry> games = redeem().GetSelectableGames();
  // Four are needed: the main game, two to fill the further slots, and one more to overflow them.
  ASSERT_GE(games.size(), 4u);
  engine::LogCapture log;
  RedeemSelectGameDialog::OpenDialog();
  auto* d = Wait<RedeemSelectGameDialog>();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(log.Contains(TrackLine("s_choose_first_game", "eb_key1,2#")));
  ASSERT_EQ(d->tabs().size(), games.size());
  ui::Object* submit = d->contentPane()->GetChild("btnSubmit");
  EXPECT_TRUE(submit->grayed());
  const G a = games[0].gameType, b = games[1].gameType, c = games[2].gameType, e = games[3].gameType;
  d->OnTap(a);
  EXPECT_EQ(d->pickedFirst(), a);
  EXPECT_FALSE(submit->grayed());
  d->OnTap(a);  // a second tap clears the pick
  // An empty pick is the value 0 in this dialog, not G::Error as in layouts 3 and 5.
  EXPECT_EQ(d->pickedFirst(), static_cast<G>(0));
  EXPECT_TRUE(submit->grayed());
  d->OnTap(a);
  // The first submission stores the main game at once and turns the same dialog to its second
  // step; it does not close it.
  d->OnSubmit();
  EXPECT_EQ(redeem().firstSelectGame(), a);
  EXPECT_TRUE(log.Contains(TrackLine("choose_first_game", "eb_key1," + RedeemGameTypeName(a) + "#")));
  EXPECT_TRUE(log.Contains(TrackLine("s_choose_next_game", "")));
  EXPECT_FALSE(d->isSelectFirst());
  // Lets the change to the second step play out before the further games are tapped.
  game.Run(1.5f);
  d->OnTap(b);
  d->OnTap(c);
  EXPECT_TRUE(Toasts().empty());
  // With b and c in the slots, e is still taken: the toast appears, b keeps slot 0 and e pushes c
  // out of slot 1.
  d->OnTap(e);  // both slots taken
  ASSERT_EQ(Toasts().size(), 1u);
  EXPECT_EQ(Toasts()[0], "You can add at most two more games");
  EXPECT_EQ(d->pickedFurther()[0], b);
  EXPECT_EQ(d->pickedFurther()[1], e);
  d->OnTap(b);  // a picked further game clears its slot
  EXPECT_EQ(d->pickedFurther()[0], static_cast<G>(0));
  // The picks are now empty and e. Storing closes the gap, so e becomes the second game and the
  // third stays empty.
  d->OnSubmit();
  game.Run(1.f);
  EXPECT_EQ(redeem().secondSelectGame(), e);  // a single further game lands in slot 0
  EXPECT_EQ(redeem().thirdSelectGame(), static_cast<G>(0));
  EXPECT_EQ(guideChecks, 1);
  // Tracking reports the slots as they were picked, gap included: 0 for slot 0 and e for slot 1,
  // unlike the stored order.
  EXPECT_TRUE(log.Contains(TrackLine("choose_next_game", "eb_key1,0#eb_key2," + RedeemGameTypeName(e) + "#")));
  EXPECT_FALSE(RedeemSelectGameDialog::isShowing());
}

}  // namespace
