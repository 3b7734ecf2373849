// The layout-5 redeem home (rows and grades, the example ticker, the records page) and its
// scripted first-visit guide, played on the shipped packages with taps where a player taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/SDialogManager.h"
#include "framework/SPlayer.h"
#include "framework/Util.h"
#include "game/BigTips.h"
#include "game/LevelPresenter.h"
#include "redeem/RedeemGuideDialogV5.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/RedeemScreens.h"
#include "redeem/SelectGameDialogs.h"
#include "redeem/XRedeemDialogV5.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemRewardUtil.h"
#include "redeem/XRedeemSubmitDialogs.h"
#include "sdk/DefaultProxy.h"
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

std::string Shown(ui::Object* obj) {
  auto* t = dynamic_cast<ui::TextField*>(obj);
  return t != nullptr ? t->displayText() : std::string("<no text>");
}

// A fresh install whose A/B value and configuration both name layout 5, with the task and
// key rows on (or off).
struct HomeV5 : ::testing::Test {
  explicit HomeV5(bool taskAndKey = true) : taskAndKey(taskAndKey) {}
  void SetUp() override {
    const int on = taskAndKey ? 1 : 2;
    game.OpenMain();
    game.Run(3.f);
    // After the start, which puts the shipped test values in place; the layout is then
    // decided again, as on a first start, with a configuration made for 5.
    nlohmann::ordered_json ab = sdk::bridge::proxy::DefaultProxy::GetTestJson();
    ab["change_pages_version"] = 5;
    ab["show_add_redeem"] = on;
    ab["open_key"] = on;
    RedeemFixture::SetAb(ab);
    RedeemFixture::UseRedeems([](nlohmann::ordered_json& r) { r["redeemVersion"] = 5; });
    redeem().data->version = 0;
    ASSERT_EQ(redeem().xRedeemVersion(), 5);
    XRedeemPresenter::IsNetworkOk = std::function<bool()>([] { return true; });
    redeem().SetFirstSelectGame(G::FF);
  }
  static XRedeemPresenter& redeem() { return XRedeemPresenter::Instance(); }
  static Orvane::SDialogManager& Dialogs() { return Orvane::SDialogManager::instance(); }
  template <class D>
  D* Wait() {
    D* d = Dialogs().GetDialog<D>();
    for (int f = 0; f < 90 && d != nullptr && !d->touchable(); ++f) {
      game.Frames(1);
      d = Dialogs().GetDialog<D>();
    }
    return d;
  }
  XRedeemDialogV5* OpenHome() {
    RedeemScreens::OpenXRedeemDialogV5();
    return Wait<XRedeemDialogV5>();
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
  static XRedeemItemV5* Row(XRedeemDialogV5* home, K kind) {
    for (XRedeemItemV5* r : home->rows())
      if (r->redeemEntry().outType == kind) return r;
    return nullptr;
  }
  // Gold and diamonds in whole units, the level count toward the task.
  static void Balances(std::int64_t gold, std::int64_t diamonds) { RedeemFixture::Balances(gold, diamonds); }

  bool taskAndKey;
  testsupport::TestModeOn testMode;  // tracking lines are debug lines
  RoadStage game;
};

// [SECTION] Rows and grades

TEST_F(HomeV5, RowsHeadEachLineAndTheirGradesFollowTheStoredChoice) {
  engine::LogCapture log;
  XRedeemDialogV5* home = OpenHome();
  ASSERT_NE(home, nullptr);
  std::vector<int> heads;
  for (XRedeemItemV5* r : home->rows()) heads.push_back(r->redeemId());
  EXPECT_EQ(heads, (std::vector<int>{501, 511, 520, 530}));
  EXPECT_FALSE(redeem().firstEnterRedeem());

  // No grade chosen on a currency line: "default", grey but touchable. Task and Key rows
  // are always "choose".
  XRedeemItemV5* gold = Row(home, K::Gold);
  XRedeemItemV5* diamond = Row(home, K::Diamond);
  ASSERT_NE(gold, nullptr);
  ASSERT_NE(diamond, nullptr);
  for (XRedeemItemV5* r : {gold, diamond}) {
    EXPECT_EQ(Page(r, "item_state"), "default");
    EXPECT_TRUE(r->applyButton()->grayed());
    EXPECT_TRUE(r->applyButton()->touchable());
  }
  EXPECT_EQ(Page(Row(home, K::Task), "item_state"), "choose");
  EXPECT_EQ(Page(Row(home, K::Key), "item_state"), "choose");

  // The third diamond grade, chosen by a tap: stored, lit, and shown by the row.
  Tap(diamond->GradButton(2));
  EXPECT_EQ(redeem().selectGrad_diamond(), 2);
  EXPECT_EQ(diamond->redeemId(), 513);
  EXPECT_EQ(Page(diamond->GradButton(2), "isOn"), "True");
  EXPECT_EQ(Page(diamond, "item_state"), "choose");
  EXPECT_TRUE(diamond->applyButton()->grayed());  // no diamonds for it yet
  EXPECT_TRUE(diamond->applyButton()->touchable());
  Tap(diamond->GradButton(1));
  EXPECT_EQ(Page(diamond->GradButton(2), "isOn"), "False");
  EXPECT_EQ(Page(diamond->GradButton(1), "isOn"), "True");
  EXPECT_EQ(diamond->redeemId(), 512);
  EXPECT_EQ(diamond->redeemEntry().collectTarget, 6000);
  // The same grade again changes nothing.
  diamond->UpdateGrad(1);
  EXPECT_EQ(redeem().selectGrad_diamond(), 1);
  EXPECT_EQ(redeem().selectGrad_gold(), -1);

  // The grade buttons show the main game's amounts (FF's scale is 1.5).
  EXPECT_EQ(Shown(gold->GradButton(0)->GetChild("title")), Orvane::Util::ToThousandString(150));
  // The currency texts name no day, though the day is set on them.
  auto* goldText = dynamic_cast<ui::TextField*>(gold->GetChild("goldText"));
  ASSERT_NE(goldText, nullptr);
  EXPECT_EQ(goldText->displayText().find('{'), std::string::npos);

  // A test reset clears the choice; the row keeps showing the grade it showed.
  redeem().test_ClearDataV5();
  EXPECT_EQ(diamond->selectGradIndex(), -1);
  EXPECT_EQ(diamond->redeemId(), 512);
  EXPECT_EQ(Page(diamond->GradButton(1), "isOn"), "False");
  EXPECT_EQ(Page(diamond, "item_state"), "default");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(HomeV5, AStoredGradePastTheGradeListShowsNoGrade) {
  redeem().set_selectGrad_gold(7);
  engine::LogCapture log;
  XRedeemDialogV5* home = OpenHome();
  ASSERT_NE(home, nullptr);
  XRedeemItemV5* gold = Row(home, K::Gold);
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->selectGradIndex(), -1);
  EXPECT_EQ(gold->redeemId(), 501);
  EXPECT_EQ(Page(gold, "item_state"), "default");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Page(gold->GradButton(i), "isOn"), "False") << i;
  EXPECT_TRUE(log.Contains("lies past the 3 grades"));
}

// A tap on a row's apply button: the submit dialog when the balance holds, else the toast;
// a grey button takes the tap all the same. An item redeemed before and complete again is
// closed to taps, and only that grade.
TEST_F(HomeV5, ApplyTapsOpenTheSubmitDialogOrToastAndARedeemedGradeCloses) {
  engine::LogCapture log;
  struct Case {
    const char* what;
    std::int64_t gold;
    bool opens;
  };
  for (const Case& c : {Case{"not enough", 999999, false}, Case{"enough", 1000000, true}}) {
    Balances(c.gold, 0);
    XRedeemDialogV5* home = OpenHome();
    ASSERT_NE(home, nullptr) << c.what;
    XRedeemItemV5* gold = Row(home, K::Gold);
    Tap(gold->applyButton());
    EXPECT_EQ(Dialogs().GetDialog<XRedeemInputDialog>() != nullptr, c.opens) << c.what;
    if (c.opens) {
      EXPECT_EQ(Dialogs().GetDialog<XRedeemInputDialog>()->redeemId(), 501);
      Dialogs().CloseDialog<XRedeemInputDialog>();
    } else {
      EXPECT_EQ(Toasts(), (std::vector<std::string>{"Not enough"})) << c.what;
    }
    Dialogs().CloseDialog<XRedeemDialogV5>();
    game.Run(1.f);
  }

  Balances(0, 20000);
  ASSERT_EQ(redeem().DoRedeemV5(511, G::FF, "acc"), ResultCode::Ok);
  Balances(0, 20000);
  XRedeemDialogV5* home = OpenHome();
  XRedeemItemV5* diamond = Row(home, K::Diamond);
  Tap(diamond->GradButton(0));
  EXPECT_FALSE(diamond->applyButton()->touchable());
  EXPECT_TRUE(diamond->applyButton()->grayed());
  Tap(diamond->GradButton(1));
  EXPECT_TRUE(diamond->applyButton()->touchable());
  EXPECT_FALSE(diamond->applyButton()->grayed());
}

// The home opens the guide at the steps on the home; other steps leave it closed.
TEST_F(HomeV5, TheHomeResumesTheGuideAtItsOwnSteps) {
  engine::LogCapture log;
  for (int stored : {5009, 5010, 5012, 5014}) {
    redeem().set_guideId(stored);
    XRedeemDialogV5* home = OpenHome();
    ASSERT_NE(home, nullptr);
    auto* guide = Dialogs().GetDialog<RedeemGuideDialogV5>();
    const bool onHome = stored >= 5010 && stored <= 5012;
    ASSERT_EQ(guide != nullptr, onHome) << stored;
    if (guide != nullptr) {
      EXPECT_EQ(guide->step(), stored);
    }
    Dialogs().CloseAllDialog();
    game.Run(1.f);
  }
}

// [SECTION] Ticker

std::vector<ui::Component*> Lines(RecordBoxV5* box) {
  std::vector<ui::Component*> out;
  for (ui::Object* lane : box->lanes()->children())
    for (ui::Object* line : dynamic_cast<ui::Component*>(lane)->children())
      out.push_back(dynamic_cast<ui::Component*>(line));
  return out;
}

TEST_F(HomeV5, TickerLinesCrossInTheirTimeAndFollowTheMainGame) {
  EXPECT_FLOAT_EQ(RecordBoxV5::CrossingTime(0.f, 640.f), 15.f);
  EXPECT_FLOAT_EQ(RecordBoxV5::CrossingTime(320.f, 640.f), 22.5f);

  engine::LogCapture log;
  XRedeemDialogV5* home = OpenHome();
  ASSERT_NE(home, nullptr);
  RecordBoxV5* box = home->recordBox();
  ASSERT_NE(box, nullptr);
  // The box names its lines as made-up examples.
  EXPECT_EQ(Shown(box->GetChild("note")), "Made-up examples, not other players' redeems");
  ASSERT_EQ(Lines(box).size(), 2u);  // one line per lane
  std::vector<std::string> ffAmounts, mlAmounts;
  for (const RedeemShowEntry& e : box->entries()) {
    ffAmounts.push_back(Orvane::Util::ToThousandString(static_cast<double>(e.GetRewardValWithGameID(G::FF))));
    mlAmounts.push_back(Orvane::Util::ToThousandString(static_cast<double>(e.GetRewardValWithGameID(G::ML))));
  }
  auto amountOf = [](ui::Component* line) {
    const std::string text = Shown(line->GetChild("title"));
    return text.substr(text.rfind(' ') + 1);
  };
  for (ui::Component* line : Lines(box))
    EXPECT_NE(std::find(ffAmounts.begin(), ffAmounts.end(), amountOf(line)), ffAmounts.end()) << amountOf(line);

  // A new main game empties the lanes at once and starts a wave in its own scale, each line
  // placed 20 to 250 past the end of its lane.
  redeem().SetFirstSelectGame(G::ML);
  EXPECT_EQ(box->mainGame(), G::ML);
  const std::vector<ui::Component*> wave = Lines(box);
  ASSERT_EQ(wave.size(), 2u);
  std::vector<float> ends;
  std::vector<ui::Ref<ui::Component>> refs;
  for (ui::Component* line : wave) {
    EXPECT_NE(std::find(mlAmounts.begin(), mlAmounts.end(), amountOf(line)), mlAmounts.end()) << amountOf(line);
    const float offset = line->x() - box->lanes()->width();
    EXPECT_GE(offset, 20.f);
    EXPECT_LE(offset, 250.f);
    ends.push_back(RecordBoxV5::CrossingTime(offset, line->width()));
    refs.emplace_back(line);
  }
  // The next wave 12 s later; each line goes when its own crossing ends.
  game.Run(11.9f);
  EXPECT_EQ(Lines(box).size(), 2u);
  game.Run(0.2f);
  EXPECT_EQ(Lines(box).size(), 4u);
  const float last = *std::max_element(ends.begin(), ends.end());
  const float soonest = *std::min_element(ends.begin(), ends.end());
  game.Run(soonest - 12.1f - 0.1f);
  for (const auto& ref : refs) EXPECT_NE(ref.get(), nullptr);
  game.Run(last - soonest + 0.2f);
  for (const auto& ref : refs) EXPECT_EQ(ref.get(), nullptr);
}

// Without a Gold or Diamond item in the table there is no amount to draw: a wave makes no
// lines (and draws from no empty list).
TEST_F(HomeV5, TheTickerMakesNoLinesWithoutCurrencyItems) {
  engine::LogCapture log;
  RedeemFixture::UseRedeems([](nlohmann::ordered_json& r) {
    r["redeemVersion"] = 5;
    nlohmann::ordered_json kept = nlohmann::ordered_json::object();
    for (auto& [k, v] : r["redeemListV5"].items())
      if (v["outType"] != 1 && v["outType"] != 2) kept[k] = v;
    r["redeemListV5"] = kept;
  });
  XRedeemDialogV5* home = OpenHome();
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->recordBox(), nullptr);
  EXPECT_TRUE(home->recordBox()->entries().empty());
  EXPECT_EQ(home->rows().size(), 2u);  // the task and key rows
  game.Run(12.5f);
  EXPECT_TRUE(Lines(home->recordBox()).empty());
  EXPECT_FALSE(log.Contains("ArrayRandom: empty collection"));
}

// [SECTION] Records page

TEST_F(HomeV5, TheRecordsPageListsThisDevicesRecordsOldestFirst) {
  engine::LogCapture log;
  RecordDialogV5::OpenDialog();
  auto* page = Wait<RecordDialogV5>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Page(page->contentPane(), "record_state"), "no");
  Dialogs().CloseDialog<RecordDialogV5>();
  game.Run(1.f);

  // Two orders, the later one of an item the table no longer has.
  auto& records = redeem().data->cashOutRecords;
  RedeemRecordData later;
  later.redeemId = 599;
  later.gameType = static_cast<int>(G::ML);
  later.createTime = RedeemFixture::kNow + 86400;
  records["a_later"] = later;
  RedeemRecordData earlier;
  earlier.redeemId = 502;
  earlier.gameType = static_cast<int>(G::FF);
  earlier.createTime = RedeemFixture::kNow;
  records["z_earlier"] = earlier;

  RecordDialogV5::OpenDialog();
  page = Wait<RecordDialogV5>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Page(page->contentPane(), "record_state"), "yes");
  auto* list = dynamic_cast<ui::List*>(page->contentPane()->GetChild("list"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->numChildren(), 2);
  auto* first = dynamic_cast<ui::Component*>(list->GetChildAt(0));
  auto* second = dynamic_cast<ui::Component*>(list->GetChildAt(1));
  EXPECT_EQ(Shown(first->GetChild("timeText")), "2023-11-14");
  EXPECT_EQ(Shown(second->GetChild("timeText")), "2023-11-15");
  EXPECT_EQ(Shown(first->GetChild("n4")), "Recorded on this device");
  // FF's 200 gold grade at scale 1.5; the unknown item keeps its row with no amount.
  EXPECT_NE(Shown(first->GetChild("title")).find(Orvane::Util::ToThousandString(300)), std::string::npos);
  const std::string missing = Shown(second->GetChild("title"));
  EXPECT_EQ(missing.find("{count"), std::string::npos);
  EXPECT_EQ(missing.substr(missing.size() - 2), " -");
}

// [SECTION] Scripted guide

TEST(GuideV5Cards, CardAmountsRoundDownToTheStepAndNeverBelowIt) {
  struct Case {
    std::int64_t gift, ratio, share, amount;
  };
  const Case cases[] = {{1000, 10, 10000, 1000}, {1000, 10, 3000, 300}, {1000, 10, 125, 10},   {1000, 10, 5, 10},
                        {1000, 10, 12000, 1000}, {1000, 0, 3000, 0},    {3000, 10, 5000, 1500}};
  for (const Case& c : cases)
    EXPECT_EQ(RedeemGuideDialogV5::GuideRewardNum(c.gift, c.ratio, c.share), c.amount)
        << c.gift << " " << c.ratio << " " << c.share;
}

struct GuideV5 : HomeV5 {
  explicit GuideV5(bool taskAndKey = true) : HomeV5(taskAndKey) {}
  void SetUp() override {
    HomeV5::SetUp();
    // The top bar's redeem button: its own action opens the home, then the guide's runs.
    RedeemLayoutContent::LoadCommon();
    ui::Package::AddPackage("ui/XRedeemV5");
    redeemButton = ui::Package::CreateObject("XRedeemV5", "V5SmallButton");
    game.stage->root()->AddChild(redeemButton.get());
    redeemButton->SetXY(100.f, 40.f);
    redeemButton->onClick().Add([] { RedeemScreens::OpenXRedeemDialogV5(); });
    RedeemInitMgr::BtnRedeem = redeemButton;
  }
  RedeemGuideDialogV5* Guide() { return Dialogs().GetDialog<RedeemGuideDialogV5>(); }
  ui::Object* In(const char* path) { return Guide()->contentPane()->GetChildByPath(path); }
  ui::Ref<ui::Object> redeemButton;
};

TEST_F(GuideV5, TheGuideWalksEveryStepAndPaysTheGiftOnce) {
  engine::LogCapture log;
  RedeemScreens::OpenRedeemGuideDialogV5(0);
  ASSERT_TRUE(RedeemScreens::IsRedeemGuideDialogV5Open());
  game.Run(0.2f);
  EXPECT_EQ(Guide()->step(), 5001);
  EXPECT_EQ(redeem().guideId(), 5001);
  Tap(In("BG"));
  EXPECT_EQ(Guide()->step(), 5002);
  game.Run(2.1f);  // the page's own time
  EXPECT_EQ(Guide()->step(), 5003);
  auto* choice = Wait<SelectGameDialogV5>();
  ASSERT_NE(choice, nullptr);
  choice->OnCancel();  // a cancelled choice moves on too
  game.Run(0.6f);
  EXPECT_EQ(Guide()->step(), 5004);
  game.Run(3.1f);
  EXPECT_EQ(Guide()->step(), 5005);
  Tap(In("BG"));
  EXPECT_EQ(Guide()->step(), 5006);
  // The cards face up with their shares of the 3000-diamond gift.
  for (auto [card, amount] :
       {std::pair{"5006.card1", 1500}, std::pair{"5006.card2", 900}, std::pair{"5006.card3", 600}}) {
    auto* face = dynamic_cast<ui::Component*>(In((std::string(card) + ".normal").c_str()));
    ASSERT_NE(face, nullptr) << card;
    EXPECT_EQ(Page(face, "IsOn"), "True") << card;
    EXPECT_EQ(face->text(), XRedeemRewardUtil::ToDiamondString(std::int64_t{amount})) << card;
  }
  game.Run(1.1f);
  EXPECT_EQ(Guide()->step(), 5007);
  EXPECT_EQ(redeem().guideId(), 5007);
  EXPECT_EQ(Page(dynamic_cast<ui::Component*>(In("5006.card1.normal")), "IsOn"), "False");
  game.Run(1.5f);  // the cards gather and spread again
  ui::Object* card3 = In("5006.card3");
  const std::int64_t before = XRedeemRewardUtil::diamondAtom();
  Guide()->OnGuideRewardClick(card3);
  Guide()->OnGuideRewardClick(In("5006.card1"));  // only the first tap counts
  EXPECT_EQ(Guide()->step(), 5008);
  auto* con = Dialogs().GetDialog<RedeemGuideConDialogV5>();
  ASSERT_NE(con, nullptr);
  EXPECT_EQ(con->titleStr(), XRedeemRewardUtil::ToDiamondString(std::int64_t{3000}));
  game.Run(2.1f);
  EXPECT_EQ(XRedeemRewardUtil::diamondAtom() - before, 3000 * 10000);
  EXPECT_TRUE(redeem().isReceiveGuideVal());
  game.Run(2.4f);
  EXPECT_EQ(Dialogs().GetDialog<RedeemGuideConDialogV5>(), nullptr);
  EXPECT_EQ(Guide()->step(), 5009);

  // The redeem button opens the home, then the guide moves to the account box.
  Tap(redeemButton.get());
  game.Frames(2);
  ASSERT_NE(XRedeemDialogV5::instance(), nullptr);
  EXPECT_EQ(Guide()->step(), 5010);
  Tap(In("Btn"));
  EXPECT_EQ(Guide()->step(), 5011);
  Tap(In("Btn"));  // too soon after the last accepted tap
  EXPECT_EQ(Guide()->step(), 5011);
  game.Frames(10);
  Tap(In("Btn"));
  EXPECT_EQ(Guide()->step(), 5012);
  game.Run(5.1f);
  EXPECT_EQ(Guide()->step(), 5013);
  Tap(XRedeemDialogV5::instance()->contentPane()->GetChild("btnBack"));
  game.Run(1.f);
  EXPECT_EQ(redeem().guideId(), 5014);
  EXPECT_FALSE(RedeemScreens::IsRedeemGuideDialogV5Open());
  EXPECT_FALSE(XRedeemDialogV5::isShowing());
  EXPECT_EQ(XRedeemRewardUtil::diamondAtom() - before, 3000 * 10000);  // paid once
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// Where a guide opened at a stored step starts.
TEST_F(GuideV5, AResumedGuideStartsWhereItsStepSays) {
  engine::LogCapture log;
  struct Case {
    int stored;
    bool gameChosen, giftPaid, homeOpen;
    int step;  // -1: closed
  };
  const Case cases[] = {
      {5002, true, false, false, 5004},  {5002, false, false, false, 5001}, {5008, false, true, false, 5009},
      {5008, false, false, false, 5006}, {5007, true, false, false, 5006},  {5010, true, false, false, -1},
      {5011, true, false, true, 5011},   {4999, true, false, false, -1},
  };
  for (const Case& c : cases) {
    if (c.gameChosen) {
      redeem().SetFirstSelectGame(G::FF);
    } else {
      redeem().ClearSelectGameData_Test();
    }
    redeem().set_isReceiveGuideVal(c.giftPaid);
    redeem().set_guideId(0);
    if (c.homeOpen) Redeem::XRedeemDialogV5::OpenDialog();
    RedeemScreens::OpenRedeemGuideDialogV5(c.stored);
    game.Run(0.2f);
    auto* guide = Guide();
    if (c.step < 0) {
      EXPECT_EQ(guide, nullptr) << c.stored;
    } else {
      ASSERT_NE(guide, nullptr) << c.stored;
      EXPECT_EQ(guide->step(), c.step) << c.stored;
      EXPECT_EQ(redeem().guideId(), c.step) << c.stored;
    }
    Dialogs().CloseAllDialog();
    game.Run(1.f);
  }
}

struct GuideV5NoTaskOrKey : GuideV5 {
  GuideV5NoTaskOrKey() : GuideV5(false) {}
};

TEST_F(GuideV5NoTaskOrKey, WithoutTaskAndKeyTheRewardStepLeadsToTheBackButton) {
  engine::LogCapture log;
  Redeem::XRedeemDialogV5::OpenDialog();
  RedeemScreens::OpenRedeemGuideDialogV5(5011);
  game.Run(0.2f);
  ASSERT_NE(Guide(), nullptr);
  EXPECT_EQ(Guide()->step(), 5011);
  game.Run(5.1f);
  EXPECT_EQ(Guide()->step(), 5013);
}

}  // namespace
