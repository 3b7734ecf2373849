// The top bar's counters and the coin flight to them: the counter entries' roll on a manual
// clock, the flyCount gate that keeps a counter on the old balance until coins land, the
// rate limits of the landing sound and the burst tick, and the coins landing on the icon of
// the counter they feed.
#include "economy/RewardRefreshAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "economy/RewardPresenter.h"
#include "engine/AudioSource.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "framework/STopUILayer.h"
#include "framework/SUiKitExtend.h"
#include "game/MainScene.h"
#include "game/RewardRefreshConfig.h"
#include "game/TopView.h"
#include "support/RoadStage.h"
#include "ui/Widgets.h"

namespace {

using Reward::RewardPresenter;
using Reward::RewardRefreshAnimation;
using AnimationType = RewardRefreshAnimation::AnimationType;
using Entry = RewardRefreshAnimation::AnimationEntry;

TEST(RewardRefreshEntry, RollsInWholeUnitsToAWholeTargetElseInAtoms) {
  struct Case {
    const char* what;
    bool wholeUnits;
    std::int64_t start, target;
    std::vector<std::int64_t> shown;  // after each step of the clock below
  };
  // Steps of 1/16 s and 1/8 s are exact in binary: the shares of the 0.5 s roll are 1/8,
  // 1/4, 1/2, 7/8 and the end.
  const float steps[] = {0.0625f, 0.0625f, 0.125f, 0.1875f, 0.0625f};
  const Case cases[] = {
      {"gold 0 -> 5", true, 0, 50000, {0, 10000, 20000, 40000, 50000}},
      {"gold 0 -> 0.5 (target not whole)", true, 0, 5000, {625, 1250, 2500, 4375, 5000}},
      {"diamonds 0 -> 0.25", false, 0, 2500, {312, 625, 1250, 2187, 2500}},
      // A start between units stays shown until the roll passes the next unit: the counter
      // never drops below what it showed before the gain.
      {"gold 0.5 -> 2", true, 5000, 20000, {5000, 5000, 10000, 10000, 20000}},
      {"gold 9 -> 4 (a spend)", true, 90000, 40000, {80000, 70000, 60000, 40000, 40000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entry e;
    e.isUpdateValueWith10000 = c.wholeUnits;
    e.curValue = c.start;
    e.RefreshValue(c.target);
    EXPECT_TRUE(e.running);
    EXPECT_EQ(e.deltaValue, c.target - c.start);
    std::vector<std::int64_t> shown;
    for (float dt : steps) {
      e.Update(dt);
      EXPECT_TRUE(e.isValueChange);
      shown.push_back(e.curValue);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_FALSE(e.running);
    e.Update(0.1f);
    EXPECT_FALSE(e.isValueChange) << "a finished roll writes the counter no more";
    e.RefreshValue(c.target);
    EXPECT_FALSE(e.running) << "the value shown needs no roll";
  }
}

TEST(RewardRefreshEntry, ALandingDuringARollRestartsItFromTheValueShown) {
  Entry e;
  e.isUpdateValueWith10000 = true;
  e.RefreshValue(100000);
  e.Update(0.25f);
  ASSERT_EQ(e.curValue, 50000);
  e.RefreshValue(200000);
  EXPECT_EQ(e.startValue, 50000);
  EXPECT_EQ(e.passTime, 0.0);
  e.Update(0.25f);
  EXPECT_EQ(e.curValue, 120000);  // half of the way from 5 to 20, cut to a unit
}

struct CounterTest : ::testing::Test {
  void SetUp() override {
    game.OpenMain();
    game.Run(3.f);  // a fresh install's first day change has passed
    bar = MainScene::Instance->GetTopView();
    ASSERT_NE(bar, nullptr);
    animation = MainScene::Instance->animation.get();
    ASSERT_NE(animation, nullptr);
  }
  static RewardPresenter& Wallet() { return RewardPresenter::Instance(); }
  std::string GoldText() const { return bar->text_Gold->text(); }
  std::string GoldTextOf(std::int64_t atoms) const {
    return Wallet().AtomToString(RewardItemType::Gold, atoms, true, true, -1);
  }
  const Entry& Gold() const { return animation->entry(AnimationType::Gold); }

  testsupport::RoadStage game;
  TopView* bar = nullptr;
  RewardRefreshAnimation* animation = nullptr;
};

TEST_F(CounterTest, ACoinFlightHoldsTheOldBalanceUntilTheFirstLandingThenRollsInWholeUnits) {
  Wallet().Add(RewardItemType::Gold, 7);  // no effect, no coins pending: at once
  EXPECT_EQ(GoldText(), GoldTextOf(70000));

  Wallet().Add(RewardItemType::Gold, 5, 1);
  EXPECT_EQ(Gold().flyCount, RewardRefreshAnimation::kFlyCoins);
  EXPECT_EQ(GoldText(), GoldTextOf(70000)) << "the balance changed, the counter waits for the coins";

  // A second gain while coins fly adds twenty more landings.
  game.Run(0.3f);
  Wallet().Add(RewardItemType::Gold, 3, 1);
  EXPECT_EQ(Gold().flyCount, 2 * RewardRefreshAnimation::kFlyCoins);
  game.Run(0.7f);
  EXPECT_EQ(GoldText(), GoldTextOf(70000)) << "no coin has landed yet";

  std::vector<std::int64_t> shown;
  for (int f = 0; f < 180 && (Gold().flyCount > 0 || Gold().running); ++f) {
    game.Frames(1);
    if (shown.empty() || shown.back() != Gold().curValue) shown.push_back(Gold().curValue);
  }
  EXPECT_EQ(Gold().flyCount, 0);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), 150000);
  EXPECT_EQ(GoldText(), GoldTextOf(150000));
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i] % 10000, 0) << "value " << shown[i];
    if (i > 0) {
      EXPECT_GT(shown[i], shown[i - 1]);
    }
  }
  EXPECT_GT(shown.size(), 2u) << "the counter rolled, it did not jump";

  // With nothing pending, a change shows at once again.
  Wallet().CostAtom(RewardItemType::Gold, 10000);
  EXPECT_EQ(GoldText(), GoldTextOf(140000));
}

TEST_F(CounterTest, ARollWithoutCoinsStepsThroughFractionsOfADiamond) {
  const Entry& diamonds = animation->entry(AnimationType::Diamond);
  Wallet().AddAtom(RewardItemType::Diamond, 2500, 2);
  EXPECT_EQ(diamonds.flyCount, 2);
  EXPECT_EQ(diamonds.curValue, 0);
  std::vector<std::int64_t> shown;
  for (int f = 0; f < 60; ++f) {
    game.Frames(1);
    if (diamonds.curValue != 0 && (shown.empty() || shown.back() != diamonds.curValue)) {
      shown.push_back(diamonds.curValue);
    }
  }
  EXPECT_EQ(diamonds.flyCount, 0);
  ASSERT_GT(shown.size(), 2u);
  EXPECT_LT(shown.front(), 2500);
  EXPECT_EQ(shown.back(), 2500);
  EXPECT_EQ(bar->text_Diamond->text(),
            Wallet().AtomToString(RewardItemType::Diamond, std::int64_t{2500}, true, true, -1));
}

TEST_F(CounterTest, TwoOverlappingFlightsRateLimitTheLandingSoundAndTheBurstTick) {
  engine::AudioSource::Heard().clear();
  engine::LogCapture log;
  std::vector<float> landingSounds, prizeSounds, ticks;
  const std::string tick = std::string("Haptics: ") + engine::Haptics::PatternName(engine::Haptics::Pattern::Selection);
  float now = 0.f;
  auto frame = [&] {
    log.Clear();
    game.Frames(1);
    now += testsupport::RoadStage::kDt;
    for (const auto& e : engine::AudioSource::Heard()) {
      if (e.kind != engine::AudioEvent::Kind::OneShot) continue;
      if (e.clip == "fly_finish_gold") landingSounds.push_back(now);
      if (e.clip == "send_reward") prizeSounds.push_back(now);
    }
    engine::AudioSource::Heard().clear();
    // Before the first coin lands (1.15 s) the only ticks in frames are the bursts'.
    if (now < 1.1f) {
      for (const auto& e : log.Entries()) {
        if (e.text.find(tick) != std::string::npos) ticks.push_back(now);
      }
    }
  };
  Wallet().Add(RewardItemType::Gold, 5, 1);
  for (int f = 0; f < 6; ++f) frame();  // the second flight starts 0.1 s later
  Wallet().Add(RewardItemType::Gold, 5, 1);
  for (int f = 0; f < 150; ++f) frame();

  EXPECT_EQ(Gold().flyCount, 0);
  EXPECT_EQ(prizeSounds.size(), 2u) << "one prize sound 0.1 s after each flight starts";
  // The limits count in windows of their length from the first play: one play a window, so
  // any three plays span more than one window and a span holds at most one play per window
  // begun.
  auto checkLimited = [](const std::vector<float>& plays, float window, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_GE(plays.size(), 2u);
    for (size_t i = 2; i < plays.size(); ++i) EXPECT_GT(plays[i] - plays[i - 2], window) << "play " << i;
    const float span = plays.back() - plays.front();
    EXPECT_LE(plays.size(), static_cast<size_t>(span / window) + 1);
  };
  checkLimited(landingSounds, RewardRefreshAnimation::kFinishSoundInterval, "forty landing sounds");
  EXPECT_LE(landingSounds.size(), 5u) << "forty landings over about half a second";
  checkLimited(ticks, RewardRefreshAnimation::kBurstTickInterval, "forty burst ticks");
}

TEST_F(CounterTest, CoinsLandOnTheIconOfTheCounterTheyFeedAndStopOnTheirLandingFrame) {
  for (auto [kind, icon] : {std::pair{RewardItemType::Gold, bar->ico_Gold.get()},
                            std::pair{RewardItemType::Diamond, bar->ico_Diamond.get()}}) {
    SCOPED_TRACE(std::string(RewardItemTypeName(kind)));
    ASSERT_NE(icon, nullptr);
    Orvane::STopUILayer* layer = Orvane::STopUILayer::instance();
    const ui::Vec2 target = Orvane::SUiKitExtend::ConvertToTargetXY(icon, layer, 0.5f, 0.5f);
    Wallet().Add(kind, 2, 1);
    game.Run(0.3f);
    int flying = 0;
    for (int i = 0; i < layer->numChildren(); ++i) {
      if (auto* coin = dynamic_cast<ui::Component*>(layer->GetChildAt(i));
          coin != nullptr && coin->numChildren() == 1) {
        flying += dynamic_cast<ui::MovieClip*>(coin->GetChildAt(0)) != nullptr ? 1 : 0;
      }
    }
    EXPECT_EQ(flying, RewardRefreshAnimation::kFlyCoins);
    game.Run(0.9f);  // the first coins have just landed and fade where they landed
    int landed = 0;
    for (int i = 0; i < layer->numChildren(); ++i) {
      auto* coin = dynamic_cast<ui::Component*>(layer->GetChildAt(i));
      if (coin == nullptr || coin->numChildren() != 1) continue;
      auto* clip = dynamic_cast<ui::MovieClip*>(coin->GetChildAt(0));
      if (clip == nullptr || coin->alpha() >= 1.f) continue;  // still flying: a landed coin fades
      ++landed;
      EXPECT_NEAR(coin->x(), target.x, 0.5f);
      EXPECT_NEAR(coin->y(), target.y, 0.5f);
      EXPECT_FALSE(clip->playing());
      EXPECT_EQ(clip->frame(), RewardRefreshAnimation::kLandingFrame);
    }
    EXPECT_GT(landed, 0);
    game.Run(1.5f);
  }
}

TEST(RewardRefreshConfigTable, TheTopBarFeedsGoldAndDiamondsOnly) {
  testsupport::RoadStage game;
  game.OpenMain();
  RewardRefreshConfig* config = MainScene::Instance->config.get();
  TopView* bar = MainScene::Instance->GetTopView();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->GetEndIcon(AnimationType::Gold), bar->ico_Gold.get());
  EXPECT_EQ(config->GetEndIcon(AnimationType::Diamond), bar->ico_Diamond.get());
  EXPECT_EQ(config->GetText(AnimationType::Diamond), bar->text_Diamond.get());
  EXPECT_EQ(config->GetAnimationUrl(AnimationType::Diamond), "ui://Main/钻石");
  EXPECT_EQ(config->GetFlyFinishSound(AnimationType::Gold), "audio/reward_fly/fly_finish_gold");
  EXPECT_EQ(config->GetRewardSound(AnimationType::Cash), "audio/send_reward");
  for (AnimationType t : {AnimationType::Cash, AnimationType::Amazon, AnimationType::Other}) {
    EXPECT_EQ(config->GetEndIcon(t), nullptr);
    EXPECT_EQ(config->GetAnimationUrl(t), "");
    EXPECT_EQ(config->GetFlyFinishSound(t), "");
    EXPECT_EQ(config->GetText(t), nullptr);
  }
  EXPECT_EQ(config->GetRewardSound(AnimationType::Other), "");
}

TEST(RewardRefreshFaults, AFlightWithoutAnIconLandsAtOnceAndNeverFreezesTheCounter) {
  // Cash has no counter icon on the top bar: its twenty coins cannot fly. Counted as
  // pending and never landed, they would keep the counter off every later balance.
  testsupport::RoadStage game;
  game.OpenMain();
  RewardRefreshAnimation* animation = MainScene::Instance->animation.get();
  ASSERT_NE(animation, nullptr);
  const Entry& cash = animation->entry(AnimationType::Cash);
  RewardPresenter::Instance().AddAtom(RewardItemType::Cash, 30000, 1);
  game.Run(0.5f);
  EXPECT_EQ(cash.flyCount, 0);
  game.Run(0.5f);
  EXPECT_EQ(cash.curValue, 30000);
  RewardPresenter::Instance().AddAtom(RewardItemType::Cash, 10000);
  EXPECT_EQ(cash.curValue, 40000);
}

}  // namespace
