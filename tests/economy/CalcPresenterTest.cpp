/*
 * Checks the factors applied to rewards: a coefficient chosen by progress, a random spread around
 * 1 and a multiple drawn by weight. The first suite feeds hand-made tables to the static
 * functions, with a LogCapture wherever a faulty table should give the neutral 1 and a warning.
 * The second suite asks the shared CalcPresenter instead, after the core data and the wallet are
 * started, so the wallet's balances choose the rows. Its steps build on each other, because gold
 * added early still counts in the later checks.
 */
#include "economy/CalcPresenter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "economy/RewardPresenter.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/RandomUtil.h"
#include "game/CoreDataPresenter.h"
#include "support/CoreDataFixture.h"
#include "support/FrameworkFixture.h"

namespace {

using Ratio = GameCoreConfig::GoldRatio;

// A threshold belongs to its own row: 4999.9 still takes the 0 row, exactly 5000 takes 0.8. Past
// the last threshold the last row holds, so 12000 gives 0.5.
TEST(CalcPresenter, CoefficientIsTheRowOfTheHighestThresholdReached) {
  const std::vector<Ratio> rows = {{0, 1.0}, {5000, 0.8}, {9000, 0.5}};
  const std::pair<double, double> cases[] = {{0, 1.0}, {4999.9, 1.0}, {5000, 0.8}, {8999, 0.8}, {12000, 0.5}};
  for (auto [progress, expected] : cases) EXPECT_DOUBLE_EQ(CalcPresenter::RatioFor(rows, progress), expected) << progress;
  // No row reached: the last row counts.
  EXPECT_DOUBLE_EQ(CalcPresenter::RatioFor(std::vector<Ratio>{{100, 1.0}, {5000, 0.6}}, 50), 0.6);
}

TEST(CalcPresenter, EmptyRatioTableGivesOneAndSaysSo) {
  engine::LogCapture capture;
  EXPECT_EQ(CalcPresenter::RatioFor(std::vector<GameCoreConfig::DiamondRatio>{}, 3000), 1.0);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "diamondRatios has no row"));
}

// The second argument is the random sample from 0 to 1, and it runs downwards: with a spread of
// 0.2, sample 0 gives the upper edge 1.2, 0.5 the middle and 1 the lower edge 0.8.
TEST(CalcPresenter, RandomSpreadStaysInsideItsBand) {
  EXPECT_DOUBLE_EQ(CalcPresenter::RandomRatio(0, 0.37), 1.0);
  EXPECT_DOUBLE_EQ(CalcPresenter::RandomRatio(0.2, 0), 1.2);
  EXPECT_DOUBLE_EQ(CalcPresenter::RandomRatio(0.2, 1), 0.8);
  EXPECT_DOUBLE_EQ(CalcPresenter::RandomRatio(0.2, 0.5), 1.0);
}

TEST(CalcPresenter, MultipleIsTheGamesWeightedDrawUnderTheSessionsSeed) {
  testsupport::FrameworkFixture f;
  engine::Random& rng = f.engine->GetRandom();
  const std::vector<std::string> multiples = {"1", "1.5", "2", "3"};
  const std::vector<int> weights = {0, 2, 0, 6};
  // The same seed gives the same multiple as RandomUtil's draw over the same weights: one
  // draw, not a copy of it.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    rng.Seed(seed);
    const int index = Orvane::RandomUtil::RandomWeightIndex(weights, nullptr);
    // Seeding again rewinds the generator that the reference draw has just advanced, so both draws
    // start from the same state.
    rng.Seed(seed);
    EXPECT_DOUBLE_EQ(CalcPresenter::MultipleFor(multiples, &weights, RewardItemType::Gold),
                     std::stod(multiples[static_cast<size_t>(index)]))
        << "seed " << seed;
  }
  // Over many draws the multiples follow the weights 2 : 6, and no zero weight is drawn.
  rng.Seed(11);
  std::map<double, int> counts;
  for (int i = 0; i < 4000; ++i) ++counts[CalcPresenter::MultipleFor(multiples, &weights, RewardItemType::Gold)];
  // count() is used because operator[] would insert the missing keys.
  EXPECT_EQ(counts.count(1.0) + counts.count(2.0), 0u);
  // The weights sum to 8, so 1.5 is expected in 2/8 of the draws and 3 in 6/8. The fixed seed
  // keeps the result repeatable.
  EXPECT_NEAR(counts[1.5] / 4000.0, 0.25, 0.03);
  EXPECT_NEAR(counts[3.0] / 4000.0, 0.75, 0.03);
}

TEST(CalcPresenter, MultipleIsTheDrawnEntryAndOneWhenTheTableCannotGiveOne) {
  testsupport::FrameworkFixture f;
  const std::vector<std::string> multiples = {"1", "1.5", "2"};
  std::vector<int> lastWins = {0, 0, 4};
  EXPECT_DOUBLE_EQ(CalcPresenter::MultipleFor(multiples, &lastWins, RewardItemType::Gold), 2.0);
  // A weights row may be shorter than the list of multiples: index 1 is drawn and "2" is simply
  // out of reach.
  std::vector<int> middle = {0, 4};
  EXPECT_DOUBLE_EQ(CalcPresenter::MultipleFor(multiples, &middle, RewardItemType::Gold), 1.5);

  struct Case {
    const char* fragment;
    std::vector<std::string> multiples;
    std::vector<int> weights;
    bool noRow;
  };
  // Each row puts its whole weight on one index, so the fault is met on every run: {0, 0, 5} draws
  // index 2 from a list of two.
  const Case faults[] = {
      {"lies past multipleList", {"1", "2"}, {0, 0, 5}, false},
      {"is not a number", {"1", "x"}, {0, 5}, false},
      {"no multiple weights row", {"1"}, {}, true},
  };
  for (const auto& c : faults) {
    engine::LogCapture capture;
    EXPECT_DOUBLE_EQ(CalcPresenter::MultipleFor(c.multiples, c.noRow ? nullptr : &c.weights, RewardItemType::Diamond),
                     1.0)
        << c.fragment;
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, c.fragment)) << c.fragment;
  }
}

}  // namespace

namespace {

TEST(CalcPresenterInUse, CoefficientsFollowTheWalletsProgressThroughTheShippedTables) {
  testsupport::CoreDataFixture fx;
  auto& core = CoreDataPresenter::Instance();
  core.OnInit();
  core.OnEnterMainScene();
  auto& wallet = Reward::RewardPresenter::Instance();
  wallet.OnInit();
  auto& calc = CalcPresenter::Instance();

  EXPECT_DOUBLE_EQ(calc.GetGoldRatio(), 1.1);
  EXPECT_DOUBLE_EQ(calc.GetDiamondRatio(), 1.0);
  wallet.Add(RewardItemType::Gold, std::int64_t{900'000});  // 3000 basis points of 3000000
  EXPECT_DOUBLE_EQ(calc.GetGoldRatio(), 1.0);
  wallet.Add(RewardItemType::Gold, std::int64_t{2'100'000});  // the whole target
  EXPECT_DOUBLE_EQ(calc.GetGoldRatio(), 0.000001);
  wallet.Add(RewardItemType::Diamond, std::int64_t{5'000});
  EXPECT_DOUBLE_EQ(calc.GetDiamondRatio(), 0.7);

  EXPECT_EQ(calc.GetMultiple(RewardItemType::Cash), 0);
  EXPECT_DOUBLE_EQ(calc.GetGoldMultiple(), 1);  // the 9999 row puts all weight on 1
  // Only the diamonds are cleared, which brings their progress back to 0 and with it the lowest
  // weights row.
  wallet.Clear(RewardItemType::Diamond);
  for (int i = 0; i < 20; ++i) {
    double m = calc.GetDiamondMultiple();  // the 0 row: weight on 3, 3.5, 4, 5, 6
    EXPECT_TRUE(m == 3 || m == 3.5 || m == 4 || m == 5 || m == 6) << m;
    double r = calc.GetDiamondRandomRatio();
    EXPECT_GE(r, 0.8);
    EXPECT_LE(r, 1.2);
  }
}

}  // namespace
