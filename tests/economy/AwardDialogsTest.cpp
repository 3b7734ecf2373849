// The sign-in, task and reward dialogs on the running game: what their rows show, what their
// buttons pay (once, whatever is tapped while a claim is under way), the bottom bar's buttons
// that open them, and the hint icons' pooled flight to the top bar.
#include "economy/AwardDialogs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "economy/AwardHelper.h"
#include "economy/AwardMgr.h"
#include "economy/RewardPresenter.h"
#include "economy/TipsAnimation.h"
#include "engine/Log.h"
#include "framework/SDialogManager.h"
#include "framework/STopUILayer.h"
#include "framework/SUiKitExtend.h"
#include "framework/Util.h"
#include "game/BottomView.h"
#include "game/GamePresenter.h"
#include "game/MainScene.h"
#include "game/TopView.h"
#include "redeem/SkinRewardChips.h"
#include "redeem/XRedeemHelper.h"
#include "sdk/AdSdkIdentify.h"
#include "sdk/AdSdkPresenter.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Stage.h"
#include "ui/Text.h"

namespace {

using Award::AwardPresenter;
using Award::DailyTaskDialog;
using Award::DailyTaskEntry;
using Award::RewardDialog;
using Award::SignDialog;
using Award::TaskRewardType;
using testsupport::RoadStage;

AwardPresenter& Awards() { return AwardPresenter::Instance(); }
GamePresenter& Game() { return GamePresenter::Instance(); }
Reward::RewardPresenter& Wallet() { return Reward::RewardPresenter::Instance(); }
Orvane::SDialogManager& Dialogs() { return Orvane::SDialogManager::instance(); }

std::string Page(const ui::Component* com, const char* controller) {
  const ui::Controller* c = com != nullptr ? com->GetController(controller) : nullptr;
  const std::string* page = c != nullptr ? c->selectedPage() : nullptr;
  return page != nullptr ? *page : std::string("<none>");
}

// What a text shows, template variables filled in.
std::string Shown(const ui::Object* obj) {
  const auto* text = dynamic_cast<const ui::TextField*>(obj);
  return text != nullptr ? text->displayText() : obj != nullptr ? obj->text() : std::string("<none>");
}

void PayVideo() { GameSdk::AdSdkPresenter::Instance().listener().EmitVideoAdReward(RewardDialog::jiVideo()); }

// The skin reward group a skin task's dialog embeds: two cards of 10 chips each, and a note
// of every grant it is asked for.
class RecordingGroup : public ui::Component, public SkinRewardChips {
 public:
  std::vector<int>* grants = nullptr;
  void Build() {
    SetSize(600, 300);
    for (int n = 1; n <= 2; ++n) {
      auto* card = ui::Create<ui::Component>();
      card->SetName("card_" + std::to_string(n));
      auto* count = ui::Create<ui::TextField>();
      count->SetName("chipCount");
      count->SetText("10");
      card->AddChild(count);
      AddChild(card);
    }
  }
  int SkinCount() const override { return 2; }
  void RewardChip(int mul) override { grants->push_back(mul); }
  std::string Shown(int n) const { return GetChildByPath("card_" + std::to_string(n) + ".chipCount")->text(); }
};

class AwardDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AwardPresenter::links->openSignDialogDelay = [] {};
    game.OpenMain();
    game.Run(1.f);  // past the first clicks' interval
  }
  testsupport::TestModeOn testMode;  // the tracking lines are debug lines
  // The shipped task of `index` with its target reached.
  static DailyTaskEntry Reached(int index) {
    Game().SetDailyPassLevelCnt(10);
    Game().SetWatchVideoCnt(3);
    Game().SetUseTipCnt(2);
    Game().SetOnlineTime(600);
    for (const auto& e : Awards().GetTaskList()) {
      if (e.index == index) return e;
    }
    ADD_FAILURE() << "no task " << index;
    return {};
  }
  RewardDialog* Open(const DailyTaskEntry& e) {
    RewardDialog* d = RewardDialog::OpenDialogWith(Award::RewardType::DailyTask, e);
    game.Frames(45);  // shown and touchable
    return d;
  }
  void Tap(Orvane::SDialog* dialog, const char* path) {
    testsupport::TapChild(game.input(), dialog->contentPane(), path);
  }
  RoadStage game;
};

// Gold and diamond tasks: the plain claim pays the shown amount, the video claim its factor
// times after counting the label up; whatever is tapped or paid after a claim has started
// pays nothing more, while every paid video still counts for the video task.
TEST_F(AwardDialogTest, AGoldOrDiamondTaskPaysOnceByEitherClaim) {
  struct Case {
    int index;
    RewardItemType kind;
    bool video;
  };
  const Case cases[] = {{0, RewardItemType::Gold, false},
                        {0, RewardItemType::Gold, true},
                        {1, RewardItemType::Diamond, false},
                        {1, RewardItemType::Diamond, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + (c.video ? " video" : " plain"));
    Awards().ClearTaskData();
    DailyTaskEntry e = Reached(c.index);
    RewardDialog* d = Open(e);
    ASSERT_NE(d, nullptr);
    const DailyTaskEntry shown = d->entry();  // the amount to pay, coefficients applied
    EXPECT_EQ(Page(d->contentPane(), "rewardType"), c.kind == RewardItemType::Gold ? "Gold" : "Diamond");
    const char* label = c.kind == RewardItemType::Gold ? "GoldLabel.title" : "DiamondLabel.title";
    const std::string amount = c.kind == RewardItemType::Gold ? Wallet().ToGoldString(shown.rewardVal)
                                                              : Wallet().ToDiamondString(shown.rewardVal);
    EXPECT_NE(Shown(d->contentPane()->GetChildByPath(label)).find(amount), std::string::npos);
    EXPECT_NE(Shown(d->contentPane()->GetChildByPath("btnAD.title")).find("2"), std::string::npos);

    const std::int64_t before = Wallet().GetAtomCount(c.kind);
    const int videos = Game().WatchVideoCnt();
    const double factor = c.video ? shown.doubleFactor : 1.0;
    const double paid = c.kind == RewardItemType::Gold ? Reward::RewardPresenter::ToGoldUnit(shown.rewardVal * factor)
                                                       : Wallet().ToDiamondUnit(shown.rewardVal * factor);
    if (c.video) {
      PayVideo();
      EXPECT_EQ(Game().WatchVideoCnt(), videos + 1);
      EXPECT_TRUE(Awards().data().waitClaimDailyTask.has_value());  // kept until the payout
      game.Run(0.2f);
      Tap(d, "btnNoThanks");  // while the label counts up
      PayVideo();             // a second video
      EXPECT_EQ(Game().WatchVideoCnt(), videos + 2);
      game.Run(0.2f);
      const std::string doubled = c.kind == RewardItemType::Gold ? Wallet().ToGoldString(shown.rewardVal * factor)
                                                                 : Wallet().ToDiamondString(shown.rewardVal * factor);
      EXPECT_NE(Shown(d->contentPane()->GetChildByPath(label)).find(doubled), std::string::npos);
    } else {
      Tap(d, "btnNoThanks");
    }
    game.Run(1.f);
    EXPECT_FALSE(RewardDialog::isShowing());
    EXPECT_EQ(Wallet().GetAtomCount(c.kind) - before, Reward::RewardPresenter::ToAtomUnit(paid));
    EXPECT_TRUE(Awards().IsTaskClaimed(c.index));
    EXPECT_FALSE(Awards().data().waitClaimDailyTask.has_value());
  }
}

// A skin task's chips come from the embedded group: the plain claim grants them once, 0.5 s
// after the dialog closed; the video claim shows the cards multiplied and grants them times
// the factor's whole part. Neither button nor a second video grants again in that window.
TEST_F(AwardDialogTest, ASkinTaskGrantsTheGroupsChipsOnceAfterTheDelay) {
  std::vector<int> grants;
  RecordingGroup* group = nullptr;
  XRedeemSkinSeams::GetSkinRewardGroup = [&](int mul) -> ui::Object* {
    EXPECT_EQ(mul, 1);
    group = ui::Create<RecordingGroup>();
    group->grants = &grants;
    group->Build();
    return group;
  };
  AwardPresenter::links->isSkinChipOff = [] { return false; };
  struct Case {
    bool video;
    double factor;
    std::string shownAfterVideo;
    int mul;
  };
  const Case cases[] = {{false, 2, "10", 1}, {true, 2, "20", 2}, {true, 1.5, "10", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.video ? "video x" : "plain x") + std::to_string(c.factor));
    Awards().ClearTaskData();
    grants.clear();
    DailyTaskEntry e = Reached(3);
    ASSERT_EQ(e.rewardType, TaskRewardType::Skin);
    e.doubleFactor = c.factor;
    RewardDialog* d = Open(e);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(d->skinGroup(), group);
    EXPECT_EQ(group->parent(), Orvane::STopUILayer::instance());
    EXPECT_EQ(Page(d->contentPane(), "rewardType"), "Skin");
    ui::Object* slot = d->contentPane()->GetChild("SkinGroup");
    const ui::Vec2 centre = Orvane::SUiKitExtend::ConvertToTargetXY(slot, Orvane::STopUILayer::instance(), 0.5f, 0.5f);
    EXPECT_NEAR(group->x(), centre.x, 1.f);
    EXPECT_NEAR(group->y(), centre.y, 1.f);

    ui::Ref<ui::Object> groupRef = group->ref();
    if (c.video) {
      PayVideo();
      game.Run(0.35f);  // the cards have counted up
      EXPECT_EQ(group->Shown(1), c.shownAfterVideo);
      EXPECT_EQ(group->Shown(2), c.shownAfterVideo);
      Tap(d, "btnNoThanks");
      PayVideo();
      EXPECT_TRUE(RewardDialog::isShowing());  // closes once the chips are granted
    } else {
      Tap(d, "btnNoThanks");
      EXPECT_FALSE(RewardDialog::isShowing());
    }
    EXPECT_TRUE(grants.empty());
    EXPECT_TRUE(Awards().data().waitClaimDailyTask.has_value());
    EXPECT_FALSE(Awards().IsTaskClaimed(3));
    game.Run(c.video ? 0.25f : 0.6f);
    EXPECT_EQ(grants, std::vector<int>{c.mul});
    EXPECT_TRUE(Awards().IsTaskClaimed(3));
    EXPECT_FALSE(Awards().data().waitClaimDailyTask.has_value());
    EXPECT_EQ(groupRef.get() != nullptr ? groupRef->parent() : nullptr, nullptr);  // off the top layer
    game.Run(0.5f);
    EXPECT_FALSE(RewardDialog::isShowing());
    if (ui::Object* g = groupRef.get()) g->Dispose();
    group = nullptr;
  }
}

// Without a group (no skin-chip widgets in the game) a skin task is paid in gold, and a
// dialog left without a claim takes nothing with it.
TEST_F(AwardDialogTest, WithoutASkinGroupASkinTaskPaysGold) {
  XRedeemSkinSeams::GetSkinRewardGroup = std::function<ui::Object*(int)>();
  DailyTaskEntry e = Reached(3);
  EXPECT_EQ(e.rewardType, TaskRewardType::Gold);
  RewardDialog* d = Open(e);
  EXPECT_EQ(Page(d->contentPane(), "rewardType"), "Gold");
  EXPECT_EQ(d->skinGroup(), nullptr);
  const std::int64_t gold = Wallet().GetAtomCount(RewardItemType::Gold);
  Tap(d, "btnNoThanks");
  game.Run(0.5f);
  EXPECT_GT(Wallet().GetAtomCount(RewardItemType::Gold), gold);
  EXPECT_TRUE(Awards().IsTaskClaimed(3));
}

// The seven days of the shipped ladder and of a short one: today's day alone can be taken,
// days without a row show no amount, and the hint count follows.
TEST_F(AwardDialogTest, TheSignDialogShowsEachDayAndTakesOnlyToday) {
  struct Case {
    std::vector<int> hints;
    int signedDays;  // steps taken before the dialog opens
  };
  const Case cases[] = {{{2, 2, 2, 2, 2, 2, 3}, 0}, {{2, 2, 2, 2, 2, 2, 3}, 6}, {{4, 5}, 1}, {{4, 5}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hints.size()) + " rows, " + std::to_string(c.signedDays) + " taken");
    AwardConfig config;
    for (std::size_t i = 0; i < c.hints.size(); ++i)
      config.signList.push_back({static_cast<int>(i) + 1, 1, c.hints[i]});
    Awards().UseConfig(config);
    Awards().ClearSignData();
    for (int i = 0; i < c.signedDays; ++i) {
      Awards().Sign();
      Awards().ClearNewSign();  // the next day
    }
    SignDialog* d = SignDialog::OpenDialog();
    game.Frames(45);
    const int rows = static_cast<int>(c.hints.size());
    const bool today = c.signedDays < rows;
    for (int i = 0; i < AwardPresenter::signTotalDay; ++i) {
      SCOPED_TRACE(i);
      auto* day = dynamic_cast<ui::Component*>(d->DayButton(i));
      ASSERT_NE(day, nullptr);
      const std::string expected = today && i == c.signedDays ? "Now" : i < c.signedDays ? "HaveGot" : "UnLock";
      EXPECT_EQ(Page(day, "state"), expected);
      ui::Object* tips = day->GetChild("tips");
      EXPECT_EQ(tips->visible(), i < rows);
      if (i < rows) {
        EXPECT_EQ(tips->text(), std::string("+").append(std::to_string(c.hints[static_cast<std::size_t>(i)])));
      }
    }
    EXPECT_EQ(d->contentPane()->GetChild("finger")->visible(), today);
    // The sign-in test panel is part of the game: its button shows in test mode only.
    EXPECT_EQ(d->contentPane()->GetChild("btnTest")->visible(), Orvane::Util::IsTestMode.get());

    const int tipsBefore = Game().TipCnt();
    for (int i = 0; i < AwardPresenter::signTotalDay; ++i) {
      if (i != c.signedDays) d->OnDayClick(i);
    }
    EXPECT_EQ(Game().TipCnt(), tipsBefore);
    testsupport::TapCentre(game.input(), d->DayButton(c.signedDays < 7 ? c.signedDays : 6));
    const int paid = today ? c.hints[static_cast<std::size_t>(c.signedDays)] : 0;
    EXPECT_EQ(Game().TipCnt(), tipsBefore + paid);
    EXPECT_EQ(d->contentPane()->GetChild("tipsLabel")->text(), std::to_string(Game().TipCnt()));
    if (today) {
      EXPECT_EQ(Page(dynamic_cast<ui::Component*>(d->DayButton(c.signedDays)), "state"), "HaveGot");
      EXPECT_FALSE(d->contentPane()->GetChild("finger")->visible());
    }
    d->Close();
    game.Run(1.f);
  }
}

// Each task row shows its kind, its progress and its state; two quick taps on claim buttons
// open one reward dialog, for the tapped task.
TEST_F(AwardDialogTest, TheTaskDialogShowsEachRowAndOpensOneRewardDialog) {
  Game().SetDailyPassLevelCnt(4);
  Game().SetWatchVideoCnt(3);
  Game().SetUseTipCnt(2);
  Game().SetOnlineTime(125);
  DailyTaskEntry tips = Reached(2);
  Awards().ClaimTask(&tips, false, 0);
  Game().SetDailyPassLevelCnt(4);
  Game().SetOnlineTime(125);
  DailyTaskDialog* d = DailyTaskDialog::OpenDialog();
  game.Frames(45);
  ui::List* list = d->list();
  ASSERT_EQ(list->numChildren(), 4);
  struct Row {
    const char* type;
    const char* state;
    const char* progress;
  };
  const Row rows[] = {{"Level", "NoClaim", "4/10"},
                      {"VideoCount", "WaitClaim", "3/3"},
                      {"TipsCount", "IsClaim", "2/2"},
                      {"OnlineTime", "NoClaim", "2/10"}};
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    auto* item = dynamic_cast<ui::Component*>(list->GetChildAt(n));
    EXPECT_EQ(Page(item, "TaskType"), rows[n].type);
    EXPECT_EQ(Page(item, "ClaimState"), rows[n].state);
    EXPECT_EQ(Shown(item->GetChildByPath("btnNoClaim.title")), rows[n].progress);
  }
  const std::string levelText = Shown(dynamic_cast<ui::Component*>(list->GetChildAt(0))->GetChild("LevelText"));
  EXPECT_NE(levelText.find("10"), std::string::npos) << levelText;
  Game().SetOnlineTime(600);  // the row follows the online seconds while the dialog is open
  EXPECT_EQ(Page(dynamic_cast<ui::Component*>(list->GetChildAt(3)), "ClaimState"), "WaitClaim");

  auto* video = dynamic_cast<ui::Component*>(list->GetChildAt(1));
  testsupport::TapChild(game.input(), video, "btnClaim");
  d->OnTaskClick(3);
  game.Frames(45);
  EXPECT_FALSE(DailyTaskDialog::isShowing());
  auto* reward = Dialogs().GetDialog<RewardDialog>();
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->entry().index, 1);
}

// The bottom bar's sign-in and task buttons track their click codes and open their dialogs;
// the task button's mark shows a task ready to claim.
TEST_F(AwardDialogTest, TheBottomButtonsTrackTheirCodesAndOpenTheirDialogs) {
  BottomView* bar = MainScene::Instance->GetBottomView();
  ASSERT_NE(bar, nullptr);
  struct Case {
    ButtonType type;
    int code;
    bool (*showing)();
  };
  const Case cases[] = {{ButtonType::Sign, 14, &SignDialog::isShowing},
                        {ButtonType::Task, 15, &DailyTaskDialog::isShowing}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ButtonTypeName(c.type));
    EXPECT_EQ(BottomView::ClickCode(c.type), c.code);
    FunctionButton* btn = bar->Button(c.type);
    ASSERT_NE(btn, nullptr);
    engine::LogCapture log;
    if (btn->parent() == bar->list.get()) {
      testsupport::TapCentre(game.input(), btn);
    } else {
      bar->OnClick(c.type);  // the bar holds four buttons without scrolling
    }
    game.Frames(2);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "eventName:c_index--espands:eb_key1," + std::to_string(c.code) + "#"));
    EXPECT_TRUE(c.showing());
    if (auto* sign = Dialogs().GetDialog<SignDialog>()) sign->Close();
    if (auto* tasks = Dialogs().GetDialog<DailyTaskDialog>()) tasks->Close();
    game.Run(1.f);
  }
  ASSERT_EQ(bar->Button(ButtonType::Task)->parent(), bar->list.get());
  Game().SetDailyPassLevelCnt(0);
  EXPECT_EQ(Page(bar->Button(ButtonType::Task), "State"), "None");
  Game().SetDailyPassLevelCnt(10);
  EXPECT_EQ(Page(bar->Button(ButtonType::Task), "State"), "Have");
}

// Hint icons fly from their start to the centre of the top bar's hint button; landed holders
// are taken again, and one taken within its landing fade flies whole.
TEST_F(AwardDialogTest, HintIconsLandOnTheHintButtonAndPooledHoldersFlyWhole) {
  TopView* top = MainScene::Instance->GetTopView();
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(AwardHelper::tipEndNode(), top->btn_Tip.get());
  Orvane::STopUILayer* layer = Orvane::STopUILayer::instance();
  TipsAnimation& tips = TipsAnimation::instance();
  const std::string url = AwardMgr::GetTipUrl();
  Awards().Sign({100.f, 900.f});  // 2 hints: 2 icons
  game.Run(0.03f);
  EXPECT_EQ(tips.showList[url].size(), 0u);  // the first icon starts 0.05 s on
  game.Run(0.05f);
  EXPECT_EQ(tips.showList[url].size(), 2u);
  game.Run(1.17f);  // both landed, less than 0.1 s ago
  ASSERT_EQ(tips.showList[url].size(), 0u);
  ASSERT_EQ(tips.unuseList[url].size(), 2u);
  const ui::Vec2 target = Orvane::SUiKitExtend::ConvertToTargetXY(top->btn_Tip.get(), layer, 0.5f, 0.5f);
  for (const auto& h : tips.unuseList[url]) {
    EXPECT_NEAR(h->x(), target.x, 1.f);
    EXPECT_NEAR(h->y(), target.y, 1.f);
  }

  // 50 hints fly 20 icons; the landed two are taken again at once, within their fade.
  tips.ShowFlyEffect(top->btn_Tip.get(), url, 50, {0.f, 0.f});
  game.Run(0.3f);
  ASSERT_EQ(tips.showList[url].size(), 20u);
  EXPECT_EQ(tips.unuseList[url].size(), 0u);
  for (const auto& h : tips.showList[url]) {
    EXPECT_FLOAT_EQ(h->alpha(), 1.f);
    EXPECT_FLOAT_EQ(h->scaleX(), 1.f);
  }
  int holders = 0;
  for (int i = 0; i < layer->numChildren(); ++i) holders += layer->GetChildAt(i)->name() == "tipsIcon";
  EXPECT_EQ(holders, 20);
  game.Run(1.5f);
  EXPECT_EQ(tips.unuseList[url].size(), 20u);
}

}  // namespace
