// How drawn skin chips reach the player: the reward widgets, the chip reward dialogs, the
// level reward's card of chips, and the test panel's skin rows.

#include "redeem_side/SkinRewardWidgets.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Log.h"
#include "framework/SDialogManager.h"
#include "framework/Util.h"
#include "game/Dialog_LevelReward.h"
#include "game/LevelPresenter.h"
#include "game/MainScene.h"
#include "game/TopView.h"
#include "redeem/TestPanel.h"
#include "redeem/XRedeemHelper.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem_side/SkinChipGuideDialog.h"
#include "redeem_side/SkinChipInitMgr.h"
#include "redeem_side/SkinUtil.h"
#include "sdk/AdSdkPresenter.h"
#include "support/RedeemFixture.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"
#include "ui/UI.h"

namespace {

using G = RedeemGameType;
using testsupport::TrackLine;

SkinChipPresenter& Chips() { return SkinChipPresenter::Instance(); }

// A read adds an empty record for a skin that has none, so records with a count of 0 say nothing
// about grants.
std::int64_t Owned(G game, int id) { return Chips().GetCurRewardChipData(game, id).curCount; }

std::string ChipText(ui::Component* card) { return card->GetChild("chipCount")->text(); }

const std::string* Page(ui::Component* owner, const char* controller) {
  return owner->GetController(controller)->selectedPage();
}

// The game on its shipped assets in layout 1 with ML, FF and RB shown and money mode on,
// the main scene open (its top bar holds the skin-chip button the cards fly to).
struct SkinRewards : ::testing::Test {
  // The switch is set before the scene opens, the layout and game list once it is open, and half a
  // second of frames runs before the test body starts.
  void SetUp() override {
    testsupport::RedeemFixture::SetAb({{"game_gold_switch", 1}});
    game.OpenMain();
    XRedeemPresenter& redeem = XRedeemPresenter::Instance();
    redeem.set_xRedeemVersion(1);
    redeem.data->selectGameList = {2, 1, 3};
    game.Run(0.5f);
  }
  // Writes the stored flag directly, because the presenter's setter does not bring it back to
  // false.
  static void NewbieDone(bool done) { Chips().data->finishGuideReward = done; }
  template <class W>
  W* Widget(int mul) {
    // The condition picks the helper that builds a W, which is what makes the downcast valid. A
    // null passes through to the caller, which has to check it. A widget is put on the stage so
    // that its animations run there.
    auto* w = static_cast<W*>(std::is_same_v<W, SkinRewardGroup> ? XRedeemHelper::GetSkinRewardGroup(mul)
                                                                 : XRedeemHelper::GetSkinRewardSingle(mul));
    if (w != nullptr) game.stage->root()->AddChild(w);
    return w;
  }
  // A batch of `n` entries over the shown games' first skins.
  static std::vector<SkinChipRewardEntry> Batch(int n) {
    // Holds for n up to 5. The first three entries are skin 1 of each game, and the fourth is ML's
    // skin 2 with 4000 units. Each amount differs, so a lost or swapped entry shows up in the
    // counts.
    const G games[] = {G::ML, G::FF, G::RB, G::ML, G::FF};
    std::vector<SkinChipRewardEntry> out;
    for (int i = 0; i < n; ++i) {
      SkinChipRewardEntry e;
      e.gameType = games[i];
      e.showEntry = Chips().GetSkinChipShowEntry(games[i], 1 + i / 3);
      e.rewardChipCount = 1000 * (i + 1);
      out.push_back(e);
    }
    return out;
  }
  // Steps frame by frame until the dialog accepts touches, for at most 120 frames. After that it
  // returns the dialog anyway, so a dialog that never gets ready fails in the test's own checks.
  template <class D>
  D* Open(const Orvane::Args& args) {
    D* d = D::OpenDialog(args);
    for (int f = 0; f < 120 && !d->touchable(); ++f) game.Frames(1);
    return d;
  }

  // Declared before the stage, so it is built first and destroyed last.
  testsupport::TestModeOn testMode;  // tracking lines are debug lines
  testsupport::RoadStage game;
};

// [SECTION] Widgets

TEST_F(SkinRewards, AWidgetShowsItsDrawAndGrantsItOnceTimesTheClaimsMultiplier) {
  // The two multipliers act at different times: initMul goes into the draw and so into the card
  // texts, while claimMul applies only when the chips are granted.
  struct Row {
    const char* name;
    bool group;
    bool newbieDone;
    int initMul, claimMul;
  };
  const Row rows[] = {
      {"group, plain", true, true, 1, 1},   {"group, doubled", true, true, 1, 2},
      {"single, plain", false, true, 1, 1}, {"single, doubled", false, true, 1, 2},
      {"group, newbie", true, false, 1, 1}, {"single, drawn at two", false, true, 2, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The checks below compare total counts and not differences, so every row has to start without
    // chips.
    Chips().test_ClearData();
    NewbieDone(row.newbieDone);
    SkinRewardWidget* w = row.group ? static_cast<SkinRewardWidget*>(Widget<SkinRewardGroup>(row.initMul))
                                    : Widget<SkinRewardSingle>(row.initMul);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->skinCount, 3);  // one skin of each shown game
    EXPECT_EQ(w->isNewGuide(), !row.newbieDone);
    EXPECT_EQ(*Page(w, "reward_count"), "reward_3");
    const std::vector<ui::Component*> cards = w->cards();
    ASSERT_EQ(cards.size(), 3u);
    std::map<std::string, std::int64_t> expected;
    for (std::size_t i = 0; i < 3; ++i) {
      const SkinChipRewardEntry& e = w->rewards()[i];
      if (!row.newbieDone) {
        // A newbie draw has a fixed count per skin, so it can be checked exactly; ordinary draws
        // are random and are compared only with their own cards.
        EXPECT_EQ(e.rewardChipCount, SkinChipPresenter::kNewbieCount * row.initMul);
      }
      EXPECT_EQ(ChipText(cards[i]), SkinUtil::ToValueString(e.rewardChipCount));
      EXPECT_EQ(dynamic_cast<ui::Loader*>(cards[i]->GetChildByPath("gameSkin.gameSkin"))->url(),
                "ui://XCommon/" + e.showEntry.cardUrl);
      // Counts are added under the skin's key, which keeps the sum right if two cards show the
      // same skin. A card of 1000 units claimed at 2 must add 2000.
      expected[SkinChipPresenter::SkinKey(e.gameType, e.showEntry.skinChipId)] += e.rewardChipCount * row.claimMul;
    }
    game.Run(1.f);  // the cards appear one after another
    for (ui::Component* card : cards) EXPECT_TRUE(card->visible());

    // The second call goes out while the cards are still flying, so the widget itself has to
    // remember that it has paid.
    w->RewardChip(row.claimMul);
    w->RewardChip(row.claimMul);  // a second claim grants nothing more
    for (const auto& [key, units] : expected) {
      EXPECT_EQ(Chips().data->skinDatas[key].curCount, units) << key;
      EXPECT_EQ(Chips().data->skinDatas[key].rewardTime, 0) << key;  // no video: no cooldown
    }
    // The newbie rows began with this flag false, so for them it is the claim that sets it.
    EXPECT_TRUE(Chips().finishNewGuideReward());
    // The widget may be gone after the run, so it is reached through the reference and not through
    // w. A cleared reference and an object without a parent both pass.
    const ui::Ref<ui::Object> ref(w);
    game.Run(1.5f);  // the cards land on the button and the widget goes
    EXPECT_TRUE(ref.get() == nullptr || ref.get()->parent() == nullptr);
  }
}

TEST_F(SkinRewards, ABatchLargerThanTheAuthoredCardsIsGrantedWholeAndOnlyTheGroupClampsItsPage) {
  NewbieDone(true);
  const std::vector<SkinChipRewardEntry> four = Batch(4);
  // The widgets are created straight from their package and not through the helper, so that the
  // batch shown is the one made here.
  for (bool group : {true, false}) {
    SCOPED_TRACE(group ? "group" : "single");
    Chips().test_ClearData();
    SkinRewardWidget* w =
        group ? static_cast<SkinRewardWidget*>(ui::Package::CreateObjectFromURL<SkinRewardGroup>(SkinRewardGroup::kUrl))
              : ui::Package::CreateObjectFromURL<SkinRewardSingle>(SkinRewardSingle::kUrl);
    game.stage->root()->AddChild(w);
    {
      engine::LogCapture log;
      w->Show(four, true);
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "reward 4 is granted without a card"));
    }
    // skinCount counts the rewards and cards() the cards, so they differ once a batch is larger
    // than the page. A loop over one must not index the other.
    EXPECT_EQ(w->skinCount, 4);
    EXPECT_EQ(*Page(w, "reward_count"), "reward_3");
    EXPECT_EQ(w->cards().size(), 3u);
    w->RewardChip(1);
    // Granting goes through the rewards and not the cards, or these 4000 units would be lost.
    EXPECT_EQ(Owned(G::ML, 2), 4000);  // the fourth entry, which has no card
    game.Run(1.5f);
  }

  // Cleared again so that the dialog's grants are not mixed with those of the widgets.
  Chips().test_ClearData();
  auto* d = Open<SkinChipRewardDialog>({std::any(SkinChipRewardInfo{})});
  {
    engine::LogCapture log;
    // Replaces the list the dialog drew for itself on opening. Unlike the widgets, the dialog asks
    // for a page by the full number of rewards.
    d->ShowRewards(four);
    // The page asked for is the one for four, which the page does not author.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no page 'reward_4'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "reward 4 is granted without a card"));
  }
  EXPECT_EQ(d->cardCount(), 3u);
  d->Claim();
  // Exactly the 1000 of the new batch, so the list drawn on opening is not granted as well.
  EXPECT_EQ(Owned(G::ML, 1), 1000);
  EXPECT_EQ(Owned(G::ML, 2), 4000);
  game.Run(1.f);
  EXPECT_FALSE(SkinChipRewardDialog::isShowing());
}

TEST_F(SkinRewards, AConfiguredPictureThePackageLacksLeavesTheCardEmpty) {
  std::vector<SkinChipRewardEntry> one = Batch(1);
  // A name the common package does not have. The card keeps an empty url and a warning is logged,
  // so a wrong name in the configuration does not stop the reward.
  one[0].showEntry.cardUrl = "../Main/dialogBg";
  auto* w = ui::Package::CreateObjectFromURL<SkinRewardSingle>(SkinRewardSingle::kUrl);
  game.stage->root()->AddChild(w);
  engine::LogCapture log;
  w->Show(one, false);
  EXPECT_EQ(dynamic_cast<ui::Loader*>(w->cards()[0]->GetChildByPath("gameSkin.gameSkin"))->url(), "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "does not hold"));
  // Nothing is claimed here, so the widget would not leave the stage by itself.
  w->Dispose();
}

// [SECTION] Dialogs

TEST_F(SkinRewards, AVideoClaimIsFreeWhileTheSlotHasFreeUsesAndStartsTheSkinsCooldown) {
  NewbieDone(true);
  auto& ads = GameSdk::AdSdkPresenter::Instance();
  const auto& slot = SkinChipRewardDialog::videoId();
  const int freeUses = ads.GetValidAdCountResult(slot).validFreeCount;
  // Together these two conditions make the loop pass through both branches: at least one free
  // claim, then at least one paid by an ad, before the daily limit.
  ASSERT_GT(freeUses, 0);
  const SkinChipConfig* config = Chips().skinChipConfig();
  ASSERT_NE(config, nullptr);
  ASSERT_GT(config->videoLimitCount, freeUses);

  SkinChipRewardInfo info;
  info.gameType = G::FF;
  // The source marks the claim as a video claim. That is what makes the grant count towards the
  // day and start the cooldown.
  info.fromId = SkinFromId::skinShop_video;
  info.showEntry = Chips().GetSkinChipShowEntry(G::FF, 2);
  int claims = 0;
  for (int i = 0; i < config->videoLimitCount; ++i) {
    const bool free = i < freeUses;
    SCOPED_TRACE(free ? "free" : "ad");
    EXPECT_FALSE(Chips().IsVideoLimit(G::FF, 2));
    // Chips add up over the claims, so each one is measured by its difference.
    const std::int64_t before = Owned(G::FF, 2);
    engine::LogCapture log;
    auto* d = Open<SkinChipRewardDialog>({std::any(info), std::any(1)});
    ASSERT_EQ(d->rewards().size(), 1u);  // the claimed skin alone
    EXPECT_EQ(d->rewards()[0].showEntry.skinChipId, 2);
    EXPECT_TRUE(log.Contains(TrackLine("skin_show", "eb_key1,FF#eb_key2,2#")));
    ui::Component* content = d->contentPane();
    // The page follows the free uses left in the ad slot, which every free claim lowers by one.
    EXPECT_EQ(*Page(content, "free_state"), free ? "free" : "ad");
    EXPECT_EQ(*Page(content, "tab_title"), "more");
    ui::Object* noThanks = content->GetChild("noThanks");
    if (free) {
      game.Run(1.f);
      EXPECT_FALSE(noThanks->visible());
      testsupport::TapChild(game.input(), content, "m_btnFree");
    } else {
      game.Run(1.f);
      // The way out without an ad comes late: one second in it cannot be tapped yet, and after
      // three and a half it is visible and can be.
      EXPECT_FALSE(noThanks->touchable());
      game.Run(2.5f);
      EXPECT_TRUE(noThanks->visible() && noThanks->touchable());
      ads.Test_FREE_VIDEO = true;  // the desktop stub pays at once
      testsupport::TapChild(game.input(), content, "m_btnVideo");
      d->Claim();  // a second reward grants nothing more
    }
    ++claims;
    EXPECT_EQ(Owned(G::FF, 2) - before, d->rewards()[0].rewardChipCount);
    const SkinData& skin = Chips().GetCurRewardChipData(G::FF, 2);
    // Free claims count towards the daily limit just like those paid by an ad.
    EXPECT_EQ(skin.dayVideoCount, claims);
    // The cooldown runs on the device clock.
    EXPECT_EQ(skin.rewardTime, Orvane::Util::localTimeStamp() + SkinChipPresenter::kVideoCooldown);
    game.Run(1.f);
    EXPECT_FALSE(SkinChipRewardDialog::isShowing());
    EXPECT_TRUE(log.Contains(TrackLine("stage_show_close", "")));
  }
  // The free claims have used up the slot, and all claims together have reached the limit.
  EXPECT_EQ(ads.GetValidAdCountResult(slot).validFreeCount, 0);
  EXPECT_TRUE(Chips().IsVideoLimit(G::FF, 2));
}

TEST_F(SkinRewards, NoThanksClosesWithoutGrantingAndTheNewbieRewardStaysPending) {
  NewbieDone(false);
  // An empty info names no skin, so the dialog draws a list over the shown games, and while the
  // newbie reward is pending that is the newbie list.
  auto* d = Open<SkinChipRewardDialog>({std::any(SkinChipRewardInfo{}), std::any(1)});
  EXPECT_TRUE(d->isNewGuide());
  ASSERT_EQ(d->rewards().size(), 3u);
  // The newbie reward is free whatever the ad slot has left, and its title differs from the one of
  // a video claim.
  EXPECT_EQ(*Page(d->contentPane(), "free_state"), "free");
  EXPECT_EQ(*Page(d->contentPane(), "tab_title"), "reward");
  // Closing is not claiming: no chips are added and the flag stays false, which is why the same
  // offer comes back below.
  d->Close();
  game.Run(1.f);
  for (G g : {G::ML, G::FF, G::RB}) {
    for (int id = 1; id <= 3; ++id) EXPECT_EQ(Owned(g, id), 0);
  }
  EXPECT_FALSE(Chips().finishNewGuideReward());

  // The next dialog shows the newbie list again; claiming it marks the newbie reward done.
  d = Open<SkinChipRewardDialog>({std::any(SkinChipRewardInfo{}), std::any(1)});
  for (const SkinChipRewardEntry& e : d->rewards()) EXPECT_EQ(e.rewardChipCount, SkinChipPresenter::kNewbieCount);
  // The free button appears after the cards, so an earlier tap would miss it.
  game.Run(1.5f);  // the cards, then the button
  testsupport::TapChild(game.input(), d->contentPane(), "m_btnFree");
  EXPECT_TRUE(Chips().finishNewGuideReward());
  game.Run(1.f);
}

TEST_F(SkinRewards, AClaimLightsTheButtonAndLeavesAShownButtonShown) {
  NewbieDone(true);
  ui::Object* btn = SkinChipInitMgr::BtnSkinChip();
  ASSERT_NE(btn, nullptr);
  struct Row {
    float before, during, after;
  };
  // The rows are a button already shown, which must stay at 1, and a hidden one, which goes from 0
  // to 1 for the flight of the cards and back to 0.
  for (const Row& row : {Row{1.f, 1.f, 1.f}, Row{0.f, 1.f, 0.f}}) {
    btn->SetAlpha(row.before);
    auto* d = Open<SkinChipRewardDialog>({std::any(SkinChipRewardInfo{}), std::any(1)});
    d->Claim();
    // Half a second falls within the flight, and the further second below takes it past the end.
    game.Run(0.5f);
    EXPECT_EQ(btn->alpha(), row.during);
    game.Run(1.f);
    EXPECT_EQ(btn->alpha(), row.after) << "from " << row.before;
  }
}

TEST_F(SkinRewards, TheUniversalChipDialogGrantsItsCountOnceAndAsksForTheInterstitial) {
  XRedeemPresenter::Instance().set_xRedeemVersion(5);
  struct Row {
    Orvane::Args args;
    std::int64_t chips;
  };
  // The first row passes the count, the second leaves it to the presenter. Its expected value is
  // read here, before the first row adds chips, so it holds only while those 3 chips do not move
  // the player to another count row.
  const Row rows[] = {{{std::any(std::int64_t{3})}, 3}, {{}, Chips().RewardChipCountV5()}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.chips);
    ASSERT_GT(row.chips, 0);
    const std::int64_t before = Chips().curSkinChipNumAtom();
    auto* d = Open<SkinChipRewardDialogV5>(row.args);
    auto* card = dynamic_cast<ui::Component*>(d->contentPane()->GetChild("card"));
    // The dialog works in whole chips and the stored number in units: 3 chips are 30000 units and
    // show as 3.
    EXPECT_EQ(ChipText(card), SkinUtil::ToValueString(row.chips * SkinChipPresenter::kUnitsPerChip));
    game.Run(1.f);
    testsupport::TapChild(game.input(), d->contentPane(), "m_btnFree");
    // A claim after the tap must add nothing, as the difference below covers both.
    d->Claim();
    EXPECT_EQ(Chips().curSkinChipNumAtom() - before, row.chips * SkinChipPresenter::kUnitsPerChip);
    game.Run(1.f);
    EXPECT_FALSE(SkinChipRewardDialogV5::isShowing());
  }
}

// [SECTION] The guide

TEST_F(SkinRewards, TheGuideComesOnceOutsideLayoutsThreeFiveAndSixAndOnlyOverNoOtherDialog) {
  struct Row {
    const char* name;
    int layout;
    int guideId;
    bool dialogOpen;
    bool opens;
  };
  const Row rows[] = {
      {"layout 1", 1, 0, false, true},
      {"layout 2", 2, 0, false, true},
      {"layout 3", 3, 0, false, false},
      {"layout 5", 5, 0, false, false},
      {"layout 6", 6, 0, false, false},
      {"done already", 1, 1, false, false},
      {"over another dialog", 1, 0, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    XRedeemPresenter::Instance().set_xRedeemVersion(row.layout);
    // Written into the record directly, so a finished guide from the row before does not block
    // this one.
    Chips().data->guideId = row.guideId;
    // Opened before the guide is asked for, because the guide gives way to a dialog that is
    // already there.
    if (row.dialogOpen) Open<SkinChipRewardDialog>({std::any(SkinChipRewardInfo{}), std::any(1)});
    SkinChipInitMgr::CheckSkinChipGuide();
    EXPECT_EQ(SkinChipGuideDialog::isShowing(), row.opens);
    // A dialog left open would keep the guide away in the next row.
    Orvane::SDialogManager::instance().CloseAllDialog();
    game.Run(1.f);
  }
}

TEST_F(SkinRewards, TheGuidePointsAtTheButtonAndATapOnItOpensThePageAndEndsTheGuide) {
  int opened = 0;
  // Takes the place of opening the real page, so the test can count how often the button asks for
  // it.
  SkinChipInitMgr::OpenSkinDialog = std::function<void()>([&] { ++opened; });
  Chips().data->guideId = 0;
  engine::LogCapture log;
  // The universal chip dialog asks for the guide as it closes.
  Open<SkinChipRewardDialogV5>({std::any(std::int64_t{1})})->Close();
  game.Run(0.5f);
  auto* guide = Orvane::SDialogManager::instance().GetDialog<SkinChipGuideDialog>();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(log.Contains(TrackLine("s_guide", "eb_key1,9001#")));
  // The guide is already open and tracked at this point, but its content stays hidden until it is
  // in place.
  EXPECT_FALSE(guide->contentPane()->visible());
  game.Run(1.5f);
  ui::Component* content = guide->contentPane();
  EXPECT_TRUE(content->visible());
  ui::Object* btn = SkinChipInitMgr::BtnSkinChip();
  // Button and mask area have different parents, so their centres are compared in global
  // coordinates, to within one pixel.
  const ui::Vec2 centre = btn->LocalToGlobal({btn->width() / 2.f, btn->height() / 2.f});
  const ui::Object* area = content->GetChildByPath("mask.area");
  const ui::Vec2 areaCentre = area->LocalToGlobal({area->width() / 2.f, area->height() / 2.f});
  EXPECT_NEAR(areaCentre.x, centre.x, 1.f);
  EXPECT_NEAR(areaCentre.y, centre.y, 1.f);

  // The tap goes to the button and not to the guide. The guide must let it through exactly once,
  // and take it as its own end as well.
  testsupport::TapCentre(game.input(), btn);
  game.Frames(2);
  EXPECT_EQ(opened, 1);  // the button's own tap
  EXPECT_EQ(Chips().guideId(), 1);
  EXPECT_TRUE(log.Contains(TrackLine("s_guide", "eb_key1,9002#")));
  game.Run(1.f);
  EXPECT_FALSE(SkinChipGuideDialog::isShowing());
}

// [SECTION] The level reward

TEST_F(SkinRewards, APrizeLevelsRewardCarriesACardOfChipsWhileTheChipsAreOn) {
  // With the newbie reward done, the card holds an ordinary draw and not the fixed list.
  NewbieDone(true);
  struct Row {
    const char* name;
    int levelNum;
    bool money;
    bool hasSkin;
  };
  const Row rows[] = {
      {"prize level", 5, true, true},
      {"ordinary level", 4, true, false},
      {"money mode off", 5, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Chips().test_ClearData();
    testsupport::RedeemFixture::SetAb({{"game_gold_switch", row.money ? 1 : 0}});
    // The level and the switch must be set before the reward is made, because that is when it is
    // decided whether chips are included.
    LevelPresenter::Instance().SetLevelNum(row.levelNum);
    const LevelRewardInfo info = MainScene::MakeLevelReward();
    EXPECT_EQ(info.hasSkin, row.hasSkin);

    auto* d = Open<Dialog_LevelReward>({std::any(info), std::any(Dialog_LevelReward::FollowUp{}), std::any(false)});
    // A reward without chips has no card, and casting null gives null, so the same line serves all
    // rows.
    auto* card = dynamic_cast<SkinRewardSingle*>(d->skinCard());
    EXPECT_EQ(card != nullptr, row.hasSkin);
    std::map<std::string, std::int64_t> shown;
    if (card != nullptr) {
      EXPECT_EQ(card->parent(), d->contentPane());
      for (const SkinChipRewardEntry& e : card->rewards()) {
        // Summed by skin, because the record holds one count for each skin however many cards show
        // it.
        shown[SkinChipPresenter::SkinKey(e.gameType, e.showEntry.skinChipId)] += e.rewardChipCount;
      }
      EXPECT_FALSE(shown.empty());
    }
    game.Run(1.f);  // the claim button takes a press a second after the last
    testsupport::TapChild(game.input(), d->contentPane(), "btnClaim");
    std::map<std::string, std::int64_t> owned;
    for (const auto& [key, skin] : Chips().data->skinDatas) {
      // Empty records come from reads and not from grants, so they are left out of the comparison.
      if (skin.curCount != 0) owned[key] = skin.curCount;
    }
    // For the rows without a card both maps are empty, which proves that claiming grants no chips
    // there.
    EXPECT_EQ(owned, shown);
    game.Run(1.5f);
    EXPECT_FALSE(Dialog_LevelReward::isShowing());
  }
}

// The newbie list is not tied to the chip dialog: whichever reward shows first carries it, and
// claiming it here finishes it for the others too.
TEST_F(SkinRewards, TheFirstLevelRewardCardShowsTheNewbieList) {
  NewbieDone(false);
  LevelPresenter::Instance().SetLevelNum(5);
  const LevelRewardInfo info = MainScene::MakeLevelReward();
  ASSERT_TRUE(info.hasSkin);
  auto* d = Open<Dialog_LevelReward>({std::any(info), std::any(Dialog_LevelReward::FollowUp{}), std::any(true)});
  auto* card = dynamic_cast<SkinRewardSingle*>(d->skinCard());
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isNewGuide());
  for (const SkinChipRewardEntry& e : card->rewards()) {
    EXPECT_EQ(e.rewardChipCount, SkinChipPresenter::kNewbieCount);
    // The newbie list does not draw; it takes the skin with the greatest weight of each game.
    EXPECT_EQ(e.showEntry.skinChipId, Chips().GetMaxWeightSkinMeta(e.gameType)->id);
  }
  game.Run(1.f);  // the claim button takes a press a second after the last
  testsupport::TapChild(game.input(), d->contentPane(), "btnClaim");
  EXPECT_TRUE(Chips().finishNewGuideReward());
  game.Run(1.5f);
}

// [SECTION] Test panel rows

TEST_F(SkinRewards, TheRedeemPanelsSkinRowsReachThePresenter) {
  NewbieDone(true);
  // A video claim is used because only that starts the cooldown the next row shortens.
  Chips().AddRewardChipCount(G::ML, 1, 50000, SkinFromId::skinShop_video);
  const std::int64_t cooldown = Chips().GetCurRewardChipData(G::ML, 1).rewardTime;
  SkinChipTestOps::AllCoolingTime(60);
  EXPECT_EQ(Chips().GetCurRewardChipData(G::ML, 1).rewardTime, cooldown - 60);

  // Progress is cut down, not rounded, so the small excess keeps a result just under one half from
  // reading as 4999.
  SkinChipTestOps::SetRewardChipProgressAll(0.5 + 0.000001);
  EXPECT_EQ(Chips().GetCurProgress(G::ML, 1), 5000);
  // This skin never received chips, so the row reaches skins without a record too.
  EXPECT_EQ(Chips().GetCurProgress(G::RB, 2), 5000);

  SkinChipTestOps::ClearData();
  EXPECT_EQ(Chips().GetCurProgress(G::ML, 1), 0);

  SkinChipTestOps::OpenRewardDialogV5();
  EXPECT_TRUE(SkinChipRewardDialogV5::isShowing());
  // The dialog is closed unclaimed, so that the test does not end with it on the stage.
  Orvane::SDialogManager::instance().CloseAllDialog();
  game.Run(1.f);
}

}  // namespace
